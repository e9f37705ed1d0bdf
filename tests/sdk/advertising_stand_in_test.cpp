// The advertising stand-in as the app sees it: answers after the latency and only at a frame,
// fills and no-fills, showing, closing, finishing, initialisation and banners.
#include "sdk/ads/advertising_stand_in.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/sdk/frame_clock.hpp"

namespace {

using platform::kAdBanner;
using platform::kAdInterstitial;
using platform::kAdRewardedVideo;
using platform::ShowStyle;
using sdk::AdFill;
using sdk::AdsInit;
using sdk::AdvertisingStandIn;

constexpr int kAllKinds = kAdInterstitial | kAdBanner | kAdRewardedVideo;
const std::string kKey(48, 'a');

// Records every listener call in order, with the simulated time it arrived at.
struct Recorder : platform::BannerListener,
                  platform::InterstitialListener,
                  platform::RewardedVideoListener {
  explicit Recorder(const testing_support::FrameClock& clock) : clock(clock) {}
  const testing_support::FrameClock& clock;
  std::vector<std::string> events;
  std::vector<double> times;

  // Appends to both vectors together, so events[i] arrived at times[i]. A test that clears only
  // events breaks this pairing and may then compare times only from the back.
  void add(std::string event) {
    events.push_back(std::move(event));
    times.push_back(clock.seconds());
  }
  static std::string b(bool v) { return v ? "true" : "false"; }

  void onBannerLoaded(int height, bool precache) override {
    add("onBannerLoaded(" + std::to_string(height) + "," + b(precache) + ")");
  }
  void onBannerFailedToLoad() override { add("onBannerFailedToLoad"); }
  void onBannerShown() override { add("onBannerShown"); }
  void onBannerClicked() override { add("onBannerClicked"); }
  void onBannerExpired() override { add("onBannerExpired"); }
  void onInterstitialLoaded(bool precache) override {
    add("onInterstitialLoaded(" + b(precache) + ")");
  }
  void onInterstitialFailedToLoad() override { add("onInterstitialFailedToLoad"); }
  void onInterstitialShowFailed() override { add("onInterstitialShowFailed"); }
  void onInterstitialShown() override { add("onInterstitialShown"); }
  void onInterstitialClosed() override { add("onInterstitialClosed"); }
  void onInterstitialClicked() override { add("onInterstitialClicked"); }
  void onInterstitialExpired() override { add("onInterstitialExpired"); }
  void onRewardedVideoLoaded(bool precache) override {
    add("onRewardedVideoLoaded(" + b(precache) + ")");
  }
  void onRewardedVideoFailedToLoad() override { add("onRewardedVideoFailedToLoad"); }
  void onRewardedVideoShowFailed() override { add("onRewardedVideoShowFailed"); }
  void onRewardedVideoShown() override { add("onRewardedVideoShown"); }
  void onRewardedVideoFinished(double amount, const std::string& name) override {
    // The cast keeps the text short: 25.0 becomes "25", where std::to_string on a double would
    // give "25.000000". Any fraction is cut off.
    add("onRewardedVideoFinished(" + std::to_string(static_cast<int>(amount)) + "," + name + ")");
  }
  void onRewardedVideoClosed(bool finished) override {
    add("onRewardedVideoClosed(" + b(finished) + ")");
  }
  void onRewardedVideoExpired() override { add("onRewardedVideoExpired"); }
  void onRewardedVideoClicked() override { add("onRewardedVideoClicked"); }
};

class AdvertisingStandInTest : public ::testing::Test {
 protected:
  AdvertisingStandInTest() {
    ads.on_call = [this](const std::string& call, const std::string& args) {
      // A call without arguments is stored without a trailing space, which the exact comparisons
      // of whole lines depend on.
      calls.push_back(args.empty() ? call : call + " " + args);
    };
  }

  // The app's full set-up, as far as the network is concerned.
  void set_up(bool auto_cache = false) {
    // Set before initialize, because a kind left on auto-cache loads by itself after
    // initialisation and would add events that the test never asked for.
    ads.set_auto_cache(kAdInterstitial, auto_cache);
    ads.set_auto_cache(kAdRewardedVideo, auto_cache);
    ads.initialize(kKey, kAllKinds, true);
    // Registering the listeners after initialize loses nothing, since answers are delivered only
    // when a frame runs.
    listen();
  }
  void listen() {
    ads.set_banner_callbacks(&recorder);
    ads.set_interstitial_callbacks(&recorder);
    ads.set_rewarded_video_callbacks(&recorder);
  }
  // Caches one advert and lets the answer arrive.
  void load(int kind) {
    ads.cache(kind);
    // Longer than the default latency of 0.5 s, so the answer has arrived on return. Its event is
    // in the recorder too, so tests that compare later events clear it first.
    clock.run_for(0.6);
  }

