// The shell's operations and process-wide state: MainMenu's navigation and flags, the back-key
// handler and the scene loaders.
#include "app/registration.hpp"
#include "app/catalogue/app_config.hpp"
#include "app/shell/back_android1.hpp"
#include "app/shell/inert_components.hpp"
#include "app/shell/load_notad.hpp"
#include "app/shell/main_menu.hpp"

namespace app {

void register_shell_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_shell_operations(engine::OperationRegistry& ops) {
  ops.add("MainMenu.NotAd", &MainMenu::NotAd);
  ops.add("MainMenu.LoadScene", &MainMenu::LoadScene);
  ops.add("MainMenu.LoadingFile", &MainMenu::LoadingFile);
  ops.add("MainMenu.loadFile", &MainMenu::loadFile);
  ops.add("MainMenu.showInterstitial", &MainMenu::showInterstitial);
  ops.add("MainMenu.requestConsentInfoUpdate", &MainMenu::requestConsentInfoUpdate);
  ops.add("backAndroid1.NotAd", &backAndroid1::NotAd);
  ops.add("load_notad.LoadScene", &load_notad::LoadScene);
  ops.add("load_notad.Exit", &load_notad::Exit);
  ops.add("load_scene.LoadScene", &load_scene::LoadScene);
}

void register_shell_state(engine::ProcessState& state) {
  // Registration runs in main(), after AppConfig's texts exist; a static initialiser could not
  // copy the key safely.
  state.add("MainMenu.appKey", &MainMenu::appKey, AppConfig::ironsourse);
  state.add("MainMenu.ads", &MainMenu::ads, false);
  state.add("MainMenu.interIsShow", &MainMenu::interIsShow, false);
  state.add("MainMenu.isDown", &MainMenu::isDown, false);
  state.add("MainMenu.LoadA", &MainMenu::LoadA, false);
}

}  // namespace app
