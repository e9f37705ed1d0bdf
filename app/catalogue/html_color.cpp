// HTML-style colour parsing.
#include "app/catalogue/html_color.hpp"

#include "engine/core/hex.hpp"

namespace app {

// Checks the '#' and the digit count, decodes the digits, then scales each channel from 0-255 to
// 0-1; one bad digit rejects the whole string.
std::optional<engine::Color> parse_html_color(std::string_view text) {
  if (text.empty() || text[0] != '#') {
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) {
    return std::nullopt;
  }
  int values[8] = {};
  for (std::size_t i = 0; i < n; ++i) {
    const std::optional<int> value = engine::hex_digit_value(digits[i]);
    if (!value) {
      return std::nullopt;
    }
    values[i] = *value;
  }
  const bool short_form = n <= 4;
  const std::size_t channels = short_form ? n : n / 2;
  int rgba[4] = {0, 0, 0, 255};
  for (std::size_t c = 0; c < channels; ++c) {
    // A single digit is doubled: F gives 15 * 17 = 255, the same as FF. A pair such as 3E gives 3
    // * 16 + 14 = 62.
    rgba[c] = short_form ? values[c] * 17 : values[2 * c] * 16 + values[2 * c + 1];
  }
  return engine::Color{static_cast<float>(rgba[0]) / 255.0f, static_cast<float>(rgba[1]) / 255.0f,
                       static_cast<float>(rgba[2]) / 255.0f, static_cast<float>(rgba[3]) / 255.0f};
}

}  // namespace app
