// Textures that go inside the packs: the dragon's entity texture, block faces, item icons.
#pragma once

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

// 128x64 each, laid out for the dragons' one geometry.
Image fire_dragon_texture();
Image ice_dragon_texture();
Image forest_dragon_texture();
Image ender_dragon_texture();
Image oak_table_top();  // the block textures are 16x16
Image oak_table_side();
Image cushion_stool_top();
Image cushion_stool_side();
Image furn_planks();
Image furn_cushion();
Image fire_wand_icon();  // the item icons are 16x16
Image ice_wand_icon();

}  // namespace asset_gen
