// SetSelectModName: the add-on list writes the four add-on names once, when it is first created,
// in English on every device; a name whose switch is off keeps the layout's text.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"

namespace app {

class SetSelectModName : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SetSelectModName";
  std::string_view class_name() const override { return kClassName; }

  // The scene sets these: add-ons 1 .. 4's name labels.
  engine::Text* Name1 = nullptr;
  engine::Text* Name2 = nullptr;
  engine::Text* Name3 = nullptr;
  engine::Text* Name4 = nullptr;

  void on_create() override;
};

}  // namespace app
