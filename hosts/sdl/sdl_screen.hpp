// What an SDL host draws with: SDL's video subsystem, the window, its renderer and the engine's
// renderer over it, released in reverse order.
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"

namespace desktop {

struct SdlScreen {
  bool video = false;
  engine::render::WindowPtr window;
  engine::render::RendererPtr renderer;
  std::unique_ptr<engine::render::Renderer> scene_renderer;

  SdlScreen() = default;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;
  ~SdlScreen();

  // Starts SDL's video and events; throws `failure` followed by SDL's reason when it cannot.
  void start_video(const std::string& failure);
};

}  // namespace desktop
