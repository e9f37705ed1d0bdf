// The store's web page for a store link.
#include "hosts/sdl/web_page.hpp"

#include <string_view>

namespace desktop {

std::string web_page_for(const std::string& url) {
  constexpr std::string_view kStore = "market://details?id=";
  if (url.rfind(kStore, 0) == 0) {
    return "https://play.google.com/store/apps/details?id=" + url.substr(kStore.size());
  }
  return url;
}

}  // namespace desktop
