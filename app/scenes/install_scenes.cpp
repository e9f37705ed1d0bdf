// Scenes 11, 16 and 21: "Installing <add-on>… open Minecraft to finish", with the button that
// copies the add-on and hands it to the game. Scene 11 follows the current selection (its button
// calls down.OpenFile1); 16 and 21 are add-ons 2 and 3 (down.OpenFile2, down.OpenFile3).
#include "app/scenes/install_scenes.hpp"

#include <string>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/language.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/install/down.hpp"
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
  add_theme(theme_object, theme);
}

}  // namespace

void register_install_loading_scenes(engine::SceneRegistry& scenes) {
  for (const LoadingScene& layout : kLoadingScenes) {
    scenes.add(layout.index,
               [layout](engine::Scene& scene) { build_loading_scene(scene, layout); });
  }
}

}  // namespace app
