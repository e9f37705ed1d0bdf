// Hexadecimal digits, read the same way everywhere (colours, percent escapes, key checks).
#pragma once

#include <optional>

namespace engine {

// The value of '0'-'9', 'a'-'f' or 'A'-'F'; nothing for any other character.
constexpr std::optional<int> hex_digit_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return std::nullopt;
}

}  // namespace engine
