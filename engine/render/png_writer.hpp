// Writes RGBA pixels as a PNG file through libpng, fast (for screenshots) or small, and whole or
// not at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace engine::render {

enum class PngSpeed : std::uint8_t {
  Fast,  // zlib level 1, rows unfiltered: several times faster, files about twice as large
  Small  // zlib's default level and libpng's filter choice per row: the smallest file
};

// The order of a pixel's four bytes in memory.
enum class ByteOrder : std::uint8_t { Rgba, Bgra };

// Rows of `width` pixels of four bytes (8 bits a channel, alpha last), `pitch` bytes apart. The
// file is written beside `path` and renamed over it when complete, so a failure leaves neither
// a partial file nor a damaged earlier one. An error reads "cannot write the <what> <path>: why".
Result<void> write_png(const std::string& path, const std::uint8_t* pixels, ByteOrder order,
                       int width, int height, int pitch, PngSpeed speed = PngSpeed::Fast,
                       std::string_view what = "PNG");

}  // namespace engine::render
