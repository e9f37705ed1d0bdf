// The yardstick of bench/web_page.mjs: a bare SDL page built as the app's is (same libraries,
// flags and software renderer), which fills its canvas once and stops.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return 1;
  }
  double css_w = 0;
  double css_h = 0;
  emscripten_get_element_css_size("#canvas", &css_w, &css_h);
  const double ratio = emscripten_get_device_pixel_ratio();
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        static_cast<int>(std::lround(css_w * ratio)),
                                        static_cast<int>(std::lround(css_h * ratio)), 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0x1b, 0x1f, 0x2a, 0xff);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM({ window.addonFirstPicture = performance.now(); });
  return 0;
}
