// The install screens of the main scene: the gate s14, the progress screen s11 (MainMenu's
// progress images, plus LoadFile's percentage and install button; LoadFile opens the scene's
// rating dialog at the end) and the direct install screen s12. Each shows the current add-on's
// name and cover. The install buttons copy the current add-on and hand it to the game.
#include <array>
#include <string>

#include "app/install/down.hpp"
#include "app/install/in_minecraft.hpp"
#include "app/install/load_file.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/shell/main_menu.hpp"
#include "app/skins/select1024.hpp"

namespace app {
namespace {

namespace texts = scene_texts;

// The current add-on's name and cover at the top of an install screen; `tag` keeps the names
// unique ("S11").
void add_add_on_header(engine::ScreenObject& screen, const std::string& tag, float cover_y,
                       float cover_size) {
  add_add_on_name(screen, "addOnName" + tag, {0.0f, 560.0f, 0.0f}, {1000.0f, 80.0f});
  auto& covers = screen.add_component<Select1024>();
  std::array<engine::Image**, 4> fields{&covers.a1024, &covers.b1024, &covers.c1024, &covers.d1024};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    auto& cover =
        add_panel(screen, "cover" + tag + "_" + n, {0.0f, cover_y, 0.0f}, {cover_size, cover_size},
                  engine::Color::white(), "addon" + n + "_1024.png");
    cover.set_active(false);
    *fields[i] = cover.image();
  }
  // Between the name and the cover, when the game already holds the current add-on.
  screen.add_component<InMinecraft>().current =
      &add_in_minecraft_badge(screen, "inMinecraft" + tag, {0.0f, 495.0f, 0.0f}, {300.0f, 44.0f});
}

}  // namespace

void add_install_screens(MainSceneLayout& layout) {
  auto& progress = layout.screen(11);
  auto& direct = layout.screen(12);
  auto& gate = layout.screen(14);
  auto& detail = layout.screen(9);

  // s11: MainMenu fills its two images; LoadFile counts the percentage over the same bar and,
  // at the end, labels the install button and shows the rating dialog (the engagement controls
  // built it over every screen). LoadFile sits on the screen itself, so leaving the screen stops
  // its run.
  add_title(layout, progress, texts::local(texts::kInstallingTitle));
  add_add_on_header(progress, "S11", 310.0f, 320.0f);
  auto& percent =
      add_body_text(progress, "loadingText", "", {0.0f, -60.0f, 0.0f}, {400.0f, 90.0f}, 48.0f);
  percent.set_bold(true);
  auto& install = add_labelled_button(layout, progress, "btnInstallAddOn",
                                      texts::local(texts::kInstall), {0.0f, -470.0f, 0.0f});
  install.button()->add_binding(layout.binding("down.OpenFile1", install.add_component<down>()));
  add_back_button(layout, progress, "btnBackS11", detail);

  auto& load_file = progress.add_component<LoadFile>();
  load_file.loadingImage = layout.loadingImage->image();
  load_file.loadingText = &percent;
  load_file.btnText = install.children().front()->text();
  load_file.btnInstall = install.button();
  if (layout.rating_panel && layout.rating_backdrop) {
    load_file.Rat = layout.rating_panel->image();
    load_file.grey = layout.rating_backdrop->image();
  }

  // s12: the gate is paid; the install button copies and hands over at once.
  add_title(layout, direct, texts::local(texts::kReadyTitle));
  add_add_on_header(direct, "S12", 280.0f, 380.0f);
  add_body_text(direct, "s12Caption", texts::local(texts::kReadyCaption), {0.0f, -5.0f, 0.0f},
                {940.0f, 120.0f}, 38.0f, style::kCaptionText);
  auto& install_now = add_labelled_button(layout, direct, "btnInstallS12",
                                          texts::local(texts::kInstall), {0.0f, -230.0f, 0.0f});
  install_now.button()->add_binding(
      layout.binding("down.OpenFile1", install_now.add_component<down>()));
  add_back_button(layout, direct, "btnBackS12", detail);

  // s14, the gate: installing now runs both progress sequences and shows them. Once LoadFile
  // has completed in this run, its entry point loads scene 11 instead.
  add_title(layout, gate, texts::local(texts::kGateTitle));
  add_add_on_header(gate, "S14", 280.0f, 380.0f);
  add_body_text(gate, "s14Caption", texts::local(texts::kGateCaption), {0.0f, -5.0f, 0.0f},
                {940.0f, 120.0f}, 38.0f, style::kCaptionText);
  auto& now = add_labelled_button(layout, gate, "btnInstallNow", texts::local(texts::kInstallNow),
                                  {0.0f, -230.0f, 0.0f});
  now.button()->add_binding(layout.binding("MainMenu.loadFile", layout.main_menu));
  now.button()->add_binding(layout.binding("MainMenu.NotAd", layout.main_menu, &progress));
  // After the switch, so that LoadFile's screen is shown when its run starts.
  now.button()->add_binding(layout.binding("LoadFile.LoadingFile", load_file));
  add_back_button(layout, gate, "btnBackS14", detail);
}

}  // namespace app
