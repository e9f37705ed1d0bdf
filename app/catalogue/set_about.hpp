// The add-on detail screen's components: SetAbout1 shows the current add-on's picture and its
// first description paragraph in the device's language; SetAbout2 and SetAbout3 hold a text
// element for the second paragraphs and fill nothing.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"

namespace app {

class SetAbout1 : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SetAbout1";
  std::string_view class_name() const override { return kClassName; }

  // The scene sets these, in this order: the paragraph's text, then add-ons 1 .. 4's pictures.
  engine::Text* AboutMode = nullptr;
  engine::Image* a1 = nullptr;
  engine::Image* a2 = nullptr;
  engine::Image* a3 = nullptr;
  engine::Image* a4 = nullptr;

  // Each time the screen is shown. With SelectMod::MOD outside 1 .. 4 nothing changes.
  void on_shown() override;
};

class SetAbout2 : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SetAbout2";
  std::string_view class_name() const override { return kClassName; }

  engine::Text* AboutMode = nullptr;
};

class SetAbout3 : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SetAbout3";
  std::string_view class_name() const override { return kClassName; }

  engine::Text* AboutMode = nullptr;
};

}  // namespace app
