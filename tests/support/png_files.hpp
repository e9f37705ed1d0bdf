// PNG files in tests, through the engine's libpng path: read back as RGBA pixels (a failure is a
// test failure, never a crash) and SDL surfaces written out.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/png/png.hpp"
#include "engine/render/sdl_handles.hpp"

namespace testing_support {

// The picture at `path`; an empty picture (0 x 0) and a test failure when it cannot be read.
inline engine::png::Picture read_png_or_fail(const std::filesystem::path& path) {
  auto picture = engine::png::read_png(path.string());
  if (!picture) {
    ADD_FAILURE() << picture.error().message;
    return {};
  }
  return std::move(picture.value());
}

// The picture at `path` as an RGBA32 surface; null (and a test failure) when it cannot be read.
inline engine::render::SurfacePtr load_png_surface(const std::filesystem::path& path) {
  auto surface = engine::render::read_png_surface(path.string());
  if (!surface) {
    ADD_FAILURE() << surface.error().message;
    return nullptr;
  }
  return std::move(surface.value());
}

// The R, G, B, A bytes of the pixel at (x, y); zeros (and a test failure) outside the picture.
struct PixelBytes {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
inline PixelBytes pixel_at(const engine::png::Picture& picture, int x, int y) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the " << picture.width << "x"
                  << picture.height << " picture";
    return {};
  }
  const std::uint8_t* p =
      picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Writes an SDL surface of any format as a PNG file; a failure is a test failure.
inline void write_surface_png(SDL_Surface* surface, const std::filesystem::path& path) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr) << SDL_GetError();
  const auto written = engine::png::write_png(
      path.string(), static_cast<const std::uint8_t*>(rgba->pixels), engine::png::ByteOrder::Rgba,
      rgba->w, rgba->h, rgba->pitch, engine::png::PngSpeed::Fast);
  SDL_FreeSurface(rgba);
  ASSERT_TRUE(written) << written.error().message;
}

}  // namespace testing_support
