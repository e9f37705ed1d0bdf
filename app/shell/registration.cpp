// The shell's operations and process-wide state: MainMenu's navigation, consent, advertising
// and flags, the back-key handler, the scene loaders and the splash counters.
#include "app/registration.hpp"
#include "app/catalogue/app_config.hpp"
#include "app/shell/back_android1.hpp"
#include "app/shell/inert_components.hpp"
#include "app/shell/load_notad.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/splash.hpp"

namespace app {

// Binds text names to the shell's member functions and to its process-wide variables. Operations
// are added as member function pointers, while each state entry pairs the address of a variable
// with a value. The two halves meet in MainMenu's flags, which its navigation operations read and
// write. The scenes hook adds nothing.
void register_shell_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_shell_operations(engine::OperationRegistry& ops) {
  ops.add("MainMenu.NotAd", &MainMenu::NotAd);
  ops.add("MainMenu.LoadScene", &MainMenu::LoadScene);
  ops.add("MainMenu.LoadingFile", &MainMenu::LoadingFile);
  // The fill that loadFile starts clears LoadA when it ends, so the next LoadingFile opens s12;
  // while LoadA is true, LoadingFile goes to s14 instead.
  ops.add("MainMenu.loadFile", &MainMenu::loadFile);
  ops.add("MainMenu.showInterstitial", &MainMenu::showInterstitial);
  ops.add("MainMenu.requestConsentInfoUpdate", &MainMenu::requestConsentInfoUpdate);
  ops.add("MainMenu.loadConsentForm", &MainMenu::loadConsentForm);
  ops.add("MainMenu.showFormAsDialog", &MainMenu::showFormAsDialog);
  ops.add("MainMenu.showFormAsActivity", &MainMenu::showFormAsActivity);
  // Despite the getter-like names from here to setCustomVendor, the answers go to the log and
  // nothing is returned. setCustomVendor also hands the manager a vendor before it logs what was
  // stored.
  ops.add("MainMenu.shouldShowForm", &MainMenu::shouldShowForm);
  ops.add("MainMenu.getConsentZone", &MainMenu::getConsentZone);
  ops.add("MainMenu.getConsentStatus", &MainMenu::getConsentStatus);
  ops.add("MainMenu.isLoadedConsentForm", &MainMenu::isLoadedConsentForm);
  ops.add("MainMenu.printIABString", &MainMenu::printIABString);
  ops.add("MainMenu.printCurrentConsent", &MainMenu::printCurrentConsent);
  ops.add("MainMenu.setCustomVendor", &MainMenu::setCustomVendor);
  ops.add("MainMenu.showRewardedVideo", &MainMenu::showRewardedVideo);
  ops.add("MainMenu.initialize", &MainMenu::initialize);
  ops.add("MainMenu.showBanner", &MainMenu::showBanner);
  ops.add("MainMenu.hideBanner", &MainMenu::hideBanner);
  ops.add("MainMenu.showBannerView", &MainMenu::showBannerView);
  ops.add("MainMenu.hideBannerView", &MainMenu::hideBannerView);
  ops.add("MainMenu.showBannerLeft", &MainMenu::showBannerLeft);
  ops.add("MainMenu.showBannerRight", &MainMenu::showBannerRight);
  ops.add("MainMenu.BackSkin", &MainMenu::BackSkin);
  ops.add("MainMenu.isSkinFalse", &MainMenu::isSkinFalse);
  ops.add("MainMenu.Toast", &MainMenu::Toast);
  ops.add("MainMenu.writeExternalStorageResponse", &MainMenu::writeExternalStorageResponse);
  ops.add("MainMenu.accessCoarseLocationResponse", &MainMenu::accessCoarseLocationResponse);
  ops.add("backAndroid1.NotAd", &backAndroid1::NotAd);
  ops.add("load_notad.LoadScene", &load_notad::LoadScene);
  ops.add("load_notad.Exit", &load_notad::Exit);
  ops.add("load_scene.LoadScene", &load_scene::LoadScene);
}

void register_shell_state(engine::ProcessState& state) {
  // Registration runs in main(), after AppConfig's texts exist; a static initialiser could not
  // copy the key safely.
  state.add("MainMenu.appKey", &MainMenu::appKey, AppConfig::ironsourse);
  // With false, the first LoadScene switches at once and sets the flag, and the second asks for an
  // interstitial and clears it. SaveSkin's direct saves take turns on the same flag.
  state.add("MainMenu.ads", &MainMenu::ads, false);
  state.add("MainMenu.interIsShow", &MainMenu::interIsShow, false);
  state.add("MainMenu.isDown", &MainMenu::isDown, false);
  // MainMenu::on_create sets this to true, so false holds only until a menu is created.
  state.add("MainMenu.LoadA", &MainMenu::LoadA, false);
  state.add("MainMenu.advertising_set_up", &MainMenu::advertising_set_up, false);
  state.add("Splash.SceneNumber", &Splash::SceneNumber, 0);
  // Must be 1: Splash1 redirects only at that value and then moves to 2, so 0 would leave its
  // scene without a redirect.
  state.add("Splash1.SceneNumber1", &Splash1::SceneNumber1, 1);
  state.add("sp.SceneNumber", &sp::SceneNumber, 0);
  state.add("sp.StartApp", &sp::StartApp, false);
}

}  // namespace app
