// Strict number reading for options and flow arguments.
#include "hosts/core/numbers.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hosts {
namespace {

std::string shown(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

// The whole word as a finite double, as from_chars reads it (no sign but '-', no blanks, no
// hexadecimal); false otherwise. A standard library without floating-point from_chars (libc++
// before 14, the browser build's) reads it with strtod after the same checks.
bool read_double(std::string_view word, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const char* end = word.data() + word.size();
  const auto [stop, ec] = std::from_chars(word.data(), end, value);
  // from_chars reads "nan" and "inf" too; out of double's range it reports an error.
  return !word.empty() && ec == std::errc() && stop == end && std::isfinite(value);
#else
  const std::string_view digits = word.starts_with('-') ? word.substr(1) : word;
  if (digits.empty() ||
      !(std::isdigit(static_cast<unsigned char>(digits.front())) != 0 || digits.front() == '.') ||
      digits.find_first_of("xX") != std::string_view::npos) {
    return false;
  }
  const std::string text(word);
  char* stop = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &stop);
  return errno == 0 && stop == text.c_str() + text.size() && std::isfinite(value);
#endif
}

}  // namespace

engine::Result<double> read_number(std::string_view word, double low, double high) {
  double value = 0;
  if (!read_double(word, value) || value < low || value > high) {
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
