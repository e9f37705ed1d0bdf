// Links on a computer: a store link ("market://details?id=...") opens as the store's web page
// for the same package, as a computer has no store app; every other link is left as it is.
#pragma once

#include <string>

namespace desktop {

std::string web_page_for(const std::string& url);

}  // namespace desktop
