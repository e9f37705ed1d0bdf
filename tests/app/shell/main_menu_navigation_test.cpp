// MainMenu's screen switching: the plain switch, the interstitial alternation and its fallback,
// the install gate and the progress fill.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/shell/main_menu.hpp"
#include "platform/advertising.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using app::MainMenu;
using testing_support::MainSceneFixture;
using Calls = std::vector<std::string>;

// Runs MainMenu operations by name against a started main scene, then compares the visible
// screens, MainMenu's static flags and the recorded advertising calls. The set-up leaves s1
// showing and the flags reset, and the tests build on that state. A waiting switch is a sequence
// that moves on in frames: a close event opens the gate interIsShow in one frame and the switch
// follows in the next, so the tests count frames closely.
class MainMenuNavigation : public MainSceneFixture {
 protected:
  void SetUp() override { start_main_scene(); }
  void interstitial_available() { ads_.set_can_show(platform::kAdInterstitial, true); }
};

TEST_F(MainMenuNavigation, a_plain_switch_shows_only_its_target_and_touches_no_flag) {
  for (int n = 1; n <= 14; ++n) {
    const std::string target = "s" + std::to_string(n);
    call("MainMenu.NotAd", target);
    EXPECT_EQ(shown_screens(), Screens{target});
  }
  EXPECT_FALSE(MainMenu::ads);
  EXPECT_FALSE(MainMenu::interIsShow);
  EXPECT_FALSE(MainMenu::isDown);
  EXPECT_TRUE(MainMenu::LoadA);
  EXPECT_TRUE(ads_.calls.empty());
}

TEST_F(MainMenuNavigation, gated_switches_from_start_up_alternate_between_at_once_and_waiting) {
  interstitial_available();
  struct Step {
    const char* target;
    bool at_once;
  };
  // The ads flag starts false, so s3 switches at once and sets it; s4 finds it true, shows the
  // interstitial, clears it and waits. The same pair repeats for s9 and s10, and s2 shows the
  // at-once turn coming round again.
  const Step steps[] = {{"s3", true}, {"s4", false}, {"s9", true}, {"s10", false}, {"s2", true}};
  std::string previous = "s1";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.target);
    ads_.clear();
    call("MainMenu.LoadScene", step.target);
    if (step.at_once) {
      EXPECT_EQ(shown_screens(), Screens{step.target});
      EXPECT_TRUE(MainMenu::ads);
      EXPECT_TRUE(ads_.calls.empty());
    } else {
      // Ten frames without a close event show that time alone does not release the waiting switch.
      frames(10);
      EXPECT_EQ(shown_screens(), Screens{previous}) << "switched before the interstitial closed";
      EXPECT_EQ(ads_.calls, (Calls{"can_show interstitial", "show interstitial"}));
      // The turn is given up when the interstitial is shown, not when it closes, so a request made
      // meanwhile would switch at once.
      EXPECT_FALSE(MainMenu::ads);
      interstitial_closes();
      frame();  // the event opens the gate after this frame's sequences ran
      EXPECT_EQ(shown_screens(), Screens{previous});
      frame();
      EXPECT_EQ(shown_screens(), Screens{step.target});
    }
    // Had the gate stayed open, the next waiting switch would pass straight through without
    // waiting for its own interstitial.
    EXPECT_FALSE(MainMenu::interIsShow);
    previous = step.target;
  }
}

