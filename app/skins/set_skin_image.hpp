// SetSkinImage: the skin preview shows, among five images, the one of the skin chosen last in the
// skin list; it reads the selection each time its screen is shown.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"

namespace app {

class SetSkinImage : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SetSkinImage";
  std::string_view class_name() const override { return kClassName; }

  // The scene sets these: the images of skins 1 .. 5, in that order.
  engine::Image* one = nullptr;
  engine::Image* one1 = nullptr;
  engine::Image* one2 = nullptr;
  engine::Image* one3 = nullptr;
  engine::Image* one4 = nullptr;

  // Hides all five, shows the one of SelectMod::SKIN (none for 0), then logs SelectMod::MOD.
  void on_shown() override;
};

}  // namespace app
