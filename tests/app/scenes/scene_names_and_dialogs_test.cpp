// What every scene shows of the catalogue and how its rating dialog answers: add-on names are
// the English fields on every screen whatever the language, and the store button opens the
// store page and leaves the dialog open, in the main scene's dialog and the install scenes'.
#include <gtest/gtest.h>

#include <string>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/scenes/install_scenes.hpp"
#include "app/scenes/main_scene.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using app::AppConfig;

class SceneNamesAndDialogs : public testing_support::MainSceneFixture {
 protected:
  SceneNamesAndDialogs() { engine::ProcessState::instance().reset_all(); }
  std::string text_of(const std::string& name) { return object(name).text()->text(); }
};

TEST_F(SceneNamesAndDialogs, every_screen_names_the_add_ons_in_english_on_every_device) {
  struct Row {
    int scene;
    int mod;  // the current selection when the scene is built
    const char* object;
    std::string expected;
  };
  const Row rows[] = {
      {app::kMainSceneIndex, 1, "homeName1", AppConfig::ModName1EN},
      {app::kMainSceneIndex, 1, "homeName4", AppConfig::ModName4EN},
      {app::kInstallSceneCurrent, 4, "title", AppConfig::ModName4EN},
      {app::kInstallSceneCurrent, 4, "message",
       "Installing " + AppConfig::ModName4EN + "… open Minecraft to finish"},
      {app::kInstallSceneCurrent, 4, "prepare2Name", AppConfig::ModName2EN},
      {app::kInstallSceneCurrent, 4, "prepare3Name", AppConfig::ModName3EN},
      {app::kInstallSceneAddOn2, 4, "title", AppConfig::ModName2EN},
      {app::kInstallSceneAddOn3, 4, "title", AppConfig::ModName3EN},
  };
  for (const char* language : {"ru", "es", "pt", "ar", "en"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(language) + ", scene " + std::to_string(row.scene) + ", " +
                   row.object);
      device_.language = language;
      app::SelectMod::MOD = row.mod;
      load_scene(row.scene);
      if (std::string(row.object) == "message") {
        // The sentence around the name follows the language; the name inside it does not.
        EXPECT_NE(text_of(row.object).find(AppConfig::ModName4EN), std::string::npos)
            << text_of(row.object);
        if (std::string(language) == "en") {
          EXPECT_EQ(text_of(row.object), row.expected);
        }
      } else {
        EXPECT_EQ(text_of(row.object), row.expected);
      }
    }
  }
  // The translated fields are kept, only no screen reads them.
  EXPECT_NE(AppConfig::ModName4RU, AppConfig::ModName4EN);
}

TEST_F(SceneNamesAndDialogs, the_store_button_opens_the_store_page_and_leaves_the_dialog_open) {
  struct Row {
    const char* dialog;
    int scene;
  };
  const Row rows[] = {
      {"the home screen's dialog (CloseRat)", app::kMainSceneIndex},
      {"an install scene's dialog (CloseRatImage)", app::kInstallSceneAddOn2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    device_.opened_urls.clear();
    load_scene(row.scene);
    if (row.scene == app::kMainSceneIndex) {
      call("MainMenu.NotAd", "s2");
    }
    run_for(0.6);  // Rat opens the dialog half a second after it is first shown
    ASSERT_TRUE(object("rat").shown());
    tap("button5");
    frame();
    ASSERT_TRUE(object("market").shown());
    tap("market");
    frame();
    EXPECT_EQ(device_.opened_urls,
              std::vector<std::string>{"market://details?id=" + device_.package});
    EXPECT_TRUE(object("rat").shown());
    EXPECT_TRUE(object("market").shown());
    EXPECT_TRUE(object("button55").shown());
  }
}

}  // namespace
