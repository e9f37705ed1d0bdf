// Numbers read from a command line or a flow, strictly: the whole word is one decimal number
// (no sign but '-', no spaces, no trailing text), finite, and inside the range the caller
// allows. "nan", "inf", "1e999", "12abc", "0x10" and "" are all refused, so a bad value can
// never reach a computation that overflows or never ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace hosts {

// A decimal number from `low` to `high`. The error reads "\"WORD\" is not a number from LOW to
// HIGH"; the caller puts the option's or command's name in front.
engine::Result<double> read_number(std::string_view word, double low, double high);

// A whole number from `low` to `high`; the error reads "\"WORD\" is not a whole number from
// LOW to HIGH".
engine::Result<std::int64_t> read_whole(std::string_view word, std::int64_t low, std::int64_t high);

}  // namespace hosts
