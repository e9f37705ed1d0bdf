// The current selection: which add-on (1..4) and which skin (1..5) the user chose last. Buttons
// on the list screens call its handlers; every other screen reads the two statics.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"

namespace app {

class SelectMod : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "SelectMod";
  std::string_view class_name() const override { return kClassName; }

  // 0 until the first SelectMod is created (which sets 1); only mod1..mod4 change it after.
  static inline int MOD = 0;
  // 0 until a skin handler runs; then the last skin chosen.
  static inline int SKIN = 0;

  void on_create() override;

  void mod1();
  void mod2();
  void mod3();
  void mod4();
  void skin1();
  void skin2();
  void skin3();
  void skin4();
  void skin5();
};

}  // namespace app
