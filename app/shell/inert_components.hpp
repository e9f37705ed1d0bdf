// Scene components that carry no behaviour: load_scene (its LoadScene does nothing), MyAppStart,
// ad and ShowInterstitialScript. Scenes hold them, so they exist and answer to their names.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

class load_scene : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "load_scene";
  std::string_view class_name() const override { return kClassName; }

  void LoadScene(int /*level*/) {}
};

class MyAppStart : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "MyAppStart";
  std::string_view class_name() const override { return kClassName; }
};

class ad : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "ad";
  std::string_view class_name() const override { return kClassName; }
};

// Five references a scene may set; nothing reads them.
class ShowInterstitialScript : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "ShowInterstitialScript";
  std::string_view class_name() const override { return kClassName; }

  engine::ScreenObject* InitText = nullptr;
  engine::ScreenObject* LoadButton = nullptr;
  engine::ScreenObject* LoadText = nullptr;
  engine::ScreenObject* ShowButton = nullptr;
  engine::ScreenObject* ShowText = nullptr;
};

}  // namespace app
