// MainMenu's creation set-up: the consent request, the flags it resets, its own SaveSkin, and
// how the consent information listener records what arrives.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/catalogue/app_config.hpp"
#include "app/shell/main_menu.hpp"
#include "app/skins/save_skin.hpp"
#include "engine/core/process_state.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using app::MainMenu;
using testing_support::MainSceneFixture;
using Lines = std::vector<std::string>;

// Starts the main scene under different conditions and checks what the controller's creation
// set-up leaves behind: the static flags, the consent request and the controller's own SaveSkin.
// Later fixtures then send consent answers through the consent double. Those answers are queued
// and delivered in a frame, so a test raises one, runs frame() and only then reads the menu's
// fields, the log and the delivery record.
class CreationSetUp : public MainSceneFixture {};

TEST_F(CreationSetUp, resets_the_flags_whatever_an_earlier_scene_left) {
  struct Row {
    const char* label;
    bool before;
  };
  // The first row already holds the reset values; the second makes all four flags wrong, with
  // LoadA false because its reset value is true. Both rows run in one process, so the second start
  // also replaces a running scene.
  for (const Row row : {Row{"as a new process has them", false}, Row{"all flipped", true}}) {
    SCOPED_TRACE(row.label);
    MainMenu::ads = row.before;
    MainMenu::interIsShow = row.before;
    MainMenu::isDown = row.before;
    MainMenu::LoadA = !row.before;
    start_main_scene();
    EXPECT_FALSE(MainMenu::ads);
    EXPECT_FALSE(MainMenu::interIsShow);
    EXPECT_FALSE(MainMenu::isDown);
    EXPECT_TRUE(MainMenu::LoadA) << "the first install request after start-up meets the gate";
  }
}

TEST_F(CreationSetUp,
       asks_for_the_consent_information_of_the_app_key_with_the_controller_listening) {
  start_main_scene();
  MainMenu& menu = main_menu();
  EXPECT_EQ(menu.consentManager, &consent_);
  EXPECT_EQ(consent_.calls, Lines{"request_consent_info_update " + app::AppConfig::ironsourse});
  EXPECT_EQ(consent_.info_listener, &menu);
  EXPECT_TRUE(ads_.calls.empty()) << "no advertising call comes before the consent answer";
  ASSERT_NE(menu.saveskin, nullptr);
  EXPECT_FALSE(menu.saveskin->attached()) << "the controller's SaveSkin sits on no screen object";
  // The skin screens carry SaveSkins of their own; the controller's is none of them.
  for (engine::Component* c : scene().components()) {
    EXPECT_NE(c, menu.saveskin.get());
  }
}

TEST_F(CreationSetUp, runs_once_per_scene_however_often_the_controller_is_shown) {
  start_main_scene();
  auto& holder = object("mainMenu");
  // Hiding and showing the holder again would repeat the consent request if the set-up were tied
  // to activation; the three frames give such a repeat time to appear.
  holder.set_active(false);
  holder.set_active(true);
  frames(3);
  EXPECT_EQ(consent_.calls.size(), 1u);
}

TEST_F(CreationSetUp, without_a_consent_manager_logs_what_is_missing_and_still_sets_up) {
  // The manager is taken away before the scene starts, because the set-up looks for it then and
  // keeps the result in consentManager.
  services().consent = nullptr;
  // A flag left true shows that the reset still happens when the consent request cannot be made.
  MainMenu::ads = true;
  start_main_scene();
  EXPECT_EQ(main_menu().consentManager, nullptr);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0].level, engine::log::Level::Error);
  EXPECT_EQ(log_.lines()[0].text,
            "MainMenu: no consent manager is installed; consent information is not requested");
  EXPECT_FALSE(MainMenu::ads);
  EXPECT_TRUE(MainMenu::LoadA);
  EXPECT_NE(main_menu().saveskin, nullptr);
}

TEST_F(CreationSetUp, the_app_key_is_the_builds_advertising_key_again_after_a_reset) {
  auto& state = engine::ProcessState::instance();
  ASSERT_TRUE(state.set("MainMenu.appKey", "changed-by-a-flow").ok());
  // The reset has to restore both views of the key: the static member and the value read by name
  // from the process state.
  state.reset_all();
  EXPECT_EQ(MainMenu::appKey, app::AppConfig::ironsourse);
  EXPECT_EQ(state.get("MainMenu.appKey"), app::AppConfig::ironsourse);
}

