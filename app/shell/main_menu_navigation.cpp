// MainMenu's screen switching: the plain and the gated switch, the interstitial fallback, and
// the install gate with its progress fill.
#include "app/shell/main_menu.hpp"

#include "engine/core/log.hpp"
#include "engine/core/sequence.hpp"
#include "platform/advertising.hpp"
#include "platform/services.hpp"

namespace app {

std::array<engine::ScreenObject*, 14> MainMenu::screens() const {
  return {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14};
}

void MainMenu::hide_screens() {
  for (engine::ScreenObject* screen : screens()) {
    if (screen) {
      screen->set_active(false);
    }
  }
}

void MainMenu::NotAd(engine::ScreenObject* scene) {
  if (!scene) {
    engine::log::error("MainMenu.NotAd: no target screen object; the screen stays as it is");
    return;
  }
  hide_screens();
  scene->set_active(true);
}

void MainMenu::LoadScene(engine::ScreenObject* scene) {
  if (!scene) {
    engine::log::error("MainMenu.LoadScene: no target screen object; the screen stays as it is");
    return;
  }
  interIsShow = false;
  if (ads) {
    start(loadScene(scene));
    showInterstitial();
    ads = false;
  } else {
    hide_screens();
    scene->set_active(true);
    ads = true;
  }
}

engine::Sequence MainMenu::loadScene(engine::ScreenObject* sc) {
  co_await engine::wait_until([] { return interIsShow; });
  hide_screens();
  sc->set_active(true);
  interIsShow = false;
  co_await engine::wait_seconds(0.1);
}

void MainMenu::showInterstitial() {
  // A host without an advertising SDK behaves as one with no interstitial to show, so
  // navigation never waits for an advert that cannot come.
  platform::AdvertisingSdk* sdk = platform::services().ads;
  if (sdk && sdk->can_show(platform::kAdInterstitial)) {
    sdk->show(platform::ShowStyle::Interstitial);
    return;
  }
  interIsShow = true;
  ads = true;
}

void MainMenu::LoadingFile() {
  if (LoadA) {
    isDown = true;
    NotAd(s14);
    return;
  }
  for (engine::ScreenObject* screen : {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11}) {
    if (screen) {
      screen->set_active(false);
    }
  }
  if (s12) {
    s12->set_active(true);
  }
  for (engine::ScreenObject* screen : {s13, s14}) {
    if (screen) {
      screen->set_active(false);
    }
  }
  LoadA = true;
}

void MainMenu::loadFile() {
  start(load());
  isDown = false;
}

engine::Sequence MainMenu::load() {
  btnInstall->object().set_active(false);
  // NOTE: single precision on purpose: accumulating 0.01f stops after exactly 100 fills, the
  // last one 0.9999993; a double would stop one step earlier.
  float progress = 0.01f;
  do {
    co_await engine::wait_seconds(0.05);
    loadingImage->set_fill_amount(progress);
    loadingImageText->set_fill_amount(progress);
    progress += 0.01f;
  } while (progress < 1.0f);
  LoadA = false;
}

}  // namespace app
