// The splash scenes and their components: 0 -> 1 -> 2 five seconds apart, once per process; sp
// changes no scene; AnalyticsStart starts the analytics SDK in its order and its messaging
// listener never logs the token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/main_scene.hpp"
#include "app/scenes/splash_scenes.hpp"
#include "app/shell/analytics_start.hpp"
#include "app/shell/splash.hpp"
#include "build_settings.hpp"
#include "engine/core/engine.hpp"
#include "sdk/analytics/analytics_stand_in.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using app::Splash;
using app::Splash1;
using Lines = std::vector<std::string>;

class SplashScenes : public testing_support::MainSceneFixture {
 protected:
  SplashScenes()
      : analytics_(root_ / "analytics.jsonl", engine_->events(), [this] { return now_; }) {
    analytics_.on_call = [this](const std::string& call, const std::string& args) {
      // Joins the call and its arguments with one space and adds none when there are no arguments,
      // so the expected lines carry no trailing blank.
      analytics_calls_.push_back(args.empty() ? call : call + " " + args);
    };
    services().analytics = &analytics_;
  }
  // analytics_ belongs to this class and is destroyed before the base fixture, so the run has to
  // end here, while the services still point at a live object.
  ~SplashScenes() override { end_run(); }

  int scene_index() { return engine_->scene()->build_index(); }

  sdk::AnalyticsStandIn analytics_;
  Lines analytics_calls_;
};

TEST_F(SplashScenes, the_app_opens_through_both_splashes_5_seconds_each_onto_the_main_scene) {
  // With 10 ms frames 4.99 s is 499 frames and the next 0.01 s is the 500th, so the test sees the
  // scene one frame before and right at the change.
  step_ = engine::seconds_to_ticks(0.01);
  load_scene(app::kFirstSplashSceneIndex);
  run_for(4.99);
  EXPECT_EQ(scene_index(), 0);
  EXPECT_EQ(Splash::SceneNumber, 0);
  run_for(0.01);
  EXPECT_EQ(scene_index(), 1);
  EXPECT_EQ(Splash::SceneNumber, 1);
  run_for(4.99);
  EXPECT_EQ(scene_index(), 1);
  run_for(0.01);
  EXPECT_EQ(scene_index(), app::kMainSceneIndex);
  EXPECT_EQ(Splash1::SceneNumber1, 2);
  EXPECT_EQ(shown_screens(), Screens{"s1"});
  EXPECT_EQ(consent_.calls.size(), 1u) << "the main scene's consent request went out";
}

TEST_F(SplashScenes, each_splash_redirects_once_per_process) {
  load_scene(app::kFirstSplashSceneIndex);
  // Two waits of five seconds end at about 10 s, so 11 s is enough to reach the main scene.
  run_for(11);
  ASSERT_EQ(scene_index(), app::kMainSceneIndex);
  for (int splash : {app::kFirstSplashSceneIndex, app::kSecondSplashSceneIndex}) {
    SCOPED_TRACE(splash);
    load_scene(splash);
    // Twelve seconds would be enough for both redirects in a row, so a splash still showing has
    // not redirected at all.
    run_for(12);
    EXPECT_EQ(scene_index(), splash) << "a second visit redirected again";
  }
  EXPECT_EQ(Splash::SceneNumber, 1);
  EXPECT_EQ(Splash1::SceneNumber1, 2);
}

TEST_F(SplashScenes, a_splash_left_before_its_time_redirects_on_the_next_visit) {
  load_scene(app::kFirstSplashSceneIndex);
  run_for(3);
  load_scene(app::kMainSceneIndex);
  // Three seconds in the splash and three here pass the five-second mark; SceneNumber still at 0
  // shows that the abandoned wait ended with its scene.
  run_for(3);
  EXPECT_EQ(Splash::SceneNumber, 0);
  load_scene(app::kFirstSplashSceneIndex);
  run_for(5.1);
  EXPECT_EQ(scene_index(), 1);
}