  // Declared before ads and recorder because both are built from it; members are initialised in
  // this order and destroyed in reverse, so the clock outlives them.
  testing_support::FrameClock clock;
  AdvertisingStandIn ads{clock.queue, clock.clock()};
  Recorder recorder{clock};
  std::vector<std::string> calls;
};

TEST_F(AdvertisingStandInTest, a_cache_request_is_answered_at_the_first_frame_after_the_latency) {
  set_up();
  clock.run_for(0.1);
  ads.cache(kAdInterstitial);  // at t = 0.1, due at 0.6
  // The checks run before each frame, so the last pass through the loop is the one whose frame
  // reaches 0.6. The small tolerance stops a rounding error in the clock's seconds from adding
  // another frame.
  while (clock.seconds() < 0.6 - 1e-9) {
    EXPECT_TRUE(recorder.events.empty()) << "answered early, at " << clock.seconds();
    EXPECT_FALSE(ads.can_show(kAdInterstitial));
    clock.frame();
  }
  // The frame that reaches 0.6 delivers it, and not before its step of delivery.
  ASSERT_EQ(recorder.events, std::vector<std::string>{"onInterstitialLoaded(false)"});
  EXPECT_GE(recorder.times[0], 0.6 - 1e-9);
  // Delivery must fall within one frame step of the due time, so an answer that is a whole frame
  // late fails here.
  EXPECT_LT(recorder.times[0], 0.6 + engine::ticks_to_seconds(clock.step));
  EXPECT_TRUE(ads.can_show(kAdInterstitial));
}

TEST_F(AdvertisingStandInTest, an_answer_waits_for_a_frame_even_when_its_time_has_come) {
  set_up();
  // With no latency the answer is due at once, which leaves the missing frame as the only thing
  // holding it back.
  ads.set_latency(0);
  ads.cache(kAdRewardedVideo);
  EXPECT_TRUE(recorder.events.empty());  // no listener call from inside the app's own call
  clock.frame();
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onRewardedVideoLoaded(false)"});
}

TEST_F(AdvertisingStandInTest, the_fill_mode_decides_each_answer) {
  struct Case {
    platform::AdType kind;
    AdFill fill;
    std::vector<std::string> events;
    bool can_show;
  };
  const Case cases[] = {
      {kAdInterstitial, AdFill::Fill, {"onInterstitialLoaded(false)"}, true},
      {kAdInterstitial, AdFill::NoFill, {"onInterstitialFailedToLoad"}, false},
      {kAdInterstitial, AdFill::Silent, {}, false},
      {kAdRewardedVideo, AdFill::Fill, {"onRewardedVideoLoaded(false)"}, true},
      {kAdRewardedVideo, AdFill::NoFill, {"onRewardedVideoFailedToLoad"}, false},
      {kAdRewardedVideo, AdFill::Silent, {}, false},
      {kAdBanner, AdFill::Fill, {"onBannerLoaded(50,false)"}, true},
      {kAdBanner, AdFill::NoFill, {"onBannerFailedToLoad"}, false},
      {kAdBanner, AdFill::Silent, {}, false},
  };
  for (const Case& c : cases) {
    testing_support::FrameClock local;
    AdvertisingStandIn network(local.queue, local.clock());
    Recorder heard(local);
    network.set_auto_cache(kAdInterstitial, false);
    network.set_auto_cache(kAdRewardedVideo, false);
    network.initialize(kKey, kAllKinds, true);
    network.set_banner_callbacks(&heard);
    network.set_interstitial_callbacks(&heard);
    network.set_rewarded_video_callbacks(&heard);
    // Must come before the cache call, because a request takes the mode in force when it is made.
    network.set_fill(c.kind, c.fill);
    network.cache(c.kind);
    // Far beyond the latency, so an empty event list for Silent means that no answer came in 30 s,
    // not that it was still on its way.
    local.run_for(30);
    EXPECT_EQ(heard.events, c.events) << platform::ad_type_name(c.kind);
    EXPECT_EQ(network.can_show(c.kind), c.can_show) << platform::ad_type_name(c.kind);
    // The request is counted whatever becomes of it, including when it is never answered.
    EXPECT_EQ(network.cache_requests(c.kind), 1);
  }
}

TEST_F(AdvertisingStandInTest, the_mode_at_the_time_of_the_request_decides_its_answer) {
  set_up();
  ads.cache(kAdInterstitial);
  // The first request is still waiting for its answer here. It loads all the same, and only the
  // second one fails, so the mode belongs to the request and not to the moment of delivery.
  ads.set_fill(kAdInterstitial, AdFill::NoFill);
  ads.cache(kAdInterstitial);
  clock.run_for(1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onInterstitialLoaded(false)",
                                                       "onInterstitialFailedToLoad"}));
  EXPECT_EQ(ads.cache_requests(kAdInterstitial), 2);
}

