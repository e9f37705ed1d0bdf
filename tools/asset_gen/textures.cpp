// Textures inside the packs. Block faces are 16x16 like the game's own; item icons are 16x16
// sprites; the dragon's texture follows the UV boxes of its geometry file.
#include "tools/asset_gen/textures.hpp"

#include <array>
#include <string_view>

#include "tools/asset_gen/drawing.hpp"

namespace asset_gen {
namespace {

Image wood_frame_side(Rgba top_band, int band_rows, std::uint32_t seed) {
  const Rgba wood = rgb(0x9C7440);
  Image img(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      Rgba c = rgb(0x3A2A18);  // the shadow under the table between the legs
      if (y < band_rows) {
        c = top_band;
      } else if (y < band_rows + 2) {
        c = shade(wood, -15);
      } else if (x < 3 || x > 12) {
        c = x == 0 || x == 15 ? shade(wood, -20) : wood;
      }
      img.set(x, y, grain(c, x, y, seed, 5));
    }
  }
  return img;
}

Image cushion(Rgba cloth, std::uint32_t seed, bool quilted) {
  Image img(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      Rgba c = cloth;
      if (x == 0 || y == 0 || x == 15 || y == 15) {
        c = rgb(0x9C7440);
      } else if (quilted && ((x + y) % 6 == 0 || (x - y + 16) % 6 == 0)) {
        c = shade(cloth, -22);
      } else if (x == 1 || y == 1) {
        c = shade(cloth, 15);
      } else if (x == 14 || y == 14) {
        c = shade(cloth, -15);
      }
      img.set(x, y, grain(c, x, y, seed, 4));
    }
  }
  if (!quilted) {
    for (const Point p : {Point{4, 4}, Point{11, 4}, Point{4, 11}, Point{11, 11}}) {
      img.set(p.x, p.y, shade(cloth, -40));
      img.set(p.x + 1, p.y, shade(cloth, -25));
    }
  }
  return img;
}

Image wand_icon(Rgba gem) {
  constexpr std::array<std::string_view, 16> kRows = {
      "............s...", "...........gGg..", "..s.......gGWGg.", "...........gGg.s",
      "..........yBg...", ".........bBy....", "........bB......", ".......bB.......",
      "......bB........", ".....bB.........", "....bB..........", "...bB...........",
      "..yy............", ".bBy............", ".bB.............", "................"};
  const Palette palette = {{'g', gem},           {'G', shade(gem, 40)},
                           {'W', rgb(0xFFFFFF)}, {'s', Rgba{255, 255, 220, 200}},
                           {'y', rgb(0xE8C547)}, {'b', rgb(0x8A5A30)},
                           {'B', rgb(0x5A3A1E)}};
  return sprite(kRows, palette);
}

}  // namespace

namespace {

struct DragonColours {
  Rgba scales;
  Rgba belly;
  Rgba membrane;
  Rgba bone;
  Rgba eyes;
};

// One model, four dragons: the same layout painted in each kind's colours.
Image dragon_texture(const DragonColours& colours) {
  const Rgba red = colours.scales;
  const Rgba gold = colours.belly;
  const Rgba membrane = colours.membrane;
  Image img(128, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Overlapping scales: each 4x3 cell has a light crown and a dark lower edge.
      const int cell_x = (x + (y / 3 % 2) * 2) % 4;
      Rgba c = red;
      if (y % 3 == 2) {
        c = shade(red, -28);
      } else if (y % 3 == 0 && cell_x == 1) {
        c = shade(red, 22);
      }
      img.set(x, y, grain(c, x, y, 121, 5));
    }
  }
  // The body's underside (its bottom face) is the golden belly.
  for (int y = 0; y < 20; ++y) {
    for (int x = 30; x < 40; ++x) {
      img.set(x, y, grain(y % 4 == 3 ? shade(gold, -20) : gold, x, y, 122, 4));
    }
  }
  // The wings: membrane between darker finger bones.
  for (int y = 0; y < 11; ++y) {
    for (int x = 64; x < 112; ++x) {
      const bool bone = (x - 64) % 8 == 0 || y == 10;
      img.set(x, y, grain(bone ? colours.bone : membrane, x, y, 123, 6));
    }
  }
  // Eyes on the head's front face, horn-coloured teeth on its lower row.
  img.set(29, 38, colours.eyes);
  img.set(32, 38, colours.eyes);
  for (int x = 28; x < 34; x += 2) {
    img.set(x, 42, rgb(0xEDE3C8));
  }
  return img;
}

}  // namespace

Image fire_dragon_texture() {
  return dragon_texture(
      {rgb(0xB3261E), rgb(0xF2C14E), rgb(0xE0642E), rgb(0x6E130F), rgb(0xFFE040)});
}

Image ice_dragon_texture() {
  return dragon_texture(
      {rgb(0x6FB7E0), rgb(0xEAF6FF), rgb(0xA9DDF7), rgb(0x2C5F85), rgb(0x1E3A8A)});
}

Image forest_dragon_texture() {
  return dragon_texture(
      {rgb(0x3F7A2E), rgb(0xC9B77A), rgb(0x7DB24A), rgb(0x24421A), rgb(0xF5D547)});
}

Image ender_dragon_texture() {
  return dragon_texture(
      {rgb(0x2A1F3D), rgb(0x5B4A7A), rgb(0x8E5BC9), rgb(0x120B1F), rgb(0xD66BFF)});
}

Image oak_table_top() {
  Image img(16, 16);
  planks(img, 0, 0, 16, 16, 4, rgb(0xB08850), 131);
  return img;
}

Image oak_table_side() {
  return wood_frame_side(rgb(0xB08850), 3, 132);
}

Image cushion_stool_top() {
  return cushion(rgb(0xB03A48), 133, false);
}

Image cushion_stool_side() {
  return wood_frame_side(rgb(0xB03A48), 5, 134);
}

Image furn_planks() {
  Image img(16, 16);
  planks(img, 0, 0, 16, 16, 4, rgb(0x6B4A2E), 135);
  return img;
}

Image furn_cushion() {
  return cushion(rgb(0x3A5FB0), 136, true);
}

Image fire_wand_icon() {
  return wand_icon(rgb(0xFF5A1E));
}

Image ice_wand_icon() {
  return wand_icon(rgb(0x5FC8FF));
}

}  // namespace asset_gen
