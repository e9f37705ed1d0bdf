// The install progress sequence and its end actions.
#include "app/install/load_file.hpp"

#include <cmath>

#include "app/catalogue/language.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

// Runs a timed progress fill and then unlocks the next step. LoadingFile starts load or, once the
// class's completion flag is set, requests its scene. The sequence paints, advances and waits
// until the value reaches its limit, then shows the end controls and sets the flag. That flag is
// static, so it outlives the component and its scene.
std::string percent_text(float progress) {
  const float percent = progress * 100.0f;  // single precision, as the progress itself
  return std::to_string(std::lround(percent)) + "%";
}

const std::string& install_label() {
  static const LocalisedTexts kLabel{"Install", "Установить", "Instalar", "Instale", "تثبيت"};
  return pick_by_language(kLabel);
}

void InstallProgress::LoadingFile() {
  if (*variant_.completed) {
    engine().request_scene_load(variant_.scene);
    return;
  }
  start(load());
}

engine::Sequence InstallProgress::load() {
  ProgressValue i;
  co_await engine::wait_seconds(ProgressValue::kWaitSeconds);
  while (true) {
    if (loadingImage) {
      loadingImage->set_fill_amount(i.value());
    }
    if (loadingText) {
      loadingText->set_text(percent_text(i.value()));
    }
    // Advancing before the test leaves no wait after the last paint: 1% appears after 0.05 s, 100%
    // after 100 waits, about 5 s, and the end actions follow at once.
    i.advance();
    if (!i.running()) {
      break;
    }
    co_await engine::wait_seconds(ProgressValue::kWaitSeconds);
  }
  if (variant_.shows_rating) {
    if (Rat) {
      Rat->object().set_active(true);
    }
    if (grey) {
      grey->object().set_active(true);
    }
  }
  if (btnText) {
    btnText->set_text(install_label());
  }
  *variant_.completed = true;
}

engine::Sequence LoadFileMC_1::load() {
  ProgressValue i;
  co_await engine::wait_seconds(ProgressValue::kWaitSeconds);
  while (true) {
    if (loadingImage) {
      loadingImage->set_fill_amount(i.value());
    }
    i.advance();
    if (!i.running()) {
      break;
    }
    co_await engine::wait_seconds(ProgressValue::kWaitSeconds);
  }
  if (btnText) {
    btnText->set_text("INSTALL");
  }
  A = true;
}

}  // namespace app
