// MainMenu: the main scene's controller. It owns the fourteen screens s1..s14 and switches
// between them, runs the interstitial alternation and the install gate, starts up the scene
// behind the consent flow, and is the advertising SDK's listener. One file per concern:
// main_menu_navigation.cpp, main_menu_startup.cpp, main_menu_consent.cpp, main_menu_ads.cpp.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/core/sequence.hpp"
#include "platform/advertising.hpp"
#include "platform/consent.hpp"

namespace app {

class SaveSkin;

class MainMenu : public engine::Component,
                 public platform::ConsentInfoUpdateListener,
                 public platform::ConsentFormListener,
                 public platform::BannerListener,
                 public platform::InterstitialListener,
                 public platform::RewardedVideoListener {
 public:
  static constexpr std::string_view kClassName = "MainMenu";
  std::string_view class_name() const override { return kClassName; }

  MainMenu();
  ~MainMenu() override;

  // Instance data. References are set by the scene builder unless said otherwise.
  std::unique_ptr<platform::ConsentForm> consentForm;  // built by the consent flow
  platform::ConsentManager* consentManager = nullptr;  // taken at creation set-up
  bool RequesT = false;        // consent information arrived; the per-frame check acts on it
  bool ConFormLoaded = false;  // the consent form loaded; the per-frame check shows it
  std::optional<platform::Consent> currentConsent;  // the last consent reported
  std::unique_ptr<SaveSkin> saveskin;  // our own skin saver, attached to no screen object
  engine::Text* LoadingText = nullptr;
  engine::ScreenObject* backAds = nullptr;
  engine::Image* loadingImage = nullptr;
  engine::Image* loadingImageText = nullptr;
  engine::Button* btnInstall = nullptr;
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
  engine::Text* toast = nullptr;
  // Our own: the notice that a gated save failed, in the saved notice's place and style.
  engine::Text* failed_toast = nullptr;

  // Process-wide state, shared with every MainMenu (SaveSkin keeps a bare one). Registered in
  // the process state with their class-initialisation values; appKey's is the advertising key.
  static inline std::string appKey;
  static inline bool ads = false;          // the next gated action asks for an interstitial
  static inline bool interIsShow = false;  // the interstitial gate is open
  static inline bool isDown = false;       // a rewarded video is owed before the install runs
  static inline bool LoadA = false;        // the next install request lands on the gate s14
  // Our own: one of the advertising set-ups has run in this process. A MainMenu created later
  // (the main scene entered again) listens to the SDK from its creation on, so an advert cached
  // earlier and shown before its own set-up still reaches a listener.
  static inline bool advertising_set_up = false;

  // Creation set-up: consent request, flags, our own SaveSkin.
  void on_create() override;
  // Per-frame check: acts on the consent answer and on the loaded form, in that order.
  void update() override;
  // The scene is going: the banner is destroyed, and nothing the SDKs still owe us may arrive
  // after this.
  void on_destroy() override;

  // Navigation, bound to controls.
  void NotAd(engine::ScreenObject* scene);
  void LoadScene(engine::ScreenObject* scene);
  void LoadingFile();
  void loadFile();
  // Works on shared state and the advertising SDK only, so a bare MainMenu can call it.
  void showInterstitial();

  // Consent (main_menu_consent.cpp).
  void requestConsentInfoUpdate();
  void onConsentInfoUpdated(const platform::Consent& consent) override;
  void onFailedToUpdateConsentInfo(const platform::ConsentManagerError& error) override;
  void loadConsentForm();
  void showFormAsDialog();
  void showFormAsActivity();
  void onConsentFormLoaded() override;
  void onConsentFormError(const platform::ConsentManagerError& error) override;
  void onConsentFormOpened() override;
  void onConsentFormClosed(const platform::Consent& consent) override;
  // Diagnostics: log lines only, for controls.
  void shouldShowForm();
  void getConsentZone();
  void getConsentStatus();
  void isLoadedConsentForm();
  void printIABString();
  void printCurrentConsent();
  void setCustomVendor();

  // The test vendor setCustomVendor registers.
  static platform::Vendor custom_vendor();

  // Advertising (main_menu_ads.cpp).
  void showRewardedVideo();
  void initialize();
  void initWithConsent(bool isConsent);
  void showBanner();
  void hideBanner();
  void showBannerView();
  void hideBannerView();
  void showBannerLeft();
  void showBannerRight();
  void BackSkin();
  void isSkinFalse();
  void Toast();
  void writeExternalStorageResponse(int result);
  void accessCoarseLocationResponse(int result);

  void onBannerLoaded(int height, bool precache) override;
  void onBannerFailedToLoad() override;
  void onBannerShown() override;
  void onBannerClicked() override;
  void onBannerExpired() override;
  void onInterstitialLoaded(bool isPrecache) override;
  void onInterstitialFailedToLoad() override;
  void onInterstitialShowFailed() override;
  void onInterstitialShown() override;
  void onInterstitialClosed() override;
  void onInterstitialClicked() override;
  void onInterstitialExpired() override;
  void onRewardedVideoLoaded(bool isPrecache) override;
  void onRewardedVideoFailedToLoad() override;
  void onRewardedVideoShowFailed() override;
  void onRewardedVideoShown() override;
  void onRewardedVideoFinished(double amount, const std::string& name) override;
  void onRewardedVideoClosed(bool finished) override;
  void onRewardedVideoExpired() override;
  void onRewardedVideoClicked() override;

  // s1..s14 in order; entries are null until the scene sets them.
  std::array<engine::ScreenObject*, 14> screens() const;

 private:
  // What became of a gated save, for the notice that follows it: unknown until the save
  // reports, false also when the save was dropped without reporting.
  struct SaveOutcome {
    std::optional<bool> saved;
  };
  using SaveOutcomePtr = std::shared_ptr<SaveOutcome>;

  // One phase of a start-up sequence: passes of the loading text, then the phase's action.
  struct LoadingPhase {
    int passes = 0;
    std::function<void()> action;
  };

  engine::Sequence loadScene(engine::ScreenObject* sc);
  engine::Sequence load();
  void hide_screens();

  // Start-up (main_menu_startup.cpp).
  engine::Sequence Splash1();
  engine::Sequence Splash2();
  engine::Sequence loading_phases(std::vector<LoadingPhase> phases);
  void start2scene();

  // Advertising set-ups: the full one with a has-consent flag or a consent object, and the
  // reduced one used without consent. Each registers this controller as the three listeners.
  enum class Setup { Full, Reduced };
  void set_up_advertising(Setup setup, bool has_consent, const platform::Consent* consent);
  void cache_first_adverts();
  engine::Sequence cacheInter();
  engine::Sequence cacheReward();
  // The notice; with an outcome it shows only for a save that succeeded.
  engine::Sequence e(SaveOutcomePtr outcome);
  // Starts save N (1..5) of our own SaveSkin on this controller; its outcome feeds the notice.
  SaveOutcomePtr start_gated_save(int skin);

  void listen_to_ads(platform::AdvertisingSdk& ads_sdk);

  // Where this controller's start-up is: waiting for the consent information, waiting on the
  // consent form it asked for, or running (a start-up sequence has been started).
  enum class StartUp { AwaitingConsentInfo, AwaitingForm, Begun };
  StartUp start_up_ = StartUp::AwaitingConsentInfo;
  void begin_start_up(engine::Sequence sequence);

  bool listening_to_ads_ = false;  // the three listeners point at this controller
};

}  // namespace app
