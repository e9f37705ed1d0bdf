// Which way the phone's language reads, by the app's own language rule: the hosts order the
// keyboard focus by it (right to left in Arabic).
#pragma once

#include <string>

#include "app/catalogue/language.hpp"

namespace hosts {

inline bool reads_right_to_left(const std::string& system_language) {
  static const app::LocalisedTexts kDirection{"ltr", "ltr", "ltr", "ltr", "rtl"};
  return app::pick_by_language(kDirection, system_language) == "rtl";
}

}  // namespace hosts
