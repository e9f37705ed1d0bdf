// The install screens of the main scene: the gate s14, the direct install screen s12 and the
// progress screen s11 (whose progress images the skeleton already placed).
#include "app/scenes/main_scene.hpp"
#include "app/shell/main_menu.hpp"

namespace app {

void add_install_screens(MainSceneLayout& layout) {
  auto& progress = layout.screen(11);
  auto& direct = layout.screen(12);
  auto& gate = layout.screen(14);
  auto& detail = layout.screen(9);

  add_title(progress, "Installing");
  add_nav_button(layout, progress, "btnBackS11", "Back", {0.0f, kBackButtonY, 0.0f}, detail);

  add_title(direct, "Install");
  add_nav_button(layout, direct, "btnBackS12", "Back", {0.0f, kBackButtonY, 0.0f}, detail);

  // The gate: installing now runs the progress and shows it.
  add_title(gate, "Get the add-on");
  auto& now = add_labelled_button(gate, "btnInstallNow", "Install now", {0.0f, -200.0f, 0.0f});
  now.button()->add_binding(layout.binding("MainMenu.loadFile", layout.main_menu));
  now.button()->add_binding(layout.binding("MainMenu.NotAd", layout.main_menu, &progress));
  add_nav_button(layout, gate, "btnBackS14", "Back", {0.0f, kBackButtonY, 0.0f}, detail);
}

}  // namespace app
