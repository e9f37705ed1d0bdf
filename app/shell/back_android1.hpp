// backAndroid1: the back key. On Android and in the Windows editor, the back key (Escape) shows
// this handler's own target screen and hides its own screens; it passes no gate and changes no
// flag. A scene may hold several, each naming its own target.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

class backAndroid1 : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "backAndroid1";
  std::string_view class_name() const override { return kClassName; }

  // Set by the scene: the screen to show on the back key, and the screens to hide.
  engine::ScreenObject* NumberScene = nullptr;
  engine::ScreenObject* s1 = nullptr;
  engine::ScreenObject* s2 = nullptr;
  engine::ScreenObject* s3 = nullptr;
  engine::ScreenObject* s4 = nullptr;
  engine::ScreenObject* s5 = nullptr;
  engine::ScreenObject* s6 = nullptr;
  engine::ScreenObject* s7 = nullptr;
  engine::ScreenObject* s8 = nullptr;
  engine::ScreenObject* s9 = nullptr;
  engine::ScreenObject* s10 = nullptr;
  engine::ScreenObject* s11 = nullptr;
  engine::ScreenObject* s12 = nullptr;
  engine::ScreenObject* s13 = nullptr;
  engine::ScreenObject* s14 = nullptr;

  void update() override;

  void NotAd(engine::ScreenObject* scene);

  // s1..s14 in order; entries are null until the scene sets them.
  std::array<engine::ScreenObject*, 14> screens() const;
};

}  // namespace app
