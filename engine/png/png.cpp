// PNG through libpng's full interface (the simplified one has no compression setting and does
// not read to the closing IEND). libpng reports errors by longjmp, so encoding and decoding run
// in functions whose locals have no destructors; buffers and messages are owned around them.
#include "engine/png/png.hpp"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <system_error>

namespace engine::png {
namespace fs = std::filesystem;

namespace {

// Larger pictures are refused before anything is allocated for them: the biggest we draw is
// 1024x1024, a screenshot a few thousand pixels a side.
constexpr png_uint_32 kMaxSide = 16384;

struct ErrorText {
  char text[256] = "";
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void flush_nothing(png_structp) {}

// Not inlined, as decode: its caller builds results and strings, which may throw.
[[gnu::noinline]] bool encode(const PixelRows& rows, PngSpeed speed, std::vector<std::uint8_t>* out,
                              ErrorText* error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, error, on_png_error, on_png_warning);
  if (!png) {
    std::snprintf(error->text, sizeof error->text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error->text, sizeof error->text, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append_bytes, flush_nothing);
  if (speed == PngSpeed::Fast) {
    // Level 1 spends little time searching for matches, and no filter at all costs nothing:
    // the flat areas of a screen are runs of equal pixels that deflate finds as they are
    // (filtering them first made screenshots no smaller and a quarter slower to write).
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  } else if (speed == PngSpeed::Small) {
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    // libpng's own choice for filtered rows, Z_FILTERED, made our pictures 2% larger.
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    // One IDAT chunk for our pictures rather than one every 8 KiB.
    png_set_compression_buffer_size(png, 1 << 20);
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width),
               static_cast<png_uint_32>(rows.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (rows.order == ByteOrder::Bgra) {
    png_set_bgr(png);
  }
  for (int y = 0; y < rows.height; ++y) {
    png_write_row(png, rows.pixels + static_cast<std::ptrdiff_t>(y) * rows.pitch);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Room for `bytes` pixel bytes, false when there is not that much memory. A function of its own:
// the one that calls setjmp must hold no exception handler (the browser build's WebAssembly
// exceptions cannot unwind through a setjmp frame).
[[gnu::noinline]] bool make_room(std::vector<std::uint8_t>& pixels, std::size_t bytes) noexcept {
  try {
    pixels.resize(bytes);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

struct Cursor {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

void read_bytes(png_structp png, png_bytep data, png_size_t size) {
  auto* cursor = static_cast<Cursor*>(png_get_io_ptr(png));
  if (cursor->size - cursor->at < size) {
    png_error(png, "the file ends early (truncated?)");
  }
  std::memcpy(data, cursor->data + cursor->at, size);
  cursor->at += size;
}

[[gnu::noinline]] bool decode(Cursor* cursor, Picture* out, ErrorText* error) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, error, on_png_error, on_png_warning);
  if (!png) {
    std::snprintf(error->text, sizeof error->text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(error->text, sizeof error->text, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, cursor, read_bytes);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  // Whatever is stored becomes 8-bit R, G, B, A.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  if (row_bytes != std::size_t{width} * 4) {
    png_error(png, "cannot convert the image to 8-bit RGBA");
  }
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  if (!make_room(out->pixels, row_bytes * height)) {
    png_error(png, "out of memory");
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, out->pixels.data() + row_bytes * y, nullptr);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

Result<std::vector<std::uint8_t>> encode_png(const PixelRows& rows, PngSpeed speed) {
  if (rows.width <= 0 || rows.height <= 0 || rows.pitch < rows.width * 4 || !rows.pixels) {
    return make_error("no pixels to write (" + std::to_string(rows.width) + "x" +
                      std::to_string(rows.height) + ")");
  }
  std::vector<std::uint8_t> out;
  ErrorText error;
  if (!encode(rows, speed, &out, &error)) {
    return make_error(error.text);
  }
  return out;
}

Result<void> write_png(const std::string& path, const std::uint8_t* pixels, ByteOrder order,
                       int width, int height, int pitch, PngSpeed speed, std::string_view what) {
  const auto fail = [&](const std::string& why) -> Result<void> {
    return make_error("cannot write the " + std::string(what) + " " + path + ": " + why);
  };
  const auto encoded = encode_png({pixels, order, width, height, pitch}, speed);
  if (!encoded) {
    return fail(encoded.error().message);
  }
  const std::vector<std::uint8_t>& bytes = encoded.value();
  const std::string partial = path + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) {
    return fail(std::strerror(errno));
  }
  std::string why;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    why = std::strerror(errno);
  }
  if (std::fclose(file) != 0 && why.empty()) {
    why = std::strerror(errno);
  }
  std::error_code ec;
  if (why.empty()) {
    fs::rename(partial, path, ec);
    if (!ec) {
      return {};
    }
    why = ec.message();
  }
  fs::remove(partial, ec);
  return fail(why);
}

Result<Picture> decode_png(std::span<const std::uint8_t> bytes) {
  Cursor cursor{bytes.data(), bytes.size()};
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    return make_error(bytes.size() < 8 ? "too short for a PNG signature" : "no PNG signature");
  }
  Picture picture;
  ErrorText error;
  if (!decode(&cursor, &picture, &error)) {
    return make_error(error.text);
  }
  return picture;
}

Result<Picture> decode_png(std::span<const std::byte> bytes) {
  return decode_png(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<Picture> read_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return make_error("cannot open the picture " + path + ": " + std::strerror(errno));
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (in.bad()) {
    return make_error("cannot read the picture " + path + ": " + std::strerror(errno));
  }
  auto picture = decode_png(bytes);
  if (!picture) {
    return make_error("the picture " + path +
                      " is not a PNG image we can read: " + picture.error().message);
  }
  return picture;
}

}  // namespace engine::png
