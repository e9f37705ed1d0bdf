// The reward amount's text: shortest round-trip digits, fixed notation for exponents -4..14,
// scientific notation with a signed two-digit exponent outside them.
#include "app/shell/decimal_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DefaultDecimalText, prints_a_double_as_the_reward_line_has_always_shown_it) {
  struct Row {
    double value;
    const char* text;
  };
  const Row rows[] = {
      {10, "10"},
      {2.5, "2.5"},
      {0, "0"},
      {-0.0, "-0"},
      {-3, "-3"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123.456, "123.456"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {0.000025, "2.5E-05"},
      {100000000000000.0, "100000000000000"},
      {1e15, "1E+15"},
      {1.5e300, "1.5E+300"},
      {-2.5e-7, "-2.5E-07"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(app::default_decimal_text(row.value), row.text) << "for " << row.text;
  }
}

}  // namespace
