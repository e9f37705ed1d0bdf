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

const std::string kNamePlaceholder = "{name}";

const LocalisedTexts kInstalling{
    "Installing {name}… open Minecraft to finish",
    "Установка {name}… откройте Minecraft, чтобы завершить",
    "Instalando {name}… abre Minecraft para terminar",
    "Instalando {name}… abra o Minecraft para concluir",
    "جارٍ تثبيت {name}… افتح Minecraft لإكمال التثبيت",
};
const LocalisedTexts kOpenInMinecraft{"Open in Minecraft", "Открыть в Minecraft",
                                      "Abrir en Minecraft", "Abrir no Minecraft",
                                      "افتح في Minecraft"};
const LocalisedTexts kBack{"Back", "Назад", "Atrás", "Voltar", "رجوع"};
// Stands for the name when no add-on is selected.
const LocalisedTexts kTheAddOn{"the add-on", "дополнения", "el complemento", "o complemento",
                               "الإضافة"};

const std::string& add_on_name(int n) {
  static const LocalisedTexts kNames[] = {
      {AppConfig::ModName1EN, AppConfig::ModName1RU, AppConfig::ModName1ESP, AppConfig::ModName1POR,
       AppConfig::ModName1ARA},
      {AppConfig::ModName2EN, AppConfig::ModName2RU, AppConfig::ModName2ESP, AppConfig::ModName2POR,
       AppConfig::ModName2ARA},
      {AppConfig::ModName3EN, AppConfig::ModName3RU, AppConfig::ModName3ESP, AppConfig::ModName3POR,
       AppConfig::ModName3ARA},
      {AppConfig::ModName4EN, AppConfig::ModName4RU, AppConfig::ModName4ESP, AppConfig::ModName4POR,
       AppConfig::ModName4ARA},
  };
  return n >= 1 && n <= 4 ? pick_by_language(kNames[n - 1]) : pick_by_language(kTheAddOn);
}

std::string installing_text(int add_on) {
  std::string text = pick_by_language(kInstalling);
  text.replace(text.find(kNamePlaceholder), kNamePlaceholder.size(), add_on_name(add_on));
  return text;
}

void build_loading_scene(engine::Scene& scene, const LoadingScene& layout) {
  const int add_on = layout.add_on != 0 ? layout.add_on : SelectMod::MOD;

  auto& root = scene.add_root("installing");
  root.set_size({1080.0f, 1920.0f});
  root.add_image().set_color(engine::Color::rgb(0x1E, 0x1E, 0x1E));

  auto& title = root.add_child("title");
  title.set_size({960.0f, 120.0f});
  title.set_local_position({0.0f, 520.0f, 0.0f});
  auto& title_text = title.add_text(add_on_name(add_on));
  title_text.set_color(engine::Color::white());
  title_text.font_size = 72.0f;
  title_text.bold = true;

  auto& message = root.add_child("message");
  message.set_size({960.0f, 240.0f});
  message.set_local_position({0.0f, 260.0f, 0.0f});
  message.add_text(installing_text(add_on)).set_color(engine::Color::white());

  auto& open = root.add_child("btnOpen");
  open.set_size({720.0f, 160.0f});
  open.set_local_position({0.0f, -200.0f, 0.0f});
  open.add_image().set_color(engine::Color::rgb(0x3C, 0x8D, 0x2F));
  open.add_button();
  auto& open_text = open.add_child("btnOpenText");
  open_text.set_size({720.0f, 160.0f});
  open_text.add_text(pick_by_language(kOpenInMinecraft)).set_color(engine::Color::white());

  auto& copier = root.add_component<down>();
  open.button()->add_binding(scene.engine().operations().bind(layout.open_file, copier));

  // Back to the app: the main scene, loaded afresh.
  auto& back = root.add_child("btnBack");
  back.set_size({300.0f, 120.0f});
  back.set_local_position({0.0f, -820.0f, 0.0f});
  back.add_image().set_color(engine::Color::rgb(0x4C, 0x8C, 0x2B));
  back.add_button();
  auto& back_text = back.add_child("btnBackText");
  back_text.set_size({300.0f, 120.0f});
  back_text.add_text(pick_by_language(kBack)).set_color(engine::Color::white());
  auto& loader = root.add_component<load_notad>();
  back.button()->add_binding(
      scene.engine().operations().bind("load_notad.LoadScene", loader, kMainSceneIndex));
}

}  // namespace

void register_install_loading_scenes(engine::SceneRegistry& scenes) {
  for (const LoadingScene& layout : kLoadingScenes) {
    scenes.add(layout.index,
               [layout](engine::Scene& scene) { build_loading_scene(scene, layout); });
  }
}

}  // namespace app
