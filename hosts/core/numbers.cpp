// Strict number reading for options and flow arguments.
#include "hosts/core/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace hosts {
namespace {

std::string shown(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

}  // namespace

engine::Result<double> read_number(std::string_view word, double low, double high) {
  double value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, ec] = std::from_chars(word.data(), end, value);
  // from_chars reads "nan" and "inf" too; out of double's range it reports an error.
  if (word.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < low ||
      value > high) {
    return engine::make_error("\"" + std::string(word) + "\" is not a number from " + shown(low) +
                              " to " + shown(high));
  }
  return value;
}

engine::Result<std::int64_t> read_whole(std::string_view word, std::int64_t low,
                                        std::int64_t high) {
  std::int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, ec] = std::from_chars(word.data(), end, value);
  if (word.empty() || ec != std::errc() || stop != end || value < low || value > high) {
    return engine::make_error("\"" + std::string(word) + "\" is not a whole number from " +
                              std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

}  // namespace hosts
