// The app icon, drawn from shapes with integer arithmetic so it is the same on every build.
#include "tools/asset_gen/icon.hpp"

#include "tools/asset_gen/drawing.hpp"

namespace asset_gen {
namespace {

constexpr Rgba kBackground = rgb(0x1B2A23);
constexpr Rgba kRim = rgb(0x2E463B);
constexpr Rgba kGrassTop = rgb(0x5DA130);
constexpr Rgba kGrassEdge = rgb(0x4A8A25);
constexpr Rgba kDirtLeft = rgb(0x8B5A2B);
constexpr Rgba kDirtRight = rgb(0x6E4521);
constexpr Rgba kBadge = rgb(0xF2B705);
constexpr Rgba kBadgeInk = rgb(0x212121);

// A square with rounded corners of radius r.
void rounded_square(Image& image, int x, int y, int size, int r, Rgba c) {
  image.fill_rect(x + r, y, size - 2 * r, size, c);
  image.fill_rect(x, y + r, size, size - 2 * r, c);
  for (const Point corner :
       {Point{x + r, y + r}, Point{x + size - 1 - r, y + r}, Point{x + r, y + size - 1 - r},
        Point{x + size - 1 - r, y + size - 1 - r}}) {
    image.fill_disc(corner.x, corner.y, r, c);
  }
}

}  // namespace

Image app_icon() {
  Image icon(kAppIconSize, kAppIconSize);
  rounded_square(icon, 0, 0, kAppIconSize, 40, kRim);
  rounded_square(icon, 8, 8, kAppIconSize - 16, 34, kBackground);

  // The block, seen from above a corner: top, left and right faces.
  const Point top{128, 44};
  const Point left{40, 92};
  const Point right{216, 92};
  const Point middle{128, 140};
  const Point bottom{128, 228};
  fill_polygon(icon, {left, middle, bottom, {40, 180}}, kDirtLeft);
  fill_polygon(icon, {middle, right, {216, 180}, bottom}, kDirtRight);
  // The grass hangs over the sides in a band, as on the game's block.
  fill_polygon(icon, {left, middle, {128, 162}, {40, 114}}, kGrassEdge);
  fill_polygon(icon, {middle, right, {216, 114}, {128, 162}}, shade(kGrassEdge, -15));
  fill_polygon(icon, {top, right, middle, left}, kGrassTop);
  // Texture: a few darker and lighter pixels on the faces.
  for (int y = 44; y < 228; y += 6) {
    for (int x = 40; x < 216; x += 6) {
      const std::uint32_t h = position_hash(x, y, 17);
      const Rgba here = icon.at(x, y);
      const bool on_block = !(here == kBackground) && !(here == kRim) && here.a != 0;
      if (h % 7 == 0 && on_block) {
        icon.fill_rect(x, y, 6, 6, shade(here, h % 2 == 0 ? 14 : -14));
      }
    }
  }

  // The add-on's plus, in a badge over the block's top right.
  icon.fill_disc(200, 56, 38, kBackground);
  icon.fill_disc(200, 56, 32, kBadge);
  icon.fill_rect(184, 51, 32, 10, kBadgeInk);
  icon.fill_rect(195, 40, 10, 32, kBadgeInk);
  return icon;
}

}  // namespace asset_gen
