// The back-key handler: only the platforms with a back key (Android, and the Windows editor
// standing in for it) react to Escape.
#include "app/shell/back_android1.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "platform/device.hpp"
#include "platform/services.hpp"

namespace app {

std::array<engine::ScreenObject*, 14> backAndroid1::screens() const {
  return {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14};
}

void backAndroid1::update() {
  const platform::RuntimePlatform running = platform::device().running_platform();
  if (running != platform::RuntimePlatform::Android &&
      running != platform::RuntimePlatform::WindowsEditor) {
    return;
  }
  if (engine().input().key_down(engine::kKeyEscape)) {
    NotAd(NumberScene);
  }
}

void backAndroid1::NotAd(engine::ScreenObject* scene) {
  if (!scene) {
    engine::log::error("backAndroid1.NotAd: no target screen object; the screen stays as it is");
    return;
  }
  for (engine::ScreenObject* screen : screens()) {
    if (screen) {
      screen->set_active(false);
    }
  }
  scene->set_active(true);
}

}  // namespace app
