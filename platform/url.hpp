// The one rule for which links the app may hand to the system's URL opener, shared by every host:
// only the schemes the app opens (https, http, market), and nothing that could split the
// opener's single argument.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Empty when `url` may be opened; otherwise why not, for the log ("scheme \"file\" is not one the
// app opens (https, http, market)").
std::string why_url_is_refused(std::string_view url);

// Opens nothing itself: true when `url` may be opened; otherwise logs an error naming the URL and
// the reason and returns false. Hosts call it at the top of Device::open_url.
bool check_url_to_open(std::string_view url);

}  // namespace platform
