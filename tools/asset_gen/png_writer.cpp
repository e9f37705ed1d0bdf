// PNG encoding with zlib: per-row filter chosen by the usual minimum-sum heuristic.
#include "tools/asset_gen/png_writer.hpp"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace asset_gen {
namespace {

// Turns an Image into the bytes of a complete PNG held in memory. encode_png walks the rows from
// top to bottom, has filter_row build the filtered forms of each one, keeps the form that
// filter_cost rates lowest, then deflates all the kept rows together and frames the result with
// put_chunk. The rows have to be taken in order, because the filters predict from the unfiltered
// row above.
constexpr int kBytesPerPixel = 4;

// Most significant byte first, as PNG wants its integers. Shifting makes this independent of the
// host's byte order.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type,
               const std::vector<std::uint8_t>& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  // Noted after the length has been written, because the CRC covers the type and the data but not
  // the length.
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + type_at, static_cast<uInt>(out.size() - type_at));
  put_u32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever neighbour lies closest to a + b - c. With a = 100, b = 110, c = 90 the estimate
// is 120, the distances are 20, 10 and 30, and b wins. Ties go to a, then b, then c; a decoder
// repeats the same choice, so this order must stay.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) {
    return a;
  }
  return pb <= pc ? b : c;
}

// One filtered row for filter type 0..4, with the filter byte in front.
std::vector<std::uint8_t> filter_row(int type, const std::vector<std::uint8_t>& row,
                                     const std::vector<std::uint8_t>& prior) {
  std::vector<std::uint8_t> out(row.size() + 1);
  out[0] = static_cast<std::uint8_t>(type);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // The same channel of the pixel to the left. The first pixel has none and uses 0, and the test
    // also keeps the unsigned index from wrapping.
    const int a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
    const int b = prior[i];
    const int c = i >= kBytesPerPixel ? prior[i - kBytesPerPixel] : 0;
    int predicted = 0;
    switch (type) {
      case 1:
        predicted = a;
        break;
      case 2:
        predicted = b;
        break;
      case 3:
        predicted = (a + b) / 2;
        break;
      case 4:
        predicted = paeth(a, b, c);
        break;
      default:
        break;
    }
    // The cast keeps the difference modulo 256: 3 - 5 is stored as 254, and a decoder adding 5
    // gets back to 3.
    out[i + 1] = static_cast<std::uint8_t>(row[i] - predicted);
  }
  return out;
}

long filter_cost(const std::vector<std::uint8_t>& filtered) {
  long cost = 0;
  // Starts past the filter byte and reads the rest as signed, so 254 costs 2, the same as a
  // difference of +2.
  for (std::size_t i = 1; i < filtered.size(); ++i) {
    cost += std::abs(static_cast<int>(static_cast<std::int8_t>(filtered[i])));
  }
  return cost;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Image& image) {
  const auto width = static_cast<std::size_t>(image.width());
  const std::size_t row_bytes = width * kBytesPerPixel;

  std::vector<std::uint8_t> raw;
  raw.reserve((row_bytes + 1) * static_cast<std::size_t>(image.height()));
  // The first row has nothing above it, so it is filtered against zeros.
  std::vector<std::uint8_t> prior(row_bytes, 0);
  std::vector<std::uint8_t> row(row_bytes);
  for (int y = 0; y < image.height(); ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const Rgba p = image.at(static_cast<int>(x), y);
      row[x * 4 + 0] = p.r;
      row[x * 4 + 1] = p.g;
      row[x * 4 + 2] = p.b;
      row[x * 4 + 3] = p.a;
    }
    std::vector<std::uint8_t> best = filter_row(0, row, prior);
    long best_cost = filter_cost(best);
    for (int type = 1; type <= 4; ++type) {
      std::vector<std::uint8_t> candidate = filter_row(type, row, prior);
      const long cost = filter_cost(candidate);
      // A strict comparison, so on a tie the lower filter number stays.
      if (cost < best_cost) {
        best_cost = cost;
        best = std::move(candidate);
      }
    }
    raw.insert(raw.end(), best.begin(), best.end());
    // Keeps the plain pixels, not the filtered ones, since a decoder predicts from restored rows.
    prior = row;
  }

  // Starts as the worst-case size for the buffer; compress2 replaces it with the length really
  // used, which the resize below trims to.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  const int status = compress2(packed.data(), &packed_size, raw.data(),
                               static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  if (status != Z_OK) {
    throw std::runtime_error("zlib could not compress a " + std::to_string(image.width()) + "x" +
                             std::to_string(image.height()) + " picture (status " +
                             std::to_string(status) + ")");
  }
  packed.resize(packed_size);

  std::vector<std::uint8_t> header;
  put_u32(header, static_cast<std::uint32_t>(image.width()));
  put_u32(header, static_cast<std::uint32_t>(image.height()));
  header.push_back(8);  // bits per channel
  header.push_back(6);  // colour type: RGBA
  header.push_back(0);  // deflate
  header.push_back(0);  // adaptive filtering
  header.push_back(0);  // no interlace

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  put_chunk(png, "IHDR", header);
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", {});
  return png;
}

}  // namespace asset_gen
