// A cheap structural check that bytes are a whole PNG image: the signature, a well-formed IHDR
// chunk (length, type, CRC, dimensions, a valid depth for the colour type) and a closing IEND.
// It does not decode the pixels; it refuses what a gallery would refuse to index.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace sdk {

// True for a PNG image; otherwise false and `why` (if given) says what is wrong.
bool is_png_image(std::span<const std::byte> bytes, std::string* why = nullptr);

}  // namespace sdk
