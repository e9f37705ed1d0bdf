// Scenes 11, 16 and 21: "Installing <add-on>… open Minecraft to finish", with the button that
// copies the add-on and hands it to the game. Scene 11 follows the current selection (its button
// calls down.OpenFile1); 16 and 21 are add-ons 2 and 3 (down.OpenFile2, down.OpenFile3).
#include "app/scenes/install_scenes.hpp"

#include <string>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/language.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/engagement/rating.hpp"
#include "app/install/down.hpp"
#include "app/install/in_minecraft.hpp"
#include "app/install/load_file.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/scene_style.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/shell/load_notad.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/screen_object.hpp"

namespace app {
namespace {

struct LoadingScene {
  int index;
  int add_on;             // 1..4, or 0 for the current selection
  const char* open_file;  // the down entry point of the open button
};
constexpr LoadingScene kLoadingScenes[] = {
    {kInstallSceneCurrent, 0, "down.OpenFile1"},
    {kInstallSceneAddOn2, 2, "down.OpenFile2"},
    {kInstallSceneAddOn3, 3, "down.OpenFile3"},
};

namespace texts = scene_texts;

constexpr engine::Color kDialogPanel = engine::Color::rgb(0xf4, 0xec, 0xd8);

// A row that prepares another add-on: its name, a progress bar with its percentage, and a
// button running that add-on's own install progress. Once it has completed, the button reads
// the install label and a press loads that add-on's install scene.
void add_prepare_row(engine::Scene& scene, engine::ScreenObject& root, ThemeLists& theme,
                     InstallProgress& progress, const char* operation, int add_on, float y) {
  const std::string prefix = "prepare" + std::to_string(add_on);
  add_body_text(root, prefix + "Name", texts::add_on_name(add_on), {-150.0f, y + 55.0f, 0.0f},
                {600.0f, 60.0f}, 40.0f);
  auto& track =
      add_panel(root, prefix + "Track", {-150.0f, y, 0.0f}, {600.0f, 36.0f}, style::kTrack);
  auto& bar = track.add_child(prefix + "Bar");
  bar.set_size({600.0f, 36.0f});
  auto& bar_image = bar.add_image();
  bar_image.set_fill_amount(0.0f);
  theme.buttons.push_back(&bar_image);
  auto& percent = add_body_text(root, prefix + "Percent", "", {-150.0f, y - 45.0f, 0.0f},
                                {600.0f, 50.0f}, 34.0f);
  auto& button = add_themed_button(theme, root, prefix + "Button", texts::local(texts::kDownload),
                                   {320.0f, y, 0.0f}, {300.0f, 120.0f}, prefix + "ButtonText");
  progress.loadingImage = &bar_image;
  progress.loadingText = &percent;
  progress.btnText = scene.get(prefix + "ButtonText").text();
  progress.btnInstall = button.button();
  button.button()->add_binding(scene.engine().operations().bind(operation, progress));
}

// The rating dialog of an install scene: Rat opens it half a second after the scene loads; Stars
// lights the chosen stars; CloseRatImage closes the panel or opens the store page.
void add_rating_dialog(engine::Scene& scene, engine::ScreenObject& root, ThemeLists& theme) {
  auto& ops = scene.engine().operations();
  auto& rat = root.add_child("rat");
  rat.set_size({900.0f, 780.0f});
  rat.add_image().set_color(kDialogPanel);
  rat.set_active(false);
  auto& question = rat.add_child("ratTitle");
  question.set_local_position({0.0f, 270.0f, 0.0f});
  question.set_size({820.0f, 120.0f});
  question.add_text(texts::local(texts::kRateQuestion)).set_font_size(52.0f);

  auto& stars = rat.add_component<Stars>();
  const char* const handlers[] = {"Stars.Close1", "Stars.Close2", "Stars.Close3", "Stars.Market1",
                                  "Stars.Market2"};
  engine::Button** empty[] = {&stars.button1, &stars.button2, &stars.button3, &stars.button4,
                              &stars.button5};
  engine::Button** filled[] = {&stars.button11, &stars.button22, &stars.button33, &stars.button44,
                               &stars.button55};
  const StarRow row = add_star_row(rat, 80.0f);
  for (int i = 0; i < 5; ++i) {
    *empty[i] = row.empty[i];
    *filled[i] = row.lit[i];
    (*empty[i])->add_binding(ops.bind(handlers[i], stars));
    (*filled[i])->add_binding(ops.bind(handlers[i], stars));
  }
  auto& closer = rat.add_component<CloseRatImage>();
  closer.rat = rat.image();
  auto& close = add_themed_button(theme, rat, "close", texts::local(texts::kClose),
                                  {0.0f, -130.0f, 0.0f}, {600.0f, 130.0f});
  close.button()->add_binding(ops.bind("CloseRatImage.CloseRate", closer));
  stars.close = close.button();
  auto& market = add_themed_button(theme, rat, "market", texts::local(texts::kRateInStore),
                                   {0.0f, -130.0f, 0.0f}, {600.0f, 130.0f});
  market.button()->add_binding(ops.bind("CloseRatImage.Open", closer));
  stars.market = market.button();
  auto& later = add_themed_button(theme, rat, "btnRateLater", texts::local(texts::kNotNow),
                                  {0.0f, -290.0f, 0.0f}, kSmallButtonSize);
  later.button()->add_binding(ops.bind("CloseRatImage.CloseRate", closer));

  auto& prompt = root.add_child("ratePrompt");
  prompt.set_size({0.0f, 0.0f});
  prompt.add_component<Rat>().rat = rat.image();
}

std::string installing_text(int add_on) {
  return texts::with(texts::local(texts::kInstallingMessage), "{name}", texts::add_on_name(add_on));
}

void build_loading_scene(engine::Scene& scene, const LoadingScene& layout) {
  const int add_on = layout.add_on != 0 ? layout.add_on : SelectMod::MOD;

  auto& root = scene.add_root("installing");
  root.set_size({1080.0f, 1920.0f});
  root.add_image().set_color(style::kBackground);
  auto& theme_object = root.add_child("theme");
  theme_object.set_size({0.0f, 0.0f});
  ThemeLists theme;

  add_themed_title(theme, root, "title", texts::add_on_name(add_on), 620.0f, 72.0f);
  // The add-on's cover, when one is chosen.
  if (add_on >= 1 && add_on <= 4) {
    add_panel(root, "cover", {0.0f, 290.0f, 0.0f}, {440.0f, 440.0f}, engine::Color::white(),
              "addon" + std::to_string(add_on) + "_1024.png");
    // On the cover's lower edge, when the game already holds the add-on.
    auto& in_game = root.add_component<InMinecraft>();
    in_game.add_on = add_on;
    in_game.current = &add_in_minecraft_badge(root, "inMinecraft", {0.0f, 100.0f, 0.0f});
  }
  add_body_text(root, "message", installing_text(add_on), {0.0f, -20.0f, 0.0f}, {940.0f, 160.0f},
                44.0f);

  auto& open = add_themed_button(theme, root, "btnOpen", texts::local(texts::kOpenInMinecraft),
                                 {0.0f, -260.0f, 0.0f}, {760.0f, 150.0f}, "btnOpenText");
  auto& copier = root.add_component<down>();
  open.button()->add_binding(scene.engine().operations().bind(layout.open_file, copier));

  // Back to the app: the main scene, loaded afresh.
  auto& back = add_themed_button(theme, root, "btnBack", texts::local(texts::kBack),
                                 {0.0f, -830.0f, 0.0f}, kSmallButtonSize, "btnBackText");
  auto& loader = root.add_component<load_notad>();
  back.button()->add_binding(
      scene.engine().operations().bind("load_notad.LoadScene", loader, kMainSceneIndex));

  if (layout.index == kInstallSceneCurrent) {
    // The next step after one install: prepare add-ons 2 and 3 as well, each through its own
    // progress class, whose completion leads to that add-on's own install scene (16, 21).
    add_prepare_row(scene, root, theme, root.add_component<LoadFileMC_2>(),
                    "LoadFileMC_2.LoadingFile", 2, -440.0f);
    add_prepare_row(scene, root, theme, root.add_component<LoadFileMC_3>(),
                    "LoadFileMC_3.LoadingFile", 3, -640.0f);
    // The reduced variant sits here too; its entry point does nothing, so no control calls it.
    root.add_component<LoadFileMC_1>();
  } else {
    add_rating_dialog(scene, root, theme);
  }
  add_theme(theme_object, theme);
  apply_reading_direction(root);
}

}  // namespace

void register_install_loading_scenes(engine::SceneRegistry& scenes) {
  for (const LoadingScene& layout : kLoadingScenes) {
    scenes.add(layout.index,
               [layout](engine::Scene& scene) { build_loading_scene(scene, layout); });
  }
}

}  // namespace app
