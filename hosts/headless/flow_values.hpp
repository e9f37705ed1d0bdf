// Reading the values of flow arguments, shared by every command group: numbers written in full
// (no trailing text, finite, in the command's range), as the flow language wants them. A
// command's prepare step reads them once, when the flow is read, and its step keeps the values.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/result.hpp"
#include "hosts/core/numbers.hpp"

namespace headless {

// The largest magnitude a float argument may have (expect fill, expect y, drag).
inline constexpr double kFloatLimit = 1e30;

inline engine::Result<double> number_in(const std::string& text, double low, double high) {
  return hosts::read_number(text, low, high);
}

inline engine::Result<int> int_in(const std::string& text, int low = INT_MIN, int high = INT_MAX) {
  return static_cast<int>(TRY(hosts::read_whole(text, low, high)));
}

// The error of a value read for the argument named `what` ("DX: ..."), for a prepare step.
inline engine::Error error_of(const std::string& what, const engine::Error& error) {
  return engine::make_error(what + ": " + error.message);
}

}  // namespace headless
