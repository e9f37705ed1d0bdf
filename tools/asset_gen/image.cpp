// RGBA pictures and pixel-art drawing for the asset generator.
#include "tools/asset_gen/image.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace asset_gen {
namespace {

// Computes colours and reads and writes the pixels behind the generator's shapes, sprites and
// copies. Shapes end in set, which overwrites, or blend, which composites first; both drop
// positions outside the picture, so callers need no clipping of their own. The copying functions
// read through at and write into a fresh Image, leaving the source untouched. Channel results pass
// through clamp_channel because a plain cast to a byte would wrap.
std::uint8_t clamp_channel(int v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

Rgba shade(Rgba c, int percent) {
  auto apply = [percent](std::uint8_t v) {
    // A lighter shade covers a share of the distance to 255, a darker one scales towards 0: 100
    // becomes 131 at 20 percent and 80 at -20.
    if (percent >= 0) {
      return clamp_channel(v + (255 - v) * percent / 100);
    }
    return clamp_channel(v * (100 + percent) / 100);
  };
  return {apply(c.r), apply(c.g), apply(c.b), c.a};
}

Rgba mix(Rgba a, Rgba b, int t_percent) {
  auto lerp = [t_percent](int x, int y) { return clamp_channel(x + (y - x) * t_percent / 100); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

std::uint32_t position_hash(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and overflow give the same
  // value on every platform. Changing a constant or a step here changes the textures built on it.
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

Rgba grain(Rgba c, int x, int y, std::uint32_t seed, int amount) {
  if (amount <= 0) {
    return c;
  }
  // The span counts both signs and zero: amount 3 gives 7 outcomes, 0 to 6, which the subtraction
  // below moves to -3 to 3.
  const int span = 2 * amount + 1;
  const int offset = static_cast<int>(position_hash(x, y, seed) % static_cast<std::uint32_t>(span));
  return shade(c, offset - amount);
}

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("picture size must be positive, got " + std::to_string(width) +
                                "x" + std::to_string(height));
  }
}

Rgba Image::at(int x, int y) const {
  return contains(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : kTransparent;
}

void Image::set(int x, int y, Rgba c) {
  if (contains(x, y)) {
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
  }
}

void Image::blend(int x, int y, Rgba c) {
  if (!contains(x, y) || c.a == 0) {
    return;
  }
  if (c.a == 255) {
    set(x, y, c);
    return;
  }
  // Colours are stored without alpha multiplied in, so the weighted sum is divided by the
  // resulting alpha, which cannot be zero because c.a is not. Alpha 128 over an opaque pixel gives
  // da 127 and out_a 255, so 200 over 100 becomes 150.
  const Rgba d = at(x, y);
  const int sa = c.a;
  const int da = d.a * (255 - sa) / 255;
  const int out_a = sa + da;
  auto channel = [&](int s, int dst) { return clamp_channel((s * sa + dst * da) / out_a); };
  set(x, y, {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), clamp_channel(out_a)});
}

void Image::fill(Rgba c) {
  std::fill(pixels_.begin(), pixels_.end(), c);
}

void Image::fill_rect(int x, int y, int w, int h, Rgba c) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy) {
    for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) {
      set(xx, yy, c);
    }
  }
}

void Image::blend_rect(int x, int y, int w, int h, Rgba c) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy) {
    for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) {
      blend(xx, yy, c);
    }
  }
}

void Image::gradient_rect(int x, int y, int w, int h, Rgba top, Rgba bottom) {
  for (int row = 0; row < h; ++row) {
    // Dividing by h - 1 lets the last row reach exactly 100 percent; a single row takes the top
    // colour instead of dividing by zero.
    const int t = h > 1 ? row * 100 / (h - 1) : 0;
    fill_rect(x, y + row, w, 1, mix(top, bottom, t));
  }
}

void Image::fill_disc(int cx, int cy, int radius, Rgba c) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      // The extra radius term rounds the edge outwards: radius 1 fills the whole 3x3 square rather
      // than a plus, and radius 2 fills 5x5 without its corners.
      if (dx * dx + dy * dy <= radius * radius + radius) {
        blend(cx + dx, cy + dy, c);
      }
    }
  }
}

void Image::line(int x0, int y0, int x1, int y1, Rgba c) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    blend(x0, y0, c);
    if (x0 == x1 && y0 == y1) {
      return;
    }
    // Both tests must use the error from before either step, so it is saved first. From (0,0) to
    // (3,1) this draws (0,0), (1,0), (2,1) and (3,1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Image::blit(const Image& src, int x, int y) {
  for (int yy = 0; yy < src.height(); ++yy) {
    for (int xx = 0; xx < src.width(); ++xx) {
      blend(x + xx, y + yy, src.at(xx, yy));
    }
  }
}

Image scale_nearest(const Image& src, int factor) {
  return resize_nearest(src, src.width() * factor, src.height() * factor);
}

Image resize_nearest(const Image& src, int width, int height) {
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    // Rounding down keeps the source row below src.height(), and the wide type keeps the product
    // from overflowing an int.
    const int sy = static_cast<int>(static_cast<long long>(y) * src.height() / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * src.width() / width);
      out.set(x, y, src.at(sx, sy));
    }
  }
  return out;
}

Image flip_horizontal(const Image& src) {
  Image out(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      out.set(src.width() - 1 - x, y, src.at(x, y));
    }
  }
  return out;
}

Image crop(const Image& src, int x, int y, int w, int h) {
  Image out(w, h);
  for (int yy = 0; yy < h; ++yy) {
    for (int xx = 0; xx < w; ++xx) {
      out.set(xx, yy, src.at(x + xx, y + yy));
    }
  }
  return out;
}

Image sprite(std::span<const std::string_view> rows, const Palette& palette) {
  if (rows.empty() || rows.front().empty()) {
    throw std::invalid_argument("sprite has no rows");
  }
  const int width = static_cast<int>(rows.front().size());
  Image out(width, static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::string_view row = rows[y];
    if (static_cast<int>(row.size()) != width) {
      throw std::invalid_argument("sprite row " + std::to_string(y) + " \"" + std::string(row) +
                                  "\" is " + std::to_string(row.size()) + " wide, expected " +
                                  std::to_string(width));
    }
    for (std::size_t x = 0; x < row.size(); ++x) {
      // The picture starts out transparent, so skipping is enough, and a palette entry for '.'
      // would have no effect.
      if (row[x] == '.') {
        continue;
      }
      const auto found = palette.find(row[x]);
      if (found == palette.end()) {
        throw std::invalid_argument("sprite row " + std::to_string(y) + " \"" + std::string(row) +
                                    "\" uses '" + std::string(1, row[x]) +
                                    "', which the palette does not define");
      }
      out.set(static_cast<int>(x), static_cast<int>(y), found->second);
    }
  }
  return out;
}

}  // namespace asset_gen
