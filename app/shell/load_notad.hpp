// load_notad: replaces the whole scene by build index, or quits the app; both bound to controls.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"

namespace app {

class load_notad : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "load_notad";
  std::string_view class_name() const override { return kClassName; }

  // The load happens at the end of the frame; an index with no scene is logged and changes
  // nothing.
  void LoadScene(int level);
  void Exit();
};

}  // namespace app
