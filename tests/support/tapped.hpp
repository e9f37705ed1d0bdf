// The names of the objects a frame's input taps, in order: what a test of the hosts' input
// compares.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/screen_object.hpp"

namespace testing_support {

inline std::vector<std::string> tapped(const engine::FrameInput& input) {
  std::vector<std::string> out;
  for (const auto& e : input.events) {
    if (const auto* tap = std::get_if<engine::TapEvent>(&e)) {
      out.push_back(tap->object->name());
    }
  }
  return out;
}

}  // namespace testing_support