TEST_F(SplashScenes, sp_marks_the_start_and_never_changes_the_scene) {
  constexpr int kSpScene = 97;
  // sp gets a scene of its own, so a change of scene could come from no other component.
  scenes_.add(kSpScene, [](engine::Scene& s) { s.add_root("root").add_component<app::sp>(); });
  ASSERT_FALSE(app::sp::StartApp);
  load_scene(kSpScene);
  EXPECT_TRUE(app::sp::StartApp);
  // Forty seconds is eight times a splash's wait.
  run_for(40);
  EXPECT_EQ(scene_index(), kSpScene);
  EXPECT_EQ(app::sp::SceneNumber, 0);
}

// --- analytics

TEST_F(SplashScenes, the_first_splash_starts_analytics_in_order_with_the_builds_key) {
  load_scene(app::kFirstSplashSceneIndex);
  const std::string key = build_settings::kAnalyticsApiKey;
  // The whole list is compared, so an extra, missing or reordered call fails the test. The timed
  // event is logged and ended within the start itself.
  EXPECT_EQ(
      analytics_calls_,
      (Lines{"analytics.start crashReporting=true logging=true logLevel=verbose "
             "messaging=true apiKey=" +
                 key,
             "analytics.getAgentVersion", "analytics.getReleaseVersion",
             "analytics.setReportLocation true", "analytics.setUserProperty registered_user True",
             "analytics.setMessagingListener", "analytics.logEvent Sample Event",
             "analytics.logTimedEvent Sample Timed Event Author=Analytics SDK "
             "Status=Registered",
             "analytics.endTimedEvent Sample Timed Event"}));
  EXPECT_EQ(log_.texts(),
            (Lines{"AgentVersion: 140", "ReleaseVersion: 14.0.0", "Log event status: EventRecorded",
                   "Log timed event status: EventRecorded"}));
  EXPECT_TRUE(analytics_.reports_location());
  EXPECT_EQ(analytics_.user_property(platform::kRegisteredUserProperty), "True");
  EXPECT_TRUE(analytics_.has_messaging_listener());
  EXPECT_FALSE(analytics_.timed_event_running("Sample Timed Event"));
}

TEST_F(SplashScenes, without_an_analytics_sdk_the_splash_says_so_and_still_redirects) {
  // Removed before the scene loads, because the first splash starts analytics as it is created.
  services().analytics = nullptr;
  load_scene(app::kFirstSplashSceneIndex);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0].level, engine::log::Level::Error);
  EXPECT_EQ(log_.lines()[0].text,
            "AnalyticsStart: no analytics SDK is installed; analytics are not started");
  run_for(5.1);
  EXPECT_EQ(scene_index(), 1);
}

// The listener is called directly here, without an engine or a scene; the capture collects what it
// logs.
TEST(MyMessagingListener, logs_each_message_by_title_and_never_the_token) {
  engine::log::Capture log;
  app::AnalyticsStart::MyMessagingListener listener;
  const platform::AnalyticsMessage message{"New skins", "Three new skins are in"};
  EXPECT_FALSE(listener.on_notification_received(message));
  EXPECT_FALSE(listener.on_notification_clicked(message));
  listener.on_notification_cancelled(message);
  const std::string token = "d41d8cd98f00b204e9800998ecf8427e";
  listener.on_token_refresh(token);
  listener.on_non_analytics_notification_received();
  EXPECT_EQ(
      log.texts(),
      (Lines{"Analytics notification received: New skins",
             "Analytics notification clicked: New skins",
             "Analytics notification cancelled: New skins", "Analytics messaging token refreshed",
             "A notification that did not come through analytics was received"}));
  // Looks for the token itself in each line, so the rule holds even if the expected texts above
  // are changed.
  for (const std::string& line : log.texts()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }
}

TEST_F(SplashScenes, messaging_events_reach_the_listener_on_the_frame_thread) {
  load_scene(app::kFirstSplashSceneIndex);
  log_.clear();
  ASSERT_TRUE(analytics_.refresh_token());
  ASSERT_TRUE(analytics_.receive_notification({"Hello", "body"}));
  // Both events are accepted but still queued; nothing may be logged until a frame runs, and then
  // in the order they were raised.
  EXPECT_TRUE(log_.texts().empty());
  frame();
  EXPECT_EQ(log_.texts(), (Lines{"Analytics messaging token refreshed",
                                 "Analytics notification received: Hello"}));
  EXPECT_EQ(analytics_.notifications_shown(), Lines{"Hello"});
}

}  // namespace
