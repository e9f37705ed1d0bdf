// The desktop device's calls that leave the process.
#include "hosts/desktop/desktop_device.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

namespace desktop {

platform::Resolution DesktopDevice::current_resolution() const {
  return resolution ? resolution() : platform::Resolution{1080, 1920};
}

bool is_openable_url(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) {
    return false;
  }
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) {
      return false;
    }
  }
  for (const char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
      return false;
    }
  }
  return true;
}

void DesktopDevice::quit() {
  quit_requested_ = true;
  if (on_call) {
    on_call("quit", "");
  }
}

void DesktopDevice::open_url(const std::string& url) {
  if (on_call) {
    on_call("url", url);
  }
  // SDL hands the URL to the desktop's opener (xdg-open on Linux) as one argument, no shell.
  if (!is_openable_url(url)) {
    engine::log::error("desktop: not opening \"" + url + "\": not a well-formed URL");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::log::error("desktop: cannot open " + url + ": " + SDL_GetError());
  }
}

}  // namespace desktop
