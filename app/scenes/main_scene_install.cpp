// The install screens of the main scene: the gate s14, the progress screen s11 (MainMenu's
// progress images, plus LoadFile's percentage, install button and rating dialog) and the direct
// install screen s12. The install buttons copy the current add-on and hand it to the game.
#include <string>

#include "app/engagement/rating.hpp"
#include "app/install/down.hpp"
#include "app/install/load_file.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/shell/main_menu.hpp"

namespace app {
namespace {

constexpr engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kPanelColor = engine::Color::rgb(0xF2, 0xF2, 0xF2);
constexpr engine::Color kStarColor = engine::Color::rgb(0x9E, 0x9E, 0x9E);
constexpr engine::Color kLitStarColor = engine::Color::rgb(0xFF, 0xC1, 0x07);

struct RatingDialog {
  engine::ScreenObject& grey;
  engine::ScreenObject& rat;
};

// The rating dialog the progress shows when it ends: a grey backdrop over the screen and the
// panel with five stars, a close button and a store button (four or five stars), both hidden.
RatingDialog add_rating_dialog(MainSceneLayout& layout, engine::ScreenObject& screen) {
  auto& grey = screen.add_child("grey");
  grey.set_size(kCanvasSize);
  grey.add_image().set_color(kBackdropColor);
  grey.set_active(false);

  auto& rat = screen.add_child("Rat");
  rat.set_size({900.0f, 700.0f});
  rat.add_image().set_color(kPanelColor);
  rat.set_active(false);
  auto& question = rat.add_child("RatTitle");
  question.set_local_position({0.0f, 220.0f, 0.0f});
  question.set_size({800.0f, 120.0f});
  question.add_text("Rate the app").font_size = 60.0f;

  auto& stars = rat.add_component<Stars>();
  auto& closer = rat.add_component<CloseRat>();
  closer.rat = rat.image();
  closer.grey = grey.image();
  engine::Button** taps[] = {&stars.button1, &stars.button2, &stars.button3, &stars.button4,
                             &stars.button5};
  engine::Button** lit[] = {&stars.button11, &stars.button22, &stars.button33, &stars.button44,
                            &stars.button55};
  const char* const handlers[] = {"Stars.Close1", "Stars.Close2", "Stars.Close3", "Stars.Market1",
                                  "Stars.Market2"};
  for (int n = 1; n <= 5; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    auto& star = rat.add_child("rateStar" + std::to_string(n));
    star.set_local_position({-320.0f + 160.0f * static_cast<float>(i), 40.0f, 0.0f});
    star.set_size({140.0f, 140.0f});
    star.add_image().set_color(kStarColor);
    star.add_button().add_binding(layout.binding(handlers[i], stars));
    *taps[i] = star.button();
    // The filled star lies over the empty one; Stars hides every filled star on creation.
    auto& filled = star.add_child("rateStarLit" + std::to_string(n));
    filled.set_size({140.0f, 140.0f});
    filled.add_image().set_color(kLitStarColor);
    // It takes the taps over its star, so it answers them the same way.
    filled.add_button().add_binding(layout.binding(handlers[i], stars));
    *lit[i] = filled.button();
  }
  auto& close =
      add_labelled_button(rat, "rateClose", "Close", {0.0f, -220.0f, 0.0f}, kSmallButtonSize);
  close.button()->add_binding(layout.binding("CloseRat.CloseRate", closer));
  stars.close = close.button();
  auto& market =
      add_labelled_button(rat, "rateMarket", "Rate", {0.0f, -220.0f, 0.0f}, kSmallButtonSize);
  market.button()->add_binding(layout.binding("CloseRat.Open", closer));
  stars.market = market.button();
  return {grey, rat};
}

}  // namespace

void add_install_screens(MainSceneLayout& layout) {
  auto& progress = layout.screen(11);
  auto& direct = layout.screen(12);
  auto& gate = layout.screen(14);
  auto& detail = layout.screen(9);

  // s11: MainMenu fills its two images; LoadFile counts the percentage over the same bar and,
  // at the end, labels the install button and shows the rating dialog. LoadFile sits on the
  // screen itself, so leaving the screen stops its run.
  add_title(progress, "Installing");
  auto& percent = progress.add_child("loadingText");
  percent.set_local_position({0.0f, -120.0f, 0.0f});
  percent.set_size({400.0f, 90.0f});
  percent.add_text().set_color(engine::Color::white());
  auto& install =
      add_labelled_button(progress, "btnInstallAddOn", "Install", {0.0f, -500.0f, 0.0f});
  install.button()->add_binding(layout.binding("down.OpenFile1", install.add_component<down>()));
  add_nav_button(layout, progress, "btnBackS11", "Back", {0.0f, kBackButtonY, 0.0f}, detail);
  const RatingDialog dialog = add_rating_dialog(layout, progress);

  auto& load_file = progress.add_component<LoadFile>();
  load_file.loadingImage = layout.loadingImage->image();
  load_file.loadingText = percent.text();
  load_file.btnText = install.children().front()->text();
  load_file.btnInstall = install.button();
  load_file.Rat = dialog.rat.image();
  load_file.grey = dialog.grey.image();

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