TEST_F(AdvertisingStandInTest, nothing_loads_before_initialisation_or_for_a_kind_not_initialised) {
  listen();
  ads.cache(kAdInterstitial);
  clock.run_for(1);
  // A request before initialisation is answered with a failure after the latency; it is neither
  // dropped nor kept until initialize is called.
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onInterstitialFailedToLoad"});
  EXPECT_FALSE(ads.can_show(kAdInterstitial));
  EXPECT_FALSE(ads.show(ShowStyle::Interstitial));

  recorder.events.clear();
  // Only banners are initialised, so the rewarded request below fails although the network itself
  // is now running.
  ads.initialize(kKey, kAdBanner, true);
  ads.cache(kAdRewardedVideo);
  clock.run_for(1);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onRewardedVideoFailedToLoad"});
  EXPECT_FALSE(ads.can_show(kAdRewardedVideo, "rewardPlacement"));
}

TEST_F(AdvertisingStandInTest, showing_consumes_the_loaded_advert_and_puts_it_on_screen) {
  set_up();
  load(kAdInterstitial);
  recorder.events.clear();

  ASSERT_TRUE(ads.can_show(kAdInterstitial));
  EXPECT_TRUE(ads.show(ShowStyle::Interstitial));
  // The advert is used up and on screen as soon as show returns; only the listener's event waits
  // for the next frame.
  EXPECT_FALSE(ads.can_show(kAdInterstitial));
  EXPECT_TRUE(ads.is_shown(kAdInterstitial));
  ASSERT_TRUE(ads.advert_on_screen());
  EXPECT_EQ(ads.advert_on_screen()->kind, kAdInterstitial);
  // No frame has run since the show, so the stored time must equal the clock exactly.
  EXPECT_EQ(ads.advert_on_screen()->shown_at, clock.now);
  clock.frame();
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onInterstitialShown"});

  ASSERT_TRUE(ads.close());
  // The close has already cleared the screen, so this show fails for want of a loaded advert. It
  // only returns false: the exact list below has no onInterstitialShowFailed, unlike a show made
  // to fail by fail_next_show.
  EXPECT_FALSE(ads.show(ShowStyle::Interstitial)) << "a second show needs a second load";
  clock.frame();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"onInterstitialShown", "onInterstitialClosed"}));
}

TEST_F(AdvertisingStandInTest, placements_other_than_the_known_ones_cannot_show) {
  set_up();
  load(kAdRewardedVideo);
  EXPECT_TRUE(ads.can_show(kAdRewardedVideo, "rewardPlacement"));
  EXPECT_TRUE(ads.can_show(kAdRewardedVideo, "default"));
  EXPECT_TRUE(ads.can_show(kAdRewardedVideo));
  EXPECT_FALSE(ads.can_show(kAdRewardedVideo, "bonusPlacement"));
  // A refused placement does not use up the advert, which is why the show with a known placement
  // succeeds on the same load.
  EXPECT_FALSE(ads.show(ShowStyle::RewardedVideo, "bonusPlacement"));
  EXPECT_TRUE(ads.show(ShowStyle::RewardedVideo, "rewardPlacement"));
  EXPECT_EQ(ads.advert_on_screen()->placement, "rewardPlacement");
}

