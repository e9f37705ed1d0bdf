// What a gallery refuses to index: bytes that are not one whole PNG image. The image is decoded
// through libpng, so every chunk's checksum, the image data and the closing IEND are checked.
#pragma once

#include <cstddef>
#include <span>

#include "engine/core/result.hpp"

namespace sdk {

// Nothing for a whole PNG image; otherwise an error that says what is wrong with it.
engine::Result<void> check_png_image(std::span<const std::byte> bytes);

}  // namespace sdk
