// Select1024: an add-on screen shows, among four large pictures, the one of the add-on chosen
// last; it reads the selection each time its screen is shown.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"

namespace app {

class Select1024 : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "Select1024";
  std::string_view class_name() const override { return kClassName; }

  // The scene sets these: the pictures of add-ons 1 .. 4, in that order.
  engine::Image* a1024 = nullptr;
  engine::Image* b1024 = nullptr;
  engine::Image* c1024 = nullptr;
  engine::Image* d1024 = nullptr;

  // Hides all four, then shows the one of SelectMod::MOD (none outside 1 .. 4).
  void on_shown() override;
};

}  // namespace app