TEST_F(AdvertisingStandInTest, show_fail_makes_only_the_next_show_report_show_failed) {
  set_up();
  load(kAdInterstitial);
  recorder.events.clear();
  ads.fail_next_show(kAdInterstitial);
  EXPECT_FALSE(ads.show(ShowStyle::Interstitial));
  EXPECT_FALSE(ads.is_shown(kAdInterstitial));
  EXPECT_FALSE(ads.can_show(kAdInterstitial)) << "the failed advert is used up";
  clock.frame();
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onInterstitialShowFailed"});

  // The failure was spent on the show above, so a fresh load shows normally.
  load(kAdInterstitial);
  EXPECT_TRUE(ads.show(ShowStyle::Interstitial));
  EXPECT_TRUE(ads.is_shown(kAdInterstitial));

  recorder.events.clear();
  // The failure is armed for one kind and waits for that kind's next show: it outlasts the close
  // and the load that follow.
  ads.fail_next_show(kAdRewardedVideo);
  // Clears the interstitial off the screen. Left there, it would make the video's show fail by
  // itself, with the same event, and the test would prove nothing about the armed failure.
  ads.close();
  load(kAdRewardedVideo);
  EXPECT_FALSE(ads.show(ShowStyle::RewardedVideo, "rewardPlacement"));
  clock.frame();
  EXPECT_EQ(recorder.events.back(), "onRewardedVideoShowFailed");
}

TEST_F(AdvertisingStandInTest, a_finished_video_reports_finished_then_closed_true_in_one_frame) {
  set_up();
  load(kAdRewardedVideo);
  ASSERT_TRUE(ads.show(ShowStyle::RewardedVideo, "rewardPlacement"));
  // Delivers onRewardedVideoShown, so that the clear below removes it and the list holds only the
  // events of the finish.
  clock.frame();
  recorder.events.clear();
  // Cleared together with events, because times[0] and times[1] are read by index below.
  recorder.times.clear();

  EXPECT_TRUE(ads.finish(25, "gems"));
  EXPECT_FALSE(ads.is_shown(kAdRewardedVideo));
  // The first finish took the video off the screen at once, so the second call finds nothing to
  // finish and adds no event.
  EXPECT_FALSE(ads.finish(25, "gems")) << "only once";
  clock.frame();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onRewardedVideoFinished(25,gems)",
                                                       "onRewardedVideoClosed(true)"}));
  // Equal times show that both events came in the same frame, the reward before the close.
  EXPECT_EQ(recorder.times[0], recorder.times[1]);
}

TEST_F(AdvertisingStandInTest, a_video_closed_early_reports_closed_false_and_no_reward) {
  set_up();
  load(kAdRewardedVideo);
  ASSERT_TRUE(ads.show(ShowStyle::RewardedVideo, "rewardPlacement"));
  // No play time is set in this test, so the video stays up until it is closed; the run also
  // delivers the shown event before the clear.
  clock.run_for(3);
  recorder.events.clear();
  EXPECT_TRUE(ads.close());
  clock.run_for(1);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onRewardedVideoClosed(false)"});
}

TEST_F(AdvertisingStandInTest, close_and_finish_need_the_right_advert_on_screen) {
  set_up();
  EXPECT_FALSE(ads.close());
  EXPECT_FALSE(ads.finish(10, "coins"));
  EXPECT_FALSE(ads.click());
  load(kAdInterstitial);
  ads.show(ShowStyle::Interstitial);
  EXPECT_FALSE(ads.finish(10, "coins")) << "an interstitial has no reward";
  // The refused finish must leave the interstitial where it is, not close it as a side effect.
  EXPECT_TRUE(ads.is_shown(kAdInterstitial));
}

TEST_F(AdvertisingStandInTest, a_second_full_screen_advert_cannot_cover_the_first) {
  set_up();
  load(kAdInterstitial);
  load(kAdRewardedVideo);
  ASSERT_TRUE(ads.show(ShowStyle::Interstitial));
  clock.frame();
  recorder.events.clear();
  // Refused because the screen is taken. The listener hears a show failure, as with
  // fail_next_show, but here the loaded video is kept and can still be shown afterwards.
  EXPECT_FALSE(ads.show(ShowStyle::RewardedVideo, "rewardPlacement"));
  clock.frame();
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onRewardedVideoShowFailed"});
  EXPECT_TRUE(ads.can_show(kAdRewardedVideo, "rewardPlacement")) << "kept for later";
  EXPECT_TRUE(ads.is_shown(kAdInterstitial));
}

