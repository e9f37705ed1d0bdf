// The back key: which platforms react, what it shows, and how it meets a waiting gated switch.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/shell/main_menu.hpp"
#include "platform/advertising.hpp"
#include "platform/device.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using app::MainMenu;
using platform::RuntimePlatform;
using testing_support::MainSceneFixture;

// Loads the main scene, moves it to a known screen with MainMenu.NotAd, presses back and reads the
// shown screens after the next frame. The parameterised cases expect s2 where the platform reacts
// and s9, the starting screen, where it does not. The plain cases share the same base fixture and
// cover frames without the key, a switch held by an interstitial and the handler's own switch.
// MainMenu's static flags are read too, since the press is not to open the gate.
struct PlatformRow {
  const char* label;
  RuntimePlatform platform;
  bool reacts;
};
// GoogleTest finds this function by argument type and prints the label in a failure instead of the
// row's raw bytes.
void PrintTo(const PlatformRow& row, std::ostream* out) {
  *out << row.label;
}

class BackKeyOnPlatform : public MainSceneFixture,
                          public testing::WithParamInterface<PlatformRow> {};

TEST_P(BackKeyOnPlatform, shows_the_handlers_target_only_where_there_is_a_back_key) {
  start_main_scene();
  device_.platform = GetParam().platform;
  call("MainMenu.NotAd", "s9");
  press_back();
  frame();
  EXPECT_EQ(shown_screens(), GetParam().reacts ? Screens{"s2"} : Screens{"s9"});
  EXPECT_FALSE(MainMenu::ads);
  EXPECT_FALSE(MainMenu::interIsShow);
  EXPECT_FALSE(MainMenu::isDown);
  EXPECT_TRUE(MainMenu::LoadA);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, BackKeyOnPlatform,
    testing::Values(PlatformRow{"android", RuntimePlatform::Android, true},
                    PlatformRow{"windows_editor", RuntimePlatform::WindowsEditor, true},
                    PlatformRow{"linux", RuntimePlatform::Linux, false},
                    PlatformRow{"iphone", RuntimePlatform::IPhone, false},
                    PlatformRow{"windows_player", RuntimePlatform::Windows, false}),
    [](const auto& info) { return std::string(info.param.label); });

class BackKey : public MainSceneFixture {};

TEST_F(BackKey, does_nothing_in_a_frame_without_the_key) {
  start_main_scene();
  call("MainMenu.NotAd", "s9");
  frames(5);
  EXPECT_EQ(shown_screens(), Screens{"s9"});
}

TEST_F(BackKey, passes_no_gate_so_a_waiting_switch_later_overrides_it) {
  start_main_scene();
  // With an interstitial ready, the first switch passes at once and the second is held, so s4 is
  // pending when back is pressed.
  ads_.set_can_show(platform::kAdInterstitial, true);
  call("MainMenu.LoadScene", "s3");  // at once
  call("MainMenu.LoadScene", "s4");  // waits for the interstitial
  press_back();
  frame();
  EXPECT_EQ(shown_screens(), Screens{"s2"});
  EXPECT_FALSE(MainMenu::ads);
  EXPECT_FALSE(MainMenu::interIsShow) << "the back key must not open the gate";
  // The pending switch does not run by itself in ten frames; closing the interstitial opens the
  // gate, and s4 then replaces s2.
  frames(10);
  EXPECT_EQ(shown_screens(), Screens{"s2"});
  interstitial_closes();
  frames(2);
  EXPECT_EQ(shown_screens(), Screens{"s4"});
}

TEST_F(BackKey, its_own_switch_shows_any_target_a_control_gives_it) {
  start_main_scene();
  call("backAndroid1.NotAd", "s13");
  EXPECT_EQ(shown_screens(), Screens{"s13"});
}

}  // namespace
