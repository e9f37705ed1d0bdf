// Theme colours and the current add-on's presentation: SetGameName paints the build's theme
// colours once, SetScreen shows the current add-on's two preview pictures, SetSplashName writes
// its English name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"

namespace app {

class SetGameName : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SetGameName";
  std::string_view class_name() const override { return kClassName; }

  // The layout replaces the default slots with its own lists; an empty slot is skipped.
  engine::Image* Loading = nullptr;
  std::vector<engine::Image*> buttons = std::vector<engine::Image*>(18, nullptr);
  std::vector<engine::Text*> buttonsText = std::vector<engine::Text*>(18, nullptr);
  std::vector<engine::Text*> Title = std::vector<engine::Text*>(13, nullptr);
  std::vector<engine::ScreenObject*> Title1;  // each carries a text or an image

  // The three colour strings, as the build configures them; parsed when applied.
  struct Theme {
    std::string button;
    std::string title;
    std::string button_text;
  };
  static Theme configured_theme();
  Theme theme = configured_theme();

  void on_create() override;
};

class SetScreen : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SetScreen";
  std::string_view class_name() const override { return kClassName; }

  // one/two: add-on 1's pictures; one1/two1: add-on 2's; one2/two2: 3's; one3/two3: 4's.
  engine::Image* one = nullptr;
  engine::Image* one1 = nullptr;
  engine::Image* one2 = nullptr;
  engine::Image* one3 = nullptr;
  engine::Image* two = nullptr;
  engine::Image* two1 = nullptr;
  engine::Image* two2 = nullptr;
  engine::Image* two3 = nullptr;

  void on_shown() override;
};

class SetSplashName : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SetSplashName";
  std::string_view class_name() const override { return kClassName; }

  engine::Text* Name = nullptr;

  void on_shown() override;
};

}  // namespace app