TEST_F(AdvertisingStandInTest, the_person_may_close_an_interstitial_after_its_countdown) {
  set_up();
  load(kAdInterstitial);
  ads.show(ShowStyle::Interstitial);
  EXPECT_FALSE(ads.person_may_close());
  // The countdown starts at the show, and no frame has run since, so the full 5 s are left.
  EXPECT_DOUBLE_EQ(ads.seconds_until_closable(), 5.0);
  clock.run_for(4.9);
  EXPECT_FALSE(ads.person_may_close());
  // 4.9 s and then 5.1 s after the show: the two checks lie on either side of the 5 s limit, each
  // 0.1 s away, so rounding to whole frames does not matter. Past the limit the remaining time
  // reads 0, not -0.1.
  clock.run_for(0.2);
  EXPECT_TRUE(ads.person_may_close());
  EXPECT_EQ(ads.seconds_until_closable(), 0);
}

TEST_F(AdvertisingStandInTest, with_a_play_time_a_video_finishes_by_itself) {
  set_up();
  // The play time is given in engine ticks, hence the conversion from seconds.
  ads.set_play_time(engine::seconds_to_ticks(15));
  ads.set_reward(10, "coins");
  load(kAdRewardedVideo);
  ads.show(ShowStyle::RewardedVideo, "rewardPlacement");
  const double shown = clock.seconds();
  // Half of the 15 s play time, so progress is about 0.5 with about 7.5 s left. The tolerances
  // allow for the clock moving in whole frames.
  clock.run_for(7.5);
  EXPECT_NEAR(ads.play_progress(), 0.5, 0.01);
  EXPECT_NEAR(ads.seconds_until_finished(), 7.5, 0.02);
  // Brings the total to about 15.5 s, just past the end, so the video finishes with the reward
  // from set_reward and nobody calls finish.
  clock.run_for(8);
  EXPECT_EQ(ads.seconds_until_finished(), 0);
  EXPECT_FALSE(ads.is_shown(kAdRewardedVideo));
  ASSERT_GE(recorder.events.size(), 2u);
  // The last two entries are compared because the loaded and shown events are still in the
  // recorder.
  EXPECT_EQ(recorder.events[recorder.events.size() - 2], "onRewardedVideoFinished(10,coins)");
  EXPECT_EQ(recorder.events.back(), "onRewardedVideoClosed(true)");
  EXPECT_GE(recorder.times.back(), shown + 15 - 1e-9);
}

