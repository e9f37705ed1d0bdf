// RGBA pictures and the small set of pixel-art drawing operations the asset generator uses.
// Everything here is integer arithmetic so that the same sources always give the same pixels.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace asset_gen {

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// An opaque colour written as 0xRRGGBB.
constexpr Rgba rgb(std::uint32_t hex) {
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
          static_cast<std::uint8_t>(hex), 255};
}

constexpr Rgba kTransparent{};

// Lightens (positive) or darkens (negative) by a percentage, keeping alpha.
Rgba shade(Rgba c, int percent);
// Mixes b into a by t percent (0 gives a, 100 gives b), alpha included.
Rgba mix(Rgba a, Rgba b, int t_percent);
// A fixed hash of a position, for texture that looks hand-varied yet never changes.
std::uint32_t position_hash(int x, int y, std::uint32_t seed);
// Shades c by a small amount picked by position_hash, within +-amount percent.
Rgba grain(Rgba c, int x, int y, std::uint32_t seed, int amount);

class Image {
 public:
  Image(int width, int height, Rgba fill = kTransparent);

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  const std::vector<Rgba>& pixels() const { return pixels_; }

  // Reads outside the picture give transparent; writes outside it are dropped, so shapes may
  // run off the edges.
  Rgba at(int x, int y) const;
  void set(int x, int y, Rgba c);
  // Source-over compositing of c onto the pixel.
  void blend(int x, int y, Rgba c);

  void fill(Rgba c);
  void fill_rect(int x, int y, int w, int h, Rgba c);
  void blend_rect(int x, int y, int w, int h, Rgba c);
  // Vertical gradient from top to bottom colour over the rows [y, y + h).
  void gradient_rect(int x, int y, int w, int h, Rgba top, Rgba bottom);
  void fill_disc(int cx, int cy, int radius, Rgba c);
  // A one-pixel line, stepping as Bresenham does.
  void line(int x0, int y0, int x1, int y1, Rgba c);
  // Composites src with its top-left corner at (x, y).
  void blit(const Image& src, int x, int y);

 private:
  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

// Every pixel becomes a factor x factor block.
Image scale_nearest(const Image& src, int factor);
// Nearest-neighbour resampling to any size.
Image resize_nearest(const Image& src, int width, int height);
Image flip_horizontal(const Image& src);
// A copy of the rectangle [x, x + w) x [y, y + h).
Image crop(const Image& src, int x, int y, int w, int h);

// A sprite drawn as rows of characters; each character names a palette colour, '.' is
// transparent. Unknown characters and rows of unequal length are errors in our own sources, so
// they throw with the row that holds them.
using Palette = std::map<char, Rgba>;
Image sprite(std::span<const std::string_view> rows, const Palette& palette);

}  // namespace asset_gen
