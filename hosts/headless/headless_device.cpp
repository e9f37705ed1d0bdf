// The headless device's recorded calls.
#include "hosts/headless/headless_device.hpp"

namespace headless {

void HeadlessDevice::open_url(const std::string& url) {
  opened_urls.push_back(url);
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
