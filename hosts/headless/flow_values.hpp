// Reading the values of flow arguments, shared by every command group: numbers written in full
// (no trailing text, finite, in the command's range), as the flow language wants them. The
// checks give the error; the run steps read values the checks already accepted.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "hosts/core/numbers.hpp"

namespace headless {

// The largest magnitude a float argument may have (expect fill, expect y, drag).
inline constexpr double kFloatLimit = 1e30;

inline std::optional<double> number_in(const std::string& text, double low, double high) {
  auto value = hosts::read_number(text, low, high);
  return value ? std::optional<double>(value.value()) : std::nullopt;
}

inline std::optional<int> int_in(const std::string& text, int low = INT_MIN, int high = INT_MAX) {
  auto value = hosts::read_whole(text, low, high);
  return value ? std::optional<int>(static_cast<int>(value.value())) : std::nullopt;
}

// The check's error for a number, or nothing when it is one in range.
inline std::optional<std::string> need_number(const std::string& text, double low, double high) {
  auto value = hosts::read_number(text, low, high);
  return value ? std::nullopt : std::optional<std::string>(value.error().message);
}

inline std::optional<std::string> need_int(const std::string& text, int low = INT_MIN,
                                           int high = INT_MAX) {
  auto value = hosts::read_whole(text, low, high);
  return value ? std::nullopt : std::optional<std::string>(value.error().message);
}

}  // namespace headless