class ConsentInformation : public MainSceneFixture {
 protected:
  void SetUp() override {
    start_main_scene();
    // Drops what starting the scene logged, so the tests can compare the whole log with the lines
    // of one consent answer.
    log_.clear();
  }
};

TEST_F(ConsentInformation, an_update_is_stored_logged_and_left_for_the_per_frame_check) {
  platform::Consent consent;
  consent.zone = platform::ConsentZone::GDPR;
  consent.status = platform::ConsentStatus::Personalized;
  consent.iab_consent_string = "CO-test";
  consent_.info_updated(consent);
  EXPECT_FALSE(main_menu().RequesT) << "events arrive in a frame, never inside the call";
  frame();
  MainMenu& menu = main_menu();
  EXPECT_TRUE(menu.RequesT);
  ASSERT_TRUE(menu.currentConsent.has_value());
  EXPECT_EQ(menu.currentConsent->to_text(), consent.to_text());
  EXPECT_EQ(log_.texts(), Lines{"onConsentInfoUpdated" + consent.to_text()});
  EXPECT_EQ(consent_.delivered, Lines{"onConsentInfoUpdated"});
}

// code_line holds the extra log line for a known code and is empty for a code that has none.
struct FailureRow {
  int code;
  Lines code_line;
};
void PrintTo(const FailureRow& row, std::ostream* out) {
  *out << "code " << row.code;
}

class ConsentFailure : public ConsentInformation, public testing::WithParamInterface<FailureRow> {};

TEST_P(ConsentFailure, logs_the_failure_its_reason_and_the_line_of_its_code) {
  consent_.info_failed({"no network", GetParam().code});
  frame();
  // Two lines come for each code in the table, the second carrying the reason text; the line for
  // the code, if there is one, follows them.
  Lines expected{"onFailedToUpdateConsentInfo", "onFailedToUpdateConsentInfo Reason: no network"};
  expected.insert(expected.end(), GetParam().code_line.begin(), GetParam().code_line.end());
  EXPECT_EQ(log_.texts(), expected);
  EXPECT_FALSE(main_menu().RequesT);
  EXPECT_FALSE(main_menu().currentConsent.has_value());
}

// Codes 0 to 3 have a line of their own. 9 and -1 lie outside that range on either side and must
// add nothing to the two general lines.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConsentFailure,
    testing::Values(
        FailureRow{0, {"onFailedToUpdateConsentInfo - UNKNOWN"}},
        FailureRow{1,
                   {"onFailedToUpdateConsentInfo - INTERNAL - Error on SDK side. Includes "
                    "JS-bridge or encoding/decoding errors"}},
        FailureRow{
            2, {"onFailedToUpdateConsentInfo - NETWORKING - HTTP errors, parse request/response "}},
        FailureRow{3, {"onFailedToUpdateConsentInfo - INCONSISTENT - Incorrect SDK API usage"}},
        FailureRow{9, {}}, FailureRow{-1, {}}),
    [](const auto& info) {
      // A minus sign is not allowed in a GoogleTest name, so -1 becomes code_minus_1.
      return "code_" + std::string(info.param.code < 0 ? "minus_" : "") +
             std::to_string(info.param.code < 0 ? -info.param.code : info.param.code);
    });

}  // namespace

namespace {

class ConsentAfterTheScene : public testing_support::MainSceneFixture {};

TEST_F(ConsentAfterTheScene, an_answer_that_arrives_after_the_controller_is_gone_reaches_nobody) {
  constexpr int kEmptyScene = 99;
  // A scene with a bare root holds no MainMenu, so loading it leaves the consent answers without a
  // listener.
  scenes_.add(kEmptyScene, [](engine::Scene& s) { s.add_root("empty"); });
  start_main_scene();
  call("load_notad.LoadScene", kEmptyScene);
  // No frame has run since the call, so the old scene and its controller are gone before either
  // answer is raised.
  ASSERT_EQ(engine_->scene()->build_index(), kEmptyScene);
  consent_.info_updated(platform::Consent{});
  consent_.info_failed({"late", 2});
  // Both answers are handled in this frame; the consent double records them as dropped rather than
  // calling into the destroyed controller.
  frame();
  EXPECT_EQ(consent_.delivered,
            (Lines{"dropped onConsentInfoUpdated", "dropped onFailedToUpdateConsentInfo"}));
}

}  // namespace
