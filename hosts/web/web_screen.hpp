// The canvas and what draws on it, made as soon as the program runs, while the page is still
// reading the private data folder back from IndexedDB: SDL's video and the window over the
// canvas, the picture and the engine's renderer over it. The picture is an R, G, B, A surface,
// drawn by the same software renderer as the headless host's screenshots, and handed to the
// canvas's 2D context as it lies in memory.
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.hpp"
#include "hosts/sdl/sdl_screen.hpp"

namespace web {

class WebScreen {
 public:
  // Throws std::runtime_error, saying what failed, when SDL cannot use the canvas.
  explicit WebScreen(std::string assets_folder);
  WebScreen(const WebScreen&) = delete;
  WebScreen& operator=(const WebScreen&) = delete;

  engine::render::Renderer& renderer() { return *renderer_; }
  engine::render::Viewport viewport() const { return renderer_->viewport(); }
  // Follows the page's layout: after a resize or a rotation, a picture of the canvas's new size
  // (and a new renderer, whose images and texts are made again). Whether the size changed.
  bool follow_canvas();
  // Shows what the renderer drew.
  void present();

 private:
  void make_picture(int width, int height);

  std::string assets_folder_;
  desktop::SdlScreen sdl_;  // SDL's video and the window; its renderers are unused
  std::unique_ptr<engine::render::OffscreenTarget> picture_;
  std::unique_ptr<engine::render::Renderer> renderer_;  // draws into picture_, goes before it
};

}  // namespace web
