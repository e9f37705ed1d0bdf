// HTML-style colour strings: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"; without alpha a colour is
// fully opaque. Anything else does not parse.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/math.hpp"

namespace app {

std::optional<engine::Color> parse_html_color(std::string_view text);

}  // namespace app
