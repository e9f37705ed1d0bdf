// The pictures of the four add-ons for the screens: two 16:9 previews each and a square key art.
#pragma once

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

inline constexpr int kAddonCount = 4;
inline constexpr int kPreviewWidth = 480;
inline constexpr int kPreviewHeight = 270;

// Add-on 1 Dragon Mounts, 2 Furniture Plus, 3 Pixel Heroes, 4 Magic Wands; number is 1 or 2.
// The result is kPreviewWidth x kPreviewHeight.
Image addon_preview(int addon, int number);

// The key art at its own pixel-art resolution (square, 128 or 256 texels a side); the packaged
// 1024x1024 picture and the packs' icons are scaled from it.
Image addon_key_art(int addon);

}  // namespace asset_gen
