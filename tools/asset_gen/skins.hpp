// The five skins of the Pixel Heroes pack, painted into the game's 64x64 skin layout, and the
// front view of a skin that the skin screens show.
#pragma once

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

inline constexpr int kSkinCount = 5;

// Skin 1 knight, 2 explorer, 3 mage, 4 robot, 5 ninja: a 64x64 RGBA texture with the base layer
// opaque and the overlay layer (hat, jacket, sleeves, trousers) partly transparent.
Image draw_skin(int number);

// The character seen from the front, 16x32 texels: arms either side of the body, overlays on
// top of the base layer, read from the texture's standard regions.
Image skin_front_view(const Image& skin);

}  // namespace asset_gen
