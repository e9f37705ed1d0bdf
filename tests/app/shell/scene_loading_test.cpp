// Replacing the whole scene by number (load_notad), its inert twin (load_scene), and quitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/shell/inert_components.hpp"
#include "app/shell/main_menu.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using app::MainMenu;
using testing_support::MainSceneFixture;

// Each row names a loader operation, a scene index and what should follow: the scene replaced, or
// kept with or without an error in the log. The test marks the running scene, calls the operation,
// runs a frame and looks for the marks. A last test checks that Exit only asks the device to quit.
struct LoadRow {
  const char* label;
  const char* operation;
  int level;
  bool replaced;
  bool error_logged;
};
void PrintTo(const LoadRow& row, std::ostream* out) {
  *out << row.label;
}

class SceneLoad : public MainSceneFixture, public testing::WithParamInterface<LoadRow> {};

TEST_P(SceneLoad, replaces_the_scene_only_through_load_notad_and_only_with_a_known_index) {
  start_main_scene();
  // No scene of ours holds load_scene; give this one its own.
  object("sceneLoader").add_component<app::load_scene>();
  // Screen s9 and a set ads flag mark the running scene; a fresh one would be back on s1 with ads
  // false.
  call("MainMenu.NotAd", "s9");
  MainMenu::ads = true;
  log_.clear();

  call(GetParam().operation, GetParam().level);
  frame();

  ASSERT_NE(engine_->scene(), nullptr);
  // The index is 2 in all four rows, replaced or not, so only the marks above tell a reloaded
  // scene from a kept one.
  EXPECT_EQ(engine_->scene()->build_index(), 2);
  if (GetParam().replaced) {
    // A fresh main scene: back on the start-up screen, its creation set-up ran again.
    EXPECT_EQ(shown_screens(), Screens{"s1"});
    EXPECT_FALSE(MainMenu::ads);
    // One request comes from the first start and the second from the replacement scene's own
    // set-up.
    EXPECT_EQ(std::count(consent_.calls.begin(), consent_.calls.end(),
                         "request_consent_info_update " + MainMenu::appKey),
              2);
  } else {
    EXPECT_EQ(shown_screens(), Screens{"s9"});
    EXPECT_TRUE(MainMenu::ads);
  }
  const auto& lines = log_.lines();
  const bool error_logged = std::any_of(lines.begin(), lines.end(), [](const auto& line) {
    // rfind with position 0 matches at the start of the text only, which makes it a prefix test.
    return line.level == engine::log::Level::Error &&
           line.text.rfind("scene 5 is not registered", 0) == 0;
  });
  EXPECT_EQ(error_logged, GetParam().error_logged);
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, SceneLoad,
    testing::Values(
        LoadRow{"load_scene_ignores_a_known_index", "load_scene.LoadScene", 2, false, false},
        LoadRow{"load_scene_ignores_an_unknown_index", "load_scene.LoadScene", 5, false, false},
        LoadRow{"load_notad_replaces_with_a_known_index", "load_notad.LoadScene", 2, true, false},
        LoadRow{"load_notad_logs_an_unknown_index_and_keeps_the_scene", "load_notad.LoadScene", 5,
                false, true}),
    [](const auto& info) { return std::string(info.param.label); });

class Exit : public MainSceneFixture {};

TEST_F(Exit, asks_the_device_to_quit_once_and_leaves_the_scene_alone) {
  start_main_scene();
  call("load_notad.Exit");
  EXPECT_EQ(device_.quit_calls, 1);
  EXPECT_EQ(shown_screens(), Screens{"s1"});
}

}  // namespace
