// The "In Minecraft ✓" marks: each time its screen is shown, a mark is shown when the game
// already holds every pack of its add-on at the packaged version (the platform's view of the
// game), and hidden otherwise, or when the platform cannot tell. Installing works as before.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

class InMinecraft : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "InMinecraft";
  std::string_view class_name() const override { return kClassName; }

  // The marks of add-ons 1 .. 4 (a list's ticks); an empty slot is skipped.
  std::array<engine::ScreenObject*, 4> marks{};
  // The mark of the current add-on (SelectMod.MOD), hidden when none is chosen.
  engine::ScreenObject* current = nullptr;
  // Or the mark of a fixed add-on (1 .. 4) instead of the current one.
  int add_on = 0;

  void on_shown() override;
};

// Whether the game holds add-on n (1 .. 4) at its packaged version; false when it cannot tell.
bool game_holds_add_on(int n);

}  // namespace app