TEST_F(AdvertisingStandInTest, a_video_closed_before_its_play_time_does_not_finish_later) {
  set_up();
  ads.set_play_time(engine::seconds_to_ticks(15));
  load(kAdRewardedVideo);
  ads.show(ShowStyle::RewardedVideo, "rewardPlacement");
  clock.run_for(2);
  ads.close();
  load(kAdRewardedVideo);
  ads.show(ShowStyle::RewardedVideo, "rewardPlacement");  // a new video, shown at about 3.2 s
  clock.frame();
  recorder.events.clear();
  // The first video was shown at about 0.6 s and would have ended at 15.6 s. The second, shown at
  // about 3.2 s, ends at about 18.2 s. This run stops near 16.2 s, between the two, so a finish
  // left over from the first video would show up as an event and take the second off the screen.
  clock.run_for(13);  // past the first video's end
  EXPECT_TRUE(ads.is_shown(kAdRewardedVideo));
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(AdvertisingStandInTest, initialisation_is_recorded_by_how_consent_was_given) {
  struct Case {
    std::function<void(AdvertisingStandIn&)> init;
    AdsInit mode;
  };
  // Some of the lambdas below capture this object by reference, so it must stay alive until the
  // loop has run them.
  platform::Consent consent;
  consent.zone = platform::ConsentZone::GDPR;
  consent.status = platform::ConsentStatus::Personalized;
  consent.iab_consent_string = "CPsecret";
  const Case cases[] = {
      {[](AdvertisingStandIn&) {}, AdsInit::None},
      {[](AdvertisingStandIn& a) { a.initialize(kKey, kAllKinds, true); }, AdsInit::HasConsentTrue},
      {[](AdvertisingStandIn& a) { a.initialize(kKey, kAllKinds, false); },
       AdsInit::HasConsentFalse},
      {[&](AdvertisingStandIn& a) { a.initialize(kKey, kAllKinds, consent); },
       AdsInit::ConsentObject},
      // A network keeps its first initialisation; a later one changes nothing.
      {[&](AdvertisingStandIn& a) {
         // The first call decides the mode: after false and then a consent object, init_mode still
         // reports HasConsentFalse.
         a.initialize(kKey, kAllKinds, false);
         a.initialize(kKey, kAllKinds, consent);
       },
       AdsInit::HasConsentFalse},
      // Without an application key there is no initialisation.
      {[](AdvertisingStandIn& a) { a.initialize("", kAllKinds, true); }, AdsInit::None},
  };
  for (const Case& c : cases) {
    testing_support::FrameClock local;
    AdvertisingStandIn network(local.queue, local.clock());
    c.init(network);
    EXPECT_EQ(network.init_mode(), c.mode) << sdk::name_of(c.mode);
  }

  ads.initialize(kKey, kAllKinds, consent);
  ASSERT_TRUE(ads.init_consent());
  EXPECT_EQ(ads.init_consent()->status, platform::ConsentStatus::Personalized);
  EXPECT_EQ(ads.init_app_key(), kKey);
  EXPECT_EQ(ads.init_ad_types(), kAllKinds);
  // The comparison covers the whole line, so it also fixes what is left out: the zone and the
  // status appear, the IAB consent string does not.
  EXPECT_EQ(calls.back(), "ads.initialize " + kKey +
                              " interstitial|banner|rewarded consent=object zone=GDPR "
                              "status=PERSONALIZED");
}

TEST_F(AdvertisingStandInTest, calls_are_reported_with_their_arguments_as_passed) {
  ads.set_testing(true);
  ads.disable_location_permission_check();
  ads.set_auto_cache(kAdInterstitial, false);
  // The test leaves out set_up because its calls would be recorded as well and the list below is
  // compared in full.
  ads.initialize(kKey, kAllKinds, false);
  ads.cache(kAdInterstitial);
  // Nothing has loaded yet. The call is recorded as passed whatever it returns, and the same goes
  // for the show that follows.
  ads.can_show(kAdRewardedVideo, "rewardPlacement");
  ads.show(ShowStyle::BannerTop, "default");
  ads.show_banner_view(1728, platform::BannerGravity::Center, "default");
  ads.hide(kAdBanner);
  ads.destroy(kAdBanner);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "ads.setTesting true",
                       "ads.disableLocationPermissionCheck",
                       "ads.setAutoCache interstitial false",
                       "ads.initialize " + kKey + " interstitial|banner|rewarded consent=false",
                       "ads.cache interstitial",
                       "ads.canShow rewarded rewardPlacement",
                       "ads.show banner-top default",
                       "ads.showBannerView 1728 center default",
                       "ads.hide banner",
                       "ads.destroy banner",
                   }));
  // Settings are looked up by the call's name without the "ads." prefix, followed by the advert
  // kind where the call takes one; the value is the remaining argument as text.
  EXPECT_EQ(ads.setting("setTesting"), "true");
  EXPECT_EQ(ads.setting("setAutoCache interstitial"), "false");
}

TEST_F(AdvertisingStandInTest, auto_caching_left_on_loads_by_itself_without_counting_as_a_request) {
  set_up(/*auto_cache=*/true);
  clock.run_for(1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"onInterstitialLoaded(false)",
                                                       "onRewardedVideoLoaded(false)"}));
  EXPECT_EQ(ads.cache_requests(kAdInterstitial), 0);
  // Uses up the loaded interstitial, so the one that can be shown a second later must be a new
  // load.
  ads.show(ShowStyle::Interstitial);
  ads.close();
  clock.run_for(1);
  EXPECT_TRUE(ads.can_show(kAdInterstitial)) << "the next one is fetched after a close";

  testing_support::FrameClock local;
  AdvertisingStandIn manual(local.queue, local.clock());
  manual.set_auto_cache(kAdInterstitial, false);
  manual.set_auto_cache(kAdRewardedVideo, false);
  manual.initialize(kKey, kAllKinds, true);
  local.run_for(5);
  // With auto-cache off for both full-screen kinds, initialisation queues nothing, not even for
  // banners, which are initialised here too.
  EXPECT_EQ(local.queue.pending(), 0u);
  EXPECT_FALSE(manual.can_show(kAllKinds));
}

