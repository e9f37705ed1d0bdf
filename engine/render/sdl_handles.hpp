// Owning handles for SDL objects (RAII): each frees its object with the matching SDL call; PNG
// pictures as SDL surfaces.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/result.hpp"
#include "engine/png/png.hpp"

namespace engine::render {

struct SdlDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

// An RGBA32 surface holding a copy of the picture's pixels; null when SDL cannot make it.
inline SurfacePtr surface_of(const png::Picture& picture) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (surface) {
    const auto row_bytes = static_cast<std::size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch,
                  picture.pixels.data() + row_bytes * static_cast<std::size_t>(y), row_bytes);
    }
  }
  return surface;
}

// The PNG file at `path` as an RGBA32 surface; an error names the file and says why.
inline Result<SurfacePtr> read_png_surface(const std::string& path) {
  const png::Picture picture = TRY(png::read_png(path));
  SurfacePtr surface = surface_of(picture);
  if (!surface) {
    return make_error("cannot make a surface of " + path + ": " + SDL_GetError());
  }
  return surface;
}

// Holds SDL_ttf initialised for its lifetime; SDL_ttf counts nested initialisations.
class TtfLibrary {
 public:
  TtfLibrary() : ok_(TTF_Init() == 0) {}
  ~TtfLibrary() {
    if (ok_) {
      TTF_Quit();
    }
  }
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace engine::render
