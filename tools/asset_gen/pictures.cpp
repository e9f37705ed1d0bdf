// The table of pictures: skins and their previews, add-on previews and key art, pack textures.
#include "tools/asset_gen/pictures.hpp"

#include <stdexcept>

#include "engine/png/png.hpp"
#include "tools/asset_gen/icon.hpp"
#include "tools/asset_gen/scenes.hpp"
#include "tools/asset_gen/skins.hpp"
#include "tools/asset_gen/textures.hpp"

namespace asset_gen {
namespace {

// Builds the full list of named pictures and encodes a single picture as PNG. draw_pictures calls
// the drawing functions for icon, skins, add-ons and textures, scales some of the results and
// marks which are files of their own; the rest are there to be looked up by name. encode_picture
// hands an image's pixel memory straight to the encoder, which relies on the layout of Rgba
// asserted below.
constexpr int kKeyArtSize = 1024;
constexpr int kPackIconSize = 128;
constexpr int kSkinPreviewScale = 16;  // 16x32 texels become 256x512

static_assert(sizeof(Rgba) == 4, "an image's pixels are its R, G, B, A bytes, row after row");

}  // namespace

std::vector<std::uint8_t> encode_picture(const Image& image) {
  // Only a view of the image's memory, with a row length of four bytes per pixel, so the image
  // must stay alive until encoding is done.
  const engine::png::PixelRows rows{reinterpret_cast<const std::uint8_t*>(image.pixels().data()),
                                    engine::png::ByteOrder::Rgba, image.width(), image.height(),
                                    image.width() * 4};
  auto encoded = engine::png::encode_png(rows, engine::png::PngSpeed::Small);
  if (!encoded) {
    throw std::runtime_error("cannot encode a " + std::to_string(image.width()) + "x" +
                             std::to_string(image.height()) +
                             " picture as PNG: " + encoded.error().message);
  }
  return std::move(encoded.value());
}

// The order of the list is the order in which run writes the packaged files. Names must be unique,
// as run looks pictures up by them.
std::vector<Picture> draw_pictures() {
  std::vector<Picture> out;
  out.push_back({"icon.png", true, app_icon()});
  for (int n = 1; n <= kSkinCount; ++n) {
    const std::string base = "skin" + std::to_string(n);
    Image skin = draw_skin(n);
    // The preview is made first because the next push moves the skin away.
    out.push_back(
        {base + "_preview.png", true, scale_nearest(skin_front_view(skin), kSkinPreviewScale)});
    out.push_back({base + ".png", true, std::move(skin)});
  }
  for (int n = 1; n <= kAddonCount; ++n) {
    const std::string base = "addon" + std::to_string(n);
    out.push_back({base + "_preview1.png", true, addon_preview(n, 1)});
    out.push_back({base + "_preview2.png", true, addon_preview(n, 2)});
    const Image art = addon_key_art(n);
    // The factor is a whole-number division, so the art's width has to divide 1024 for the result
    // to reach that size; a width of 256 would give 4.
    out.push_back({base + "_1024.png", true, scale_nearest(art, kKeyArtSize / art.width())});
    // Not a file of its own, so the name has no extension; a pack's layout refers to it by this
    // exact string.
    out.push_back({base + "_icon", false, resize_nearest(art, kPackIconSize, kPackIconSize)});
  }
  out.push_back({"fire_dragon_texture", false, fire_dragon_texture()});
  out.push_back({"ice_dragon_texture", false, ice_dragon_texture()});
  out.push_back({"forest_dragon_texture", false, forest_dragon_texture()});
  out.push_back({"ender_dragon_texture", false, ender_dragon_texture()});
  out.push_back({"oak_table_top", false, oak_table_top()});
  out.push_back({"oak_table_side", false, oak_table_side()});
  out.push_back({"cushion_stool_top", false, cushion_stool_top()});
  out.push_back({"cushion_stool_side", false, cushion_stool_side()});
  out.push_back({"furn_planks", false, furn_planks()});
  out.push_back({"furn_cushion", false, furn_cushion()});
  out.push_back({"fire_wand_icon", false, fire_wand_icon()});
  out.push_back({"ice_wand_icon", false, ice_wand_icon()});
  return out;
}

}  // namespace asset_gen