TEST_F(AdvertisingStandInTest, a_banner_shown_before_it_loaded_appears_when_the_load_answers) {
  set_up();
  // No cache call comes first: showing a banner starts its load. The result is true because the
  // request was accepted, although nothing is on screen until the load answers.
  EXPECT_TRUE(ads.show(ShowStyle::BannerTop, "default"));
  EXPECT_FALSE(ads.is_shown(kAdBanner));
  clock.run_for(0.6);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"onBannerLoaded(50,false)", "onBannerShown"}));
  ASSERT_TRUE(ads.banner_on_screen());
  EXPECT_EQ(ads.banner_on_screen()->place, AdvertisingStandIn::BannerPlace::Top);
  EXPECT_EQ(ads.banner_on_screen()->placement, "default");

  ads.hide(kAdBanner);
  EXPECT_FALSE(ads.is_shown(kAdBanner));
  recorder.events.clear();
  // Hiding kept the loaded banner, so one frame is enough and no second onBannerLoaded is heard.
  EXPECT_TRUE(ads.show(ShowStyle::BannerLeft));
  clock.frame();
  EXPECT_EQ(ads.banner_on_screen()->place, AdvertisingStandIn::BannerPlace::Left);
  EXPECT_EQ(recorder.events, std::vector<std::string>{"onBannerShown"}) << "still loaded";
}

TEST_F(AdvertisingStandInTest, a_banner_view_sits_where_asked_and_hides_on_its_own_call) {
  set_up();
  load(kAdBanner);
  ads.show_banner_view(1728, platform::BannerGravity::Center, "default");
  // The banner was already loaded, so the view is on screen at once, without a frame in between.
  ASSERT_TRUE(ads.banner_on_screen());
  EXPECT_EQ(ads.banner_on_screen()->place, AdvertisingStandIn::BannerPlace::View);
  EXPECT_EQ(ads.banner_on_screen()->y, 1728);
  EXPECT_EQ(ads.banner_on_screen()->gravity, platform::BannerGravity::Center);
  // A banner view and a banner shown by style are hidden by separate calls, so hiding the wrong
  // one leaves the advert up.
  ads.hide(kAdBanner);
  EXPECT_TRUE(ads.is_shown(kAdBanner)) << "hide(banner) leaves a banner view alone";
  ads.hide_banner_view();
  EXPECT_FALSE(ads.is_shown(kAdBanner));
}

TEST_F(AdvertisingStandInTest, destroying_the_banner_drops_its_load_in_flight) {
  set_up();
  ads.show(ShowStyle::BannerTop, "default");
  // Called before the latency has passed. Destroying cancels the pending show as well as the load,
  // so neither a loaded nor a shown event follows.
  ads.destroy(kAdBanner);
  clock.run_for(1);
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_FALSE(ads.is_shown(kAdBanner));
  EXPECT_FALSE(ads.can_show(kAdBanner));
}

TEST_F(AdvertisingStandInTest, clicks_and_expiry_reach_the_listener) {
  set_up();
  load(kAdBanner);
  load(kAdInterstitial);
  ads.show(ShowStyle::BannerTop, "default");
  clock.frame();
  recorder.events.clear();
  // The interstitial is loaded but not shown, so the click goes to the banner, the only advert on
  // screen.
  EXPECT_TRUE(ads.click());
  // Expiry drops an advert that is loaded but not shown. For a kind with nothing loaded, the next
  // line gets false and the listener hears nothing.
  EXPECT_TRUE(ads.expire(kAdInterstitial));
  EXPECT_FALSE(ads.expire(kAdRewardedVideo)) << "nothing loaded to expire";
  clock.frame();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"onBannerClicked", "onInterstitialExpired"}));
  EXPECT_FALSE(ads.can_show(kAdInterstitial));
}

TEST_F(AdvertisingStandInTest, events_find_no_one_once_the_listener_is_gone) {
  set_up();
  ads.cache(kAdInterstitial);
  // The listener is looked up when the answer is delivered, not when the request is made. Clearing
  // it here silences a request already in flight, while the advert itself still becomes ready.
  ads.set_interstitial_callbacks(nullptr);  // the app's listener is being destroyed
  clock.run_for(1);
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_TRUE(ads.can_show(kAdInterstitial)) << "the advert still loaded";

  auto gone = std::make_unique<AdvertisingStandIn>(clock.queue, clock.clock());
  gone->initialize(kKey, kAllKinds, true);
  // The recorder stays alive and registered, so an answer delivered after the reset would appear
  // in its events.
  gone->set_interstitial_callbacks(&recorder);
  gone->cache(kAdInterstitial);
  gone.reset();
  clock.run_for(1);  // the queued answer must not reach into the destroyed stand-in
  EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
