// SaveSkin: copies a packaged skin image into the gallery album and shows the saved notice; its
// static flags are the skin gate a finished rewarded video pays out through.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"

namespace app {

class SaveSkin : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SaveSkin";
  std::string_view class_name() const override { return kClassName; }

  // Skin N was chosen in the skin list and its rewarded save has not happened yet.
  static inline bool isSkin1 = false;
  static inline bool isSkin2 = false;
  static inline bool isSkin3 = false;
  static inline bool isSkin4 = false;
  static inline bool isSkin5 = false;
};

}  // namespace app
