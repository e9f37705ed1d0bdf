#include "hosts/web/web_screen.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";

// The bytes go to the canvas without a pass over them: no copy to a window surface, and none to
// reorder each pixel's bytes or set its alpha, as SDL's own present of a window surface makes.
// Left as written: the formatter would split JavaScript's !== in two.
// clang-format off
EM_JS(void, js_present, (const std::uint8_t* rgba, int width, int height), {
  var canvas = Module.canvas;
  if (!Module.addon.context || Module.addon.context.canvas !== canvas)
    Module.addon.context = canvas.getContext('2d', {alpha: false});
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.addon.context.putImageData(new ImageData(pixels, width, height), 0, 0);
});
// clang-format on

// The canvas's size in CSS pixels times devicePixelRatio: the screen's resolution.
std::pair<int, int> canvas_pixels() {
  double css_w = 0;
  double css_h = 0;
  emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
  const double ratio = emscripten_get_device_pixel_ratio();
  return {std::max(1, static_cast<int>(std::lround(css_w * ratio))),
          std::max(1, static_cast<int>(std::lround(css_h * ratio)))};
}

}  // namespace

WebScreen::WebScreen(std::string assets_folder) : assets_folder_(std::move(assets_folder)) {
  sdl_.start_video("cannot start SDL video: ");
  // The canvas keeps the size the page's CSS gives it; SDL sets its pixels to the window's size.
  const auto [width, height] = canvas_pixels();
  sdl_.window.reset(
      SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0));
  if (!sdl_.window) {
    throw std::runtime_error(std::string("cannot use the canvas: ") + SDL_GetError());
  }
  make_picture(width, height);
}

void WebScreen::make_picture(int width, int height) {
  renderer_.reset();  // its textures belong to the old picture's renderer
  picture_ = std::make_unique<engine::render::OffscreenTarget>(width, height);
  renderer_ = std::make_unique<engine::render::Renderer>(picture_->renderer(), assets_folder_);
}

bool WebScreen::follow_canvas() {
  const auto [width, height] = canvas_pixels();
  if (width == picture_->width() && height == picture_->height()) {
    return false;
  }
  SDL_SetWindowSize(sdl_.window.get(), width, height);
  make_picture(width, height);
  return true;
}

void WebScreen::present() {
  // The canvas's context is opaque: a picture starts with opaque fills, and what is blended
  // over them stays opaque.
  js_present(picture_->rgba(), picture_->width(), picture_->height());
}

}  // namespace web
