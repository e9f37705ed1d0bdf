// The reward amount's text: shortest round-trip digits from std::to_chars, laid out the way the
// log has always shown them.
#include "app/shell/decimal_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

// Fixed notation is used for decimal exponents strictly between these.
constexpr int kLowestFixedExponent = -4;
constexpr int kHighestFixedExponent = 14;

// "-d.ddde+XX" with the fewest digits that read back as `value`. A standard library without
// floating-point to_chars (libc++ before 14, the browser build's) gets them from printf, trying
// each precision in turn.
std::string shortest_scientific(double value) {
  char buffer[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
#else
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    if (std::strtod(buffer, nullptr) == value) {
      return buffer;
    }
  }
  std::snprintf(buffer, sizeof buffer, "%.16e", value);
  return buffer;
#endif
}

}  // namespace

std::string default_decimal_text(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }

  // "-d.ddde+XX": the shortest digits that read back as `value`, and their exponent.
  const std::string scientific = shortest_scientific(value);
  const std::string_view text(scientific);
  const bool negative = text.front() == '-';
  const std::size_t e_at = text.find('e');
  std::string digits;
  for (char c : text.substr(negative ? 1 : 0, e_at - (negative ? 1 : 0))) {
    if (c != '.') {
      digits.push_back(c);
    }
  }
  const int exponent = std::atoi(std::string(text.substr(e_at + 1)).c_str());

  std::string out = negative ? "-" : "";
  if (digits == "0") {
    return out + "0";
  }
  if (exponent < kLowestFixedExponent || exponent > kHighestFixedExponent) {
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
      out += '0';
    }
    out += std::to_string(magnitude);
    return out;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integer_digits) {
    out += digits;
    out.append(integer_digits - digits.size(), '0');
  } else {
    out += digits.substr(0, integer_digits);
    out += '.';
    out += digits.substr(integer_digits);
  }
  return out;
}

}  // namespace app
