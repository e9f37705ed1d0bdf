// The desktop device's calls that leave the process.
#include "hosts/desktop/desktop_device.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"
#include "platform/url.hpp"

namespace desktop {

platform::Resolution DesktopDevice::current_resolution() const {
  return resolution ? resolution() : platform::Resolution{1080, 1920};
}

void DesktopDevice::quit() {
  quit_requested_ = true;
  if (on_call) {
    on_call("quit", "");
  }
}

void DesktopDevice::open_url(const std::string& url) {
  // SDL hands the URL to the desktop's opener (xdg-open on Linux) as one argument, no shell;
  // only the schemes the app opens reach it (a file: or javascript: link is refused and logged).
  if (!platform::check_url_to_open(url)) {
    return;
  }
  if (on_call) {
    on_call("url", url);
  }
  if (url_opener) {
    url_opener(url);
  } else if (SDL_OpenURL(url.c_str()) != 0) {
    engine::log::error("desktop: cannot open " + url + ": " + SDL_GetError());
  }
}

}  // namespace desktop
