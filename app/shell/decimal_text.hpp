// A double as the advertising SDK's reward amount is printed in the log: the shortest text that
// reads back as the same value, in fixed notation for exponents from -4 to 14 and in scientific
// notation ("1E+15", "2.5E-06") outside them.
#pragma once

#include <string>

namespace app {

// 10 -> "10", 2.5 -> "2.5", 0.1 -> "0.1", 1e15 -> "1E+15", 1e-5 -> "1E-05", NaN -> "NaN",
// infinity -> "Infinity" / "-Infinity".
std::string default_decimal_text(double value);

}  // namespace app
