// PNG encoding of our pictures: 8-bit RGBA, no ancillary chunks, so the bytes depend only on
// the pixels (and on zlib's deflate, which is deterministic for a given level).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

std::vector<std::uint8_t> encode_png(const Image& image);

}  // namespace asset_gen
