// Every picture the generator draws, by name. Packaged pictures are named by their file name
// in the packaged assets folder; the others are only referred to from the packs' layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

struct Picture {
  std::string name;
  bool packaged;
  Image image;
};

std::vector<Picture> draw_pictures();

// The picture as the PNG file it is packaged as: 8-bit RGBA at libpng's best compression, no
// ancillary chunks, so the bytes depend only on the pixels. Throws when libpng cannot encode it.
std::vector<std::uint8_t> encode_picture(const Image& image);

}  // namespace asset_gen
