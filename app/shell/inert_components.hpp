// Scene components that carry no behaviour: load_scene (its LoadScene does nothing), MyAppStart
// and ad. Scenes hold them, so they exist and answer to their names.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"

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

}  // namespace app
