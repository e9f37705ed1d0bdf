// MainMenu's creation set-up and its two start-up sequences. The consent request goes out first,
// then the flags are reset and the controller's own SaveSkin is made; the consent flow later
// starts Splash1 (after the consent form) or Splash2 (no form), which animate the loading text
// on s1, fetch the first adverts and end on s2 with the banner.
#include <string>
#include <utility>
#include <vector>

#include "app/shell/main_menu.hpp"
#include "app/skins/save_skin.hpp"
#include "engine/core/log.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

constexpr double kLoadingStepSeconds = 0.5;

}  // namespace

MainMenu::MainMenu() = default;
MainMenu::~MainMenu() = default;

void MainMenu::on_create() {
  consentManager = platform::services().consent;
  requestConsentInfoUpdate();
  ads = false;
  interIsShow = false;
  isDown = false;
  saveskin = std::make_unique<SaveSkin>();
  LoadA = true;
  // NOTE: the SDK outlives the scene. When the main scene is entered again, adverts cached
  // earlier can be shown before this controller's own set-up runs (after the consent answer, or
  // never): without a listener an interstitial's close would never open the waiting gated
  // switch and a finished rewarded video would pay nothing. So the new controller takes the
  // listeners over now; its set-up later registers them again, in its usual order.
  if (advertising_set_up) {
    if (platform::AdvertisingSdk* ads_sdk = platform::services().ads) {
      listen_to_ads(*ads_sdk);
    }
  }
}

void MainMenu::begin_start_up(engine::Sequence sequence) {
  start_up_ = StartUp::Begun;
  start(std::move(sequence));
}

void MainMenu::on_destroy() {
  if (consentManager) {
    consentManager->cancel_consent_info_update(this);
  }
  // The form may still owe us events; it drops them when it goes.
  consentForm.reset();
  if (platform::AdvertisingSdk* ads_sdk = platform::services().ads) {
    ads_sdk->destroy(platform::kAdBanner);
    // Events still on their way must not reach a destroyed controller.
    if (listening_to_ads_) {
      ads_sdk->set_banner_callbacks(nullptr);
      ads_sdk->set_interstitial_callbacks(nullptr);
      ads_sdk->set_rewarded_video_callbacks(nullptr);
    }
  }
  listening_to_ads_ = false;
}

engine::Sequence MainMenu::Splash2() {
  return loading_phases({
      {3,
       [this] {
         engine::log::info("InterstitialCache");
         cache_first_adverts();
       }},
      {6, [this] { start2scene(); }},
  });
}

engine::Sequence MainMenu::Splash1() {
  return loading_phases({
      {3, [this] { initialize(); }},
      {3, [this] { cache_first_adverts(); }},
      {4, [this] { start2scene(); }},
  });
}

engine::Sequence MainMenu::loading_phases(std::vector<LoadingPhase> phases) {
  auto show = [this](const char* text) {
    if (LoadingText) {
      LoadingText->set_text(text);
    }
  };
  int passes = 0;
  co_await engine::wait_seconds(kLoadingStepSeconds);
  for (std::size_t phase = 0; phase < phases.size(); ++phase) {
    for (;;) {
      show("Loading.  ");
      co_await engine::wait_seconds(kLoadingStepSeconds);
      show("Loading.. ");
      co_await engine::wait_seconds(kLoadingStepSeconds);
      show("Loading...");
      ++passes;
      if (passes >= phases[phase].passes) {
        break;
      }
      co_await engine::wait_seconds(kLoadingStepSeconds);
    }
    phases[phase].action();
    passes = 0;
    if (phase + 1 < phases.size()) {
      co_await engine::wait_seconds(kLoadingStepSeconds);
    }
  }
}

void MainMenu::start2scene() {
  if (backAds) {
    backAds->set_active(true);
  }
  showBanner();
  // NOTE: the back key (or an advert's reward) may have left s1 before start-up ended. Then the
  // person is on a screen of their own choosing, and showing s2 over it would leave two screens
  // up at once: the screens stay as they are.
  if (!s1 || !s1->active_self()) {
    return;
  }
  s1->set_active(false);
  if (s2) {
    s2->set_active(true);
  }
}

}  // namespace app
