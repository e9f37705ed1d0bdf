// MainMenu: the main scene's controller. It owns the fourteen screens s1..s14 and switches
// between them, runs the interstitial alternation and the install gate, and starts up the scene.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"
#include "engine/core/screen_object.hpp"
#include "platform/consent.hpp"

namespace app {

class SaveSkin;

class MainMenu : public engine::Component, public platform::ConsentInfoUpdateListener {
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

  // Process-wide state, shared with every MainMenu (SaveSkin keeps a bare one). Registered in
  // the process state with their class-initialisation values; appKey's is the advertising key.
  static inline std::string appKey;
  static inline bool ads = false;          // the next gated action asks for an interstitial
  static inline bool interIsShow = false;  // the interstitial gate is open
  static inline bool isDown = false;       // a rewarded video is owed before the install runs
  static inline bool LoadA = false;        // the next install request lands on the gate s14

  // Creation set-up: consent request, flags, our own SaveSkin.
  void on_create() override;
  // The scene is going: nothing the SDKs still owe us may arrive after this.
  void on_destroy() override;

  // Navigation, bound to controls.
  void NotAd(engine::ScreenObject* scene);
  void LoadScene(engine::ScreenObject* scene);
  void LoadingFile();
  void loadFile();
  // Works on shared state and the advertising SDK only, so a bare MainMenu can call it.
  void showInterstitial();

  // Consent.
  void requestConsentInfoUpdate();
  void onConsentInfoUpdated(const platform::Consent& consent) override;
  void onFailedToUpdateConsentInfo(const platform::ConsentManagerError& error) override;

  // s1..s14 in order; entries are null until the scene sets them.
  std::array<engine::ScreenObject*, 14> screens() const;

 private:
  engine::Sequence loadScene(engine::ScreenObject* sc);
  engine::Sequence load();
  void hide_screens();
};

}  // namespace app
