// The install screens of the main scene: the gate s14, the progress screen s11 (MainMenu's
// progress images, plus LoadFile's percentage and install button; LoadFile opens the scene's
// rating dialog at the end) and the direct install screen s12. The install buttons copy the
// current add-on and hand it to the game.
#include "app/install/down.hpp"
#include "app/install/load_file.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/shell/main_menu.hpp"

namespace app {

void add_install_screens(MainSceneLayout& layout) {
  auto& progress = layout.screen(11);
  auto& direct = layout.screen(12);
  auto& gate = layout.screen(14);
  auto& detail = layout.screen(9);

  // s11: MainMenu fills its two images; LoadFile counts the percentage over the same bar and,
  // at the end, labels the install button and shows the rating dialog (the engagement controls
  // built it over every screen). LoadFile sits on the screen itself, so leaving the screen stops
  // its run.
  add_title(progress, "Installing");
  auto& percent = progress.add_child("loadingText");
  percent.set_local_position({0.0f, -120.0f, 0.0f});
  percent.set_size({400.0f, 90.0f});
  percent.add_text().set_color(engine::Color::white());
  auto& install =
      add_labelled_button(progress, "btnInstallAddOn", "Install", {0.0f, -500.0f, 0.0f});
  install.button()->add_binding(layout.binding("down.OpenFile1", install.add_component<down>()));
  add_nav_button(layout, progress, "btnBackS11", "Back", {0.0f, kBackButtonY, 0.0f}, detail);

  auto& load_file = progress.add_component<LoadFile>();
  load_file.loadingImage = layout.loadingImage->image();
  load_file.loadingText = percent.text();
  load_file.btnText = install.children().front()->text();
  load_file.btnInstall = install.button();
  if (layout.rating_panel && layout.rating_backdrop) {
    load_file.Rat = layout.rating_panel->image();
    load_file.grey = layout.rating_backdrop->image();
  }

  // s12: the gate is paid; the install button copies and hands over at once.
  add_title(direct, "Install");
  auto& install_now =
      add_labelled_button(direct, "btnInstallS12", "Install", {0.0f, -200.0f, 0.0f});
  install_now.button()->add_binding(
      layout.binding("down.OpenFile1", install_now.add_component<down>()));
  add_nav_button(layout, direct, "btnBackS12", "Back", {0.0f, kBackButtonY, 0.0f}, detail);

  // s14, the gate: installing now runs both progress sequences and shows them. Once LoadFile
  // has completed in this run, its entry point loads scene 11 instead.
  add_title(gate, "Get the add-on");
  auto& now = add_labelled_button(gate, "btnInstallNow", "Install now", {0.0f, -200.0f, 0.0f});
  now.button()->add_binding(layout.binding("MainMenu.loadFile", layout.main_menu));
  now.button()->add_binding(layout.binding("MainMenu.NotAd", layout.main_menu, &progress));
  // After the switch, so that LoadFile's screen is shown when its run starts.
  now.button()->add_binding(layout.binding("LoadFile.LoadingFile", load_file));
  add_nav_button(layout, gate, "btnBackS14", "Back", {0.0f, kBackButtonY, 0.0f}, detail);
}

}  // namespace app