struct NoInterstitialRow {
  const char* label;
  bool sdk_installed;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the label in place of the
// raw bytes of the row.
void PrintTo(const NoInterstitialRow& row, std::ostream* out) {
  *out << row.label;
}

class NoInterstitial : public MainMenuNavigation,
                       public testing::WithParamInterface<NoInterstitialRow> {};

TEST_P(NoInterstitial, a_waiting_switch_does_not_wait_for_an_advert_that_cannot_come) {
  if (!GetParam().sdk_installed) {
    // The set-up has already started the scene with an advertising SDK, so the changed services
    // are installed again before the switches.
    services().ads = nullptr;
    install_services();
  }
  // Uses up the at-once turn, so the s4 request that follows is the one that has to wait.
  call("MainMenu.LoadScene", "s3");
  call("MainMenu.LoadScene", "s4");
  // The fallback opens the gate itself, so no close event has to arrive before the switch and one
  // frame is enough.
  frame();
  EXPECT_EQ(shown_screens(), Screens{"s4"});
  EXPECT_FALSE(MainMenu::ads) << "the gated caller ends the alternation's turn";
  EXPECT_FALSE(MainMenu::interIsShow) << "the switch closes the gate behind it";
  EXPECT_EQ(ads_.calls, GetParam().sdk_installed ? Calls{"can_show interstitial"} : Calls{});
}

// The label becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(MainMenuNavigation, NoInterstitial,
                         testing::Values(NoInterstitialRow{"sdk_has_none", true},
                                         NoInterstitialRow{"no_sdk_installed", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainMenuNavigation, show_interstitial_called_directly_shows_one_or_opens_the_gate) {
  struct Row {
    bool available;
    Calls calls;
    bool ads;
    bool gate_open;
  };
  const Row rows[] = {
      {true, {"can_show interstitial", "show interstitial"}, false, false},
      // Only a direct call can leave the alternation asking again.
      {false, {"can_show interstitial"}, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.available ? "available" : "none to show");
    ads_.set_can_show(platform::kAdInterstitial, row.available);
    ads_.clear();
    // Both flags start from false, so the true values in the second row can only come from this
    // call.
    MainMenu::ads = false;
    MainMenu::interIsShow = false;
    call("MainMenu.showInterstitial");
    EXPECT_EQ(ads_.calls, row.calls);
    EXPECT_EQ(MainMenu::ads, row.ads);
    EXPECT_EQ(MainMenu::interIsShow, row.gate_open);
    EXPECT_EQ(shown_screens(), Screens{"s1"});
  }
}

TEST_F(MainMenuNavigation,
       an_older_waiting_switch_still_goes_to_its_own_target_when_the_gate_opens) {
  interstitial_available();
  call("MainMenu.LoadScene", "s3");  // at once
  call("MainMenu.LoadScene", "s4");  // waits for the interstitial
  // s4 took the waiting turn and left ads false, so this request is an at-once one and sets ads
  // again.
  call("MainMenu.LoadScene", "s9");  // closes the gate again and switches at once
  EXPECT_EQ(shown_screens(), Screens{"s9"});
  EXPECT_TRUE(MainMenu::ads);
  frames(30);
  EXPECT_EQ(shown_screens(), Screens{"s9"});
  interstitial_closes();
  // The first frame delivers the close and opens the gate; in the second the waiting sequence
  // replaces s9 with the s4 it was started for.
  frames(2);
  EXPECT_EQ(shown_screens(), Screens{"s4"});
  EXPECT_FALSE(MainMenu::interIsShow);
}

TEST_F(MainMenuNavigation, the_install_gate_alternates_between_the_gate_and_the_install_screen) {
  struct Step {
    const char* operation;
    Screens shown;
    bool isDown;
    bool LoadA;
  };
  // While LoadA is true an install request shows s14 and sets isDown. loadFile clears isDown at
  // once, but LoadA falls only when the progress completes; the next request then shows s12 and
  // sets LoadA again, so the last one meets s14.
  const Step steps[] = {
      {"MainMenu.LoadingFile", {"s14"}, true, true},
      // No install ran between: the gate again, still owed.
      {"MainMenu.LoadingFile", {"s14"}, true, true},
      {"MainMenu.loadFile", {"s14"}, false, true},
      // (the progress completes here)
      {"MainMenu.LoadingFile", {"s12"}, false, true},
      {"MainMenu.LoadingFile", {"s14"}, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.operation) + " to " + step.shown.front());
    call(step.operation);
    EXPECT_EQ(shown_screens(), step.shown);
    EXPECT_EQ(MainMenu::isDown, step.isDown);
    EXPECT_EQ(MainMenu::LoadA, step.LoadA);
    if (std::string(step.operation) == "MainMenu.loadFile") {
      // One hundred steps of three 16.667 ms frames take about 5.0 s, so 5.2 s covers the whole
      // progress.
      run_for(5.2);
      EXPECT_FALSE(MainMenu::LoadA) << "a completed progress clears the gate";
    }
  }
  EXPECT_FALSE(MainMenu::ads) << "the install gate is not the interstitial alternation";
}

// Seven significant digits keep the rounding of repeated float additions visible, so 0.9999993 is
// told apart from 1.
std::string seven_digits(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

TEST_F(MainMenuNavigation, the_progress_fills_both_images_in_one_hundred_steps_of_fifty_ms) {
  auto& bar = *object("loadingImage").image();
  auto& label = *object("loadingImageText").image();
  call("MainMenu.NotAd", "s11");
  call("MainMenu.loadFile");
  EXPECT_FALSE(object("btnInstall").shown()) << "the install button goes at the first step";
  EXPECT_EQ(bar.fill_amount(), 0.0f) << "the first fill comes after the first wait";

  struct Fill {
    double at;
    float value;
  };
  std::vector<Fill> fills;
  const double started = seconds();
  float last = bar.fill_amount();
  // At 16.667 ms a frame, 600 frames are 10 s; the bound turns a progress that never completes
  // into a failure instead of a hang.
  for (int frame_budget = 0; frame_budget < 600 && MainMenu::LoadA; ++frame_budget) {
    frame();
    ASSERT_EQ(label.fill_amount(), bar.fill_amount()) << "the two images fill in step";
    if (bar.fill_amount() != last) {
      last = bar.fill_amount();
      fills.push_back({seconds(), last});
    }
  }
  ASSERT_FALSE(MainMenu::LoadA) << "the progress did not complete in 10 s";
  ASSERT_EQ(fills.size(), 100u);
  EXPECT_EQ(fills.front().value, 0.01f);
  // A hundred float additions of 0.01 end just short of 1, so completion cannot depend on the fill
  // reaching 1.0.
  EXPECT_EQ(seven_digits(fills.back().value), "0.9999993");
  EXPECT_LT(fills.back().value, 1.0f);
  // Each wait ends on the first 16.667 ms frame at or after 0.05 s: three frames.
  double previous = started;
  // Three frames give a gap of 50.001 ms. Two would give 33.334 ms and miss the lower bound, and
  // four would give 66.668 ms and miss the upper one.
  for (const Fill& fill : fills) {
    EXPECT_GE(fill.at - previous, 0.05);
    EXPECT_LT(fill.at - previous, 0.05 + 0.016667);
    previous = fill.at;
  }
  EXPECT_FALSE(object("btnInstall").shown()) << "nothing shows the install button again";
  frames(30);
  EXPECT_EQ(seven_digits(bar.fill_amount()), "0.9999993");
}

}  // namespace
