// The two start-up sequences on s1, measured in simulated time: Splash2 (no consent form) and
// Splash1 (after the form), their phase actions and durations at several frame steps, the
// loading text's cycle, and start2scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/main_menu.hpp"
#include "platform/consent.hpp"
#include "tests/app/shell/advertising_calls.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using Lines = std::vector<std::string>;

constexpr engine::Ticks kHalfSecond = engine::kTicksPerSecond / 2;

class StartUp : public testing_support::MainSceneFixture {
 protected:
  // Where a sequence of `waits` half-second waits started in the frame at `start` ends at this
  // frame step: each wait ends on the first frame at or after its due time.
  engine::Ticks end_of(engine::Ticks start, int waits) const {
    const engine::Ticks frames_per_wait = (kHalfSecond + step_ - 1) / step_;
    return start + waits * frames_per_wait * step_;
  }

  // Runs frames until `done` holds (at most `limit` seconds) and returns the frame's time.
  template <typename Done>
  engine::Ticks time_when(Done done, double limit = 30) {
    const engine::Ticks end = now_ + engine::seconds_to_ticks(limit);
    while (now_ < end) {
      frame();
      if (done()) {
        return now_;
      }
    }
    ADD_FAILURE() << "waited " << limit << " s in vain";
    return -1;
  }

  bool logged(const std::string& text) { return log_.contains(text); }
  // The advertising calls that followed the set-up (which ends with the listeners).
  Lines after_set_up() const {
    Lines out;
    bool past = false;
    for (const auto& c : ads_.calls) {
      if (past) {
        out.push_back(c);
      }
      past = past || c == "set_rewarded_video_callbacks set";
    }
    return out;
  }
  bool s2_shown() { return object("s2").active_self(); }
  bool called(const std::string& call) {
    for (const auto& c : ads_.calls) {
      if (c == call) {
        return true;
      }
    }
    return false;
  }

  // Delivers the consent answer that needs no form; returns the frame's time. The per-frame
  // check of the next frame starts Splash2.
  engine::Ticks consent_without_form() {
    consent_.info_updated(platform::Consent{});
    frame();
    return now_;
  }
  // Gets the form up and closed; returns the time of the frame that delivered the close, in
  // which Splash1 starts.
  engine::Ticks consent_form_closed() {
    consent_.should_show = platform::ShouldShow::True;
    consent_.info_updated(platform::Consent{});
    frames(2);
    consent_.form_loaded();
    frames(2);
    platform::Consent given;
    given.zone = platform::ConsentZone::GDPR;
    given.status = platform::ConsentStatus::Personalized;
    consent_.form_closed(given);
    frame();
    return now_;
  }
};

const double kFrameSteps[] = {0.010, 0.016667, 0.033, 0.1};

TEST_F(StartUp, Splash2_caches_after_4_5_seconds_and_shows_s2_after_13_5_at_any_frame_step) {
  for (double step : kFrameSteps) {
    SCOPED_TRACE("frame step " + std::to_string(step));
    step_ = engine::seconds_to_ticks(step);
    start_main_scene();
    log_.clear();
    const engine::Ticks arrival = consent_without_form();
    ads_.clear();
    const engine::Ticks cached = time_when([&] { return logged("InterstitialCache"); });
    EXPECT_EQ(cached, end_of(arrival + step_, 9));
    EXPECT_GE(cached - arrival, engine::seconds_to_ticks(4.5));
    EXPECT_EQ(after_set_up(), (Lines{"cache interstitial", "cache rewarded"}));
    const engine::Ticks shown = time_when([&] { return s2_shown(); });
    EXPECT_EQ(shown, end_of(arrival + step_, 27));
    EXPECT_GE(shown - arrival, engine::seconds_to_ticks(13.5));
    EXPECT_EQ(after_set_up(),
              (Lines{"cache interstitial", "cache rewarded", "show banner-top default"}));
  }
}

TEST_F(StartUp, Splash1_sets_up_after_4_5_seconds_caches_after_9_and_shows_s2_after_15) {
  for (double step : kFrameSteps) {
    SCOPED_TRACE("frame step " + std::to_string(step));
    step_ = engine::seconds_to_ticks(step);
    start_main_scene();
    const engine::Ticks closed = consent_form_closed();
    log_.clear();
    ads_.clear();
    const engine::Ticks set_up = time_when([&] { return !ads_.calls.empty(); });
    EXPECT_EQ(set_up, end_of(closed, 9));
    EXPECT_EQ(ads_.calls.front(), testing_support::testing_call());
    const engine::Ticks cached = time_when([&] { return called("cache interstitial"); });
    EXPECT_EQ(cached, end_of(closed, 18));
    EXPECT_EQ(ads_.calls.back(), "cache rewarded");
    const engine::Ticks shown = time_when([&] { return s2_shown(); });
    EXPECT_EQ(shown, end_of(closed, 30));
    EXPECT_GE(shown - closed, engine::seconds_to_ticks(15));
    EXPECT_EQ(ads_.calls.back(), "show banner-top default");
    EXPECT_FALSE(logged("InterstitialCache")) << "Splash1 caches without a log line";
  }
}

TEST_F(StartUp, the_loading_text_cycles_its_three_ten_character_texts_every_half_second) {
  struct Row {
    const char* sequence;
    bool with_form;
    int passes;
  };
  for (const Row row : {Row{"Splash2", false, 9}, Row{"Splash1", true, 10}}) {
    SCOPED_TRACE(row.sequence);
    step_ = engine::seconds_to_ticks(0.01);
    start_main_scene();
    const engine::Ticks started = (row.with_form ? consent_form_closed() : consent_without_form());
    std::vector<std::pair<engine::Ticks, std::string>> changes;
    std::string current = object("LoadingText").text()->text();
    while (!s2_shown() && now_ - started < engine::seconds_to_ticks(20)) {
      frame();
      const std::string& text = object("LoadingText").text()->text();
      if (text != current) {
        changes.emplace_back(now_, text);
        current = text;
      }
    }
    ASSERT_EQ(changes.size(), static_cast<std::size_t>(row.passes * 3));
    // Splash2 starts in the frame after the answer, Splash1 in the frame of the close.
    engine::Ticks previous = row.with_form ? started : started + step_;
    const char* cycle[] = {"Loading.  ", "Loading.. ", "Loading..."};
    for (std::size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(changes[i].second, cycle[i % 3]) << "change " << i;
      EXPECT_EQ(changes[i].second.size(), 10u);
      EXPECT_EQ(changes[i].first - previous, kHalfSecond) << "change " << i;
      previous = changes[i].first;
    }
    EXPECT_EQ(current, "Loading...");
  }
}

TEST_F(StartUp, start2scene_shows_the_banner_backdrop_and_s2_and_hides_only_s1) {
  start_main_scene();
  consent_without_form();
  object("s7").set_active(true);  // shown by something else meanwhile
  ASSERT_FALSE(object("backAds").active_self());
  run_for(14);
  EXPECT_TRUE(object("backAds").active_self());
  EXPECT_EQ(shown_screens(), (Screens{"s2", "s7"}));
}

TEST_F(StartUp, without_a_consent_answer_s1_stays_with_its_text) {
  start_main_scene();
  run_for(30);
  EXPECT_EQ(shown_screens(), Screens{"s1"});
  EXPECT_EQ(object("LoadingText").text()->text(), "Loading...");
  EXPECT_TRUE(ads_.calls.empty());
}

}  // namespace
