// PNG files through libpng, the one PNG path of the tree: writing RGBA pixels fast (screenshots)
// or small (packaged pictures), whole or not at all, and reading any PNG as RGBA pixels. Depends
// on engine_core's Result, libpng and zlib; no SDL, so the tools and the stand-ins use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace engine::png {

enum class PngSpeed : std::uint8_t {
  Fast,     // zlib level 1, rows unfiltered: several times faster, files about twice as large
  Default,  // zlib's default level and libpng's filter choice per row (what SDL_image wrote)
  Small     // zlib's best level and libpng's filter choice per row: the smallest file
};

// The order of a pixel's four bytes in memory.
enum class ByteOrder : std::uint8_t { Rgba, Bgra };

// Rows of `width` pixels of four bytes (8 bits a channel, alpha last), `pitch` bytes apart.
struct PixelRows {
  const std::uint8_t* pixels = nullptr;
  ByteOrder order = ByteOrder::Rgba;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// A decoded picture: `width` x `height` pixels of R, G, B, A bytes, rows packed.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The PNG file of the rows: 8-bit RGBA, no ancillary chunks, so the bytes depend only on the
// pixels and the speed. An error says why (no pixels, out of memory).
Result<std::vector<std::uint8_t>> encode_png(const PixelRows& rows, PngSpeed speed);

// Writes the rows as a PNG file beside `path` and renames it over `path` when complete, so a
// failure leaves neither a partial file nor a damaged earlier one. An error reads "cannot write
// the <what> <path>: why".
Result<void> write_png(const std::string& path, const std::uint8_t* pixels, ByteOrder order,
                       int width, int height, int pitch, PngSpeed speed = PngSpeed::Fast,
                       std::string_view what = "PNG");

// Decodes a whole PNG file (every chunk's checksum, the image data and the closing IEND are
// checked) into 8-bit RGBA, whatever its colour type and depth. An error says what is wrong,
// in libpng's words.
Result<Picture> decode_png(std::span<const std::byte> bytes);
Result<Picture> decode_png(std::span<const std::uint8_t> bytes);
// Reads and decodes the file at `path`; an error names the file.
Result<Picture> read_png(const std::string& path);

}  // namespace engine::png
