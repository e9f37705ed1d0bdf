// PNG writing through libpng's full interface (the simple one has no compression setting).
// libpng reports errors by longjmp, so the encoding runs in a function whose locals have no
// destructors; files and messages are handled around it.
#include "engine/render/png_writer.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace engine::render {
namespace fs = std::filesystem;

namespace {

struct ErrorText {
  char text[256] = "";
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

bool encode(std::FILE* file, const std::uint8_t* pixels, ByteOrder order, int width, int height,
            int pitch, PngSpeed speed, ErrorText* error) {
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
  png_init_io(png, file);
  if (speed == PngSpeed::Fast) {
    // Level 1 spends little time searching for matches, and no filter at all costs nothing:
    // the flat areas of a screen are runs of equal pixels that deflate finds as they are
    // (filtering them first made screenshots no smaller and a quarter slower to write).
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (order == ByteOrder::Bgra) {
    png_set_bgr(png);
  }
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * pitch);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Result<void> write_png(const std::string& path, const std::uint8_t* pixels, ByteOrder order,
                       int width, int height, int pitch, PngSpeed speed, std::string_view what) {
  const auto fail = [&](const std::string& why) -> Result<void> {
    return make_error("cannot write the " + std::string(what) + " " + path + ": " + why);
  };
  if (width <= 0 || height <= 0 || pitch < width * 4) {
    return fail("no pixels to write (" + std::to_string(width) + "x" + std::to_string(height) +
                ")");
  }
  const std::string partial = path + ".partial";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
  if (!file) {
    return fail(std::strerror(errno));
  }
  ErrorText error;
  bool written = encode(file.get(), pixels, order, width, height, pitch, speed, &error);
  if (written && std::fflush(file.get()) != 0) {
    std::snprintf(error.text, sizeof error.text, "%s", std::strerror(errno));
    written = false;
  }
  if (std::fclose(file.release()) != 0 && written) {
    std::snprintf(error.text, sizeof error.text, "%s", std::strerror(errno));
    written = false;
  }
  std::error_code ec;
  if (written) {
    fs::rename(partial, path, ec);
    if (!ec) {
      return {};
    }
    std::snprintf(error.text, sizeof error.text, "%s", ec.message().c_str());
  }
  fs::remove(partial, ec);
  return fail(error.text);
}

}  // namespace engine::render
