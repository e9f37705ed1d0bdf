#include "hosts/sdl/sdl_screen.hpp"

#include <SDL.h>

#include <stdexcept>

namespace desktop {

SdlScreen::~SdlScreen() {
  scene_renderer.reset();
  renderer.reset();
  window.reset();
  if (video) {
    SDL_Quit();  // also closes its D-Bus connection, which SDL_QuitSubSystem keeps
  }
}

void SdlScreen::start_video(const std::string& failure) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(failure + SDL_GetError());
  }
  video = true;
}

}  // namespace desktop
