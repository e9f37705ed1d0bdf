// The web host's entry point. The page preloads the packaged assets under /assets before main()
// runs, and reads the private data folder (/data) back from IndexedDB meanwhile (web_page.js).
// main() makes the screen, which needs no data; the host and the app are made once the folder is
// read, and hand the loop to the browser. main() returns while the page keeps running.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "hosts/desktop/locale.hpp"
#include "hosts/web/web_host.hpp"

namespace {

web::WebSettings settings;
std::unique_ptr<web::WebScreen> screen;  // until the host takes it
std::unique_ptr<web::WebHost> host;

void fail(const std::exception& e) {
  std::fprintf(stderr, "web: %s\n", e.what());
  EM_ASM(
      {
        if (Module.addon.onFailure)
          Module.addon.onFailure(UTF8ToString($0));
      },
      e.what());
}

// The app proper, once the private data folder is read back: the host over the screen, its
// first scene, and the browser's loop.
void start_app() {
  try {
    host = std::make_unique<web::WebHost>(std::move(screen), settings, std::cout);
    EM_ASM({ performance.mark('app host made'); });
    host->start();
  } catch (const std::exception& e) {
    fail(e);
    return;
  }
  // Left as written: the formatter would split JavaScript's === in two.
  // clang-format off
  EM_ASM({
    Module.addon.watchBack(function() { Module._web_back(); });
    // A new size of the canvas (a resize, a rotation) wakes the loop, which reads it.
    if (typeof ResizeObserver === 'function') {
      new ResizeObserver(function() { Module._web_redraw(); }).observe(Module.canvas);
    }
    if (Module.addon.onStarted)
      Module.addon.onStarted();
  });
  // clang-format on
}

}  // namespace

extern "C" {

// The browser's Back, from the page.
EMSCRIPTEN_KEEPALIVE void web_back() {
  if (host) {
    host->back();
  }
}

// For the page's tests: where a shown object is, in CSS pixels ("x y w h"), or "".
EMSCRIPTEN_KEEPALIVE const char* web_object_rect(const char* name) {
  static std::string rect;
  rect = host ? host->object_rect(name) : std::string();
  return rect.c_str();
}

// For the benchmarks: draws the screen again as it is.
EMSCRIPTEN_KEEPALIVE void web_redraw() {
  if (host) {
    host->redraw();
  }
}

EMSCRIPTEN_KEEPALIVE double web_frames() {
  return host ? static_cast<double>(host->frames()) : 0;
}

// The page has read the private data folder back (web_page.js's whenDataRead).
EMSCRIPTEN_KEEPALIVE void web_data_read() {
  start_app();
}

}  // extern "C"

int main() {
  // User Timing marks, which the page's benchmark reads to say where the first picture's time goes.
  EM_ASM({ performance.mark('app main'); });
  // SDL reads navigator.languages for its preferred locales: the phone's system language.
  settings.language = desktop::desktop_language();
  settings.assets = "/assets";
  settings.data = "/data";
  settings.gallery = "/gallery";
  // The first scene: the splashes (0), or another build index from the address's "?scene=N",
  // as the desktop's --scene.
  // clang-format off
  settings.first_scene = EM_ASM_INT({
    var m = /[?&]scene=([0-9]{1,3})(&|$)/.exec(location.search);
    return m ? Number(m[1]) : 0;
  });
  // clang-format on
  // The screen needs nothing from the private data folder: it is made while IndexedDB is read.
  try {
    screen = std::make_unique<web::WebScreen>(settings.assets);
  } catch (const std::exception& e) {
    fail(e);
    return 1;
  }
  EM_ASM({ performance.mark('app screen made'); });
  // The app starts now when the folder is read already, else when the page has read it.
  if (EM_ASM_INT({
        return Module.addon.whenDataRead(function() { Module._web_data_read(); }) ? 1 : 0;
      }) != 0) {
    start_app();
  }
  return 0;
}
