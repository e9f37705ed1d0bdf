// The PNG structure check of the gallery stand-in.
#include "sdk/gallery/png_check.hpp"

#include <array>
#include <cstdint>

namespace sdk {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 12> kIend{0,   0,   0,    0,    'I',  'E',
                                             'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr std::size_t kIhdrLength = 13;
constexpr std::size_t kChunkOverhead = 12;  // length, type, CRC

std::uint8_t at(std::span<const std::byte> bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

std::uint32_t be32(std::span<const std::byte> bytes, std::size_t i) {
  return (std::uint32_t{at(bytes, i)} << 24) | (std::uint32_t{at(bytes, i + 1)} << 16) |
         (std::uint32_t{at(bytes, i + 2)} << 8) | std::uint32_t{at(bytes, i + 3)};
}

std::uint32_t crc32(std::span<const std::byte> bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::byte b : bytes) {
    c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFFu] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

bool valid_depth(std::uint8_t colour_type, std::uint8_t depth) {
  switch (colour_type) {
    case 0:  // grey
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:  // palette
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:  // RGB
    case 4:  // grey + alpha
    case 6:  // RGBA
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

bool fail(std::string* why, const char* reason) {
  if (why) {
    *why = reason;
  }
  return false;
}

}  // namespace

bool is_png_image(std::span<const std::byte> bytes, std::string* why) {
  const std::size_t ihdr = kSignature.size();
  const std::size_t minimum = ihdr + kChunkOverhead + kIhdrLength + kIend.size();
  if (bytes.size() < kSignature.size()) {
    return fail(why, "too short for a PNG signature");
  }
  for (std::size_t i = 0; i < kSignature.size(); ++i) {
    if (at(bytes, i) != kSignature[i]) {
      return fail(why, "no PNG signature");
    }
  }
  if (bytes.size() < minimum) {
    return fail(why, "too short for a PNG image");
  }
  if (be32(bytes, ihdr) != kIhdrLength || at(bytes, ihdr + 4) != 'I' ||
      at(bytes, ihdr + 5) != 'H' || at(bytes, ihdr + 6) != 'D' || at(bytes, ihdr + 7) != 'R') {
    return fail(why, "the first chunk is not a 13-byte IHDR");
  }
  const std::size_t data = ihdr + 8;
  if (crc32(bytes.subspan(ihdr + 4, 4 + kIhdrLength)) != be32(bytes, data + kIhdrLength)) {
    return fail(why, "the IHDR checksum does not match");
  }
  const std::uint32_t width = be32(bytes, data);
  const std::uint32_t height = be32(bytes, data + 4);
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
    return fail(why, "the IHDR dimensions are out of range");
  }
  if (!valid_depth(at(bytes, data + 9), at(bytes, data + 8))) {
    return fail(why, "the IHDR colour type and bit depth do not go together");
  }
  if (at(bytes, data + 10) != 0 || at(bytes, data + 11) != 0 || at(bytes, data + 12) > 1) {
    return fail(why, "the IHDR compression, filter or interlace method is unknown");
  }
  const std::size_t end = bytes.size() - kIend.size();
  for (std::size_t i = 0; i < kIend.size(); ++i) {
    if (at(bytes, end + i) != kIend[i]) {
      return fail(why, "the image does not end with IEND (truncated?)");
    }
  }
  return true;
}

}  // namespace sdk
