// The headless device's recorded calls.
#include "hosts/headless/headless_device.hpp"

#include "platform/url.hpp"

namespace headless {

void HeadlessDevice::open_url(const std::string& url) {
  // The same rule as on a phone or the desktop: a refused link is logged and leaves nothing.
  if (!platform::check_url_to_open(url)) {
    return;
  }
  urls.add(url);
  if (on_call) {
    on_call("url", url);
  }
}

void HeadlessDevice::quit() {
  quit_requested = true;
  if (on_call) {
    on_call("quit", "");
  }
}

}  // namespace headless
