// A fixture for tests on the main scene: the app fixture with the advertising and consent
// doubles installed, helpers to read which of s1 .. s14 are shown, and the scene torn down
// before the doubles it may still call.
//
//   class LoadSceneTest : public testing_support::MainSceneFixture {};
//   TEST_F(LoadSceneTest, ...) { start_main_scene(); call("MainMenu.LoadScene", "s3"); ... }
#pragma once

#include <string>
#include <vector>

#include "app/scenes/main_scene.hpp"
#include "app/shell/main_menu.hpp"
#include "platform/advertising.hpp"
#include "tests/support/app_fixture.hpp"
#include "tests/support/fake_ads.hpp"
#include "tests/support/fake_consent.hpp"

namespace testing_support {

// Opens the interstitial gate when the advert closes, as the controller's own handler does.
class InterstitialGateOpener : public platform::InterstitialListener {
 public:
  void onInterstitialLoaded(bool) override {}
  void onInterstitialFailedToLoad() override {}
  void onInterstitialShowFailed() override {}
  void onInterstitialShown() override {}
  void onInterstitialClosed() override { app::MainMenu::interIsShow = true; }
  void onInterstitialClicked() override {}
  void onInterstitialExpired() override {}
};

class MainSceneFixture : public AppFixture {
 protected:
  MainSceneFixture() : ads_(*engine_), consent_(*engine_) {
    services().ads = &ads_;
    services().consent = &consent_;
  }
  ~MainSceneFixture() override { end_run(); }

  // Loads the main scene; its creation set-ups run before this returns.
  void start_main_scene() { load_scene(app::kMainSceneIndex); }

  app::MainMenu& main_menu() {
    auto* menu = scene().find_component<app::MainMenu>();
    EXPECT_NE(menu, nullptr) << "the main scene has no MainMenu";
    return *menu;
  }

  // The names of the screens s1 .. s14 that are shown now, in order.
  std::vector<std::string> shown_screens() {
    std::vector<std::string> shown;
    for (int n = 1; n <= 14; ++n) {
      const std::string name = "s" + std::to_string(n);
      if (object(name).shown()) {
        shown.push_back(name);
      }
    }
    return shown;
  }
  using Screens = std::vector<std::string>;

  // The person closes the interstitial on screen; the event arrives at step 5 of the next frame.
  // Where nothing listens to the SDK yet (the advertising set-up has not run), a stand-in
  // listener takes the event as the controller's handler would.
  void interstitial_closes() {
    if (!ads_.interstitial_listener) {
      ads_.set_interstitial_callbacks(&gate_opener_);
    }
    ads_.interstitial_closed();
  }

  InterstitialGateOpener gate_opener_;
  FakeAds ads_;
  FakeConsent consent_;
};

}  // namespace testing_support
