// Small, valid PNG files built in memory for tests (stored, uncompressed image data), and ways to
// break them.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Builds a PNG byte by byte: make_png writes the signature, then passes the IHDR, IDAT and IEND
// data through put_chunk, which frames each with a length and a checksum. zlib supplies only the
// two checksums; the image data is wrapped by hand in stored blocks. bytes_of turns plain text
// into bytes, for input that need not be a PNG.
inline std::uint32_t png_crc32(const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

inline void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(v >> shift));
  }
}

inline void put_chunk(std::vector<std::uint8_t>& out, const char* type,
                      const std::vector<std::uint8_t>& data) {
  // The length counts the data alone, while the CRC below covers the four type letters as well,
  // hence the joined copy. `type` must have at least four characters.
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  put_be32(out, png_crc32(typed.data(), typed.size()));
}

// A width x height RGB image of one colour; `seed` varies the colour so two files differ.
inline std::vector<std::byte> make_png(std::uint32_t width, std::uint32_t height,
                                       std::uint8_t seed = 0) {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  put_be32(ihdr, width);
  put_be32(ihdr, height);
  // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  put_chunk(out, "IHDR", ihdr);

  std::vector<std::uint8_t> raw;
  for (std::uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    for (std::uint32_t x = 0; x < width; ++x) {
      // Red is the seed, green and blue are the low bytes of x and y, so they wrap after 255.
      raw.insert(raw.end(), {seed, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
    }
  }
  // zlib stream of stored blocks, then Adler-32.
  std::vector<std::uint8_t> z{0x78, 0x01};
  std::size_t pos = 0;
  // A stored block holds at most 65535 bytes, so larger data is split. The body runs at least
  // once, so empty data still gets its final block.
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    // Length, then its complement, both low byte first. A 2 x 2 image has 2 * (1 + 6) = 14 raw
    // bytes, giving 0E 00 F1 FF.
    z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                       static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<long>(pos),
             raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  put_be32(z, static_cast<std::uint32_t>(adler32(1L, raw.data(), static_cast<uInt>(raw.size()))));
  put_chunk(out, "IDAT", z);
  put_chunk(out, "IEND", {});

  std::vector<std::byte> bytes(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    bytes[i] = static_cast<std::byte>(out[i]);
  }
  return bytes;
}

inline std::vector<std::byte> bytes_of(const std::string& text) {
  std::vector<std::byte> out;
  for (char c : text) {
    out.push_back(static_cast<std::byte>(c));
  }
  return out;
}

}  // namespace testing_support
