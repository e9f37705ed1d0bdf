// The yardstick of the desktop's idle cost: the smallest SDL program with a window like the
// app's, drawn once, then waiting on events with no timeout until it is closed.
#include <SDL.h>

#include <cstdio>

int main(int /*argc*/, char** /*argv*/) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "idle_window_peer: cannot start SDL video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("idle window", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "idle_window_peer: cannot open the window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  bool draw = true;
  SDL_Event event;
  for (;;) {
    if (draw) {
      SDL_SetRenderDrawColor(renderer, 32, 32, 32, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      draw = false;
    }
    if (SDL_WaitEvent(&event) == 0) {
      break;
    }
    if (event.type == SDL_QUIT) {
      break;
    }
    draw = event.type == SDL_WINDOWEVENT;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
