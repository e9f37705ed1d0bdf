// MainMenu and the advertising SDK: the set-ups' exact call order, every event's log line and
// effect, the 10-second retries, the reward through the install gate and the skin gate, the
// saved notice (which stays away after a failed save), the banner operations and the banner's
// end with the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/shell/main_menu.hpp"
#include "app/skins/save_skin.hpp"
#include "engine/core/log.hpp"
#include "platform/advertising.hpp"
#include "sdk/gallery/gallery_stand_in.hpp"
#include "tests/app/shell/advertising_calls.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using app::MainMenu;
using app::SaveSkin;
using testing_support::FakeAds;
using Lines = std::vector<std::string>;

class Advertising : public testing_support::MainSceneFixture {
 protected:
  Advertising()
      : gallery_((root_ / "gallery").string(), [this](std::function<void()> fn) {
          // The gallery's answers go through the engine's event queue at the current time, so they
          // arrive in step with the simulated frames.
          engine_->events().post(now_, std::move(fn));
        }) {
    // A refused file is recorded with a suffix, so comparing saved_ with a bare file name also
    // checks that the gallery granted the save.
    gallery_.on_call = [this](const sdk::GalleryCall& call) {
      saved_.push_back(call.file_name +
                       (call.status == platform::GalleryStatus::Granted ? "" : " refused"));
    };
    // The scene's services hold the address of this member, so it has to be in place before a test
    // starts the scene.
    services().gallery = &gallery_;
  }

  // Start-up with no consent form: the per-frame check runs the full set-up.
  void start_with_adverts() {
    start_main_scene();
    // An empty consent is still an answer, and the set-up waits for one. Two frames are enough for
    // it to arrive and for the per-frame check to act on it.
    consent_.info_updated(platform::Consent{});
    frames(2);
    ASSERT_EQ(ads_.rewarded_listener, &main_menu()) << "the set-up did not run";
    // The set-up's own calls and lines are dropped here, so that tests can compare whole lists
    // with only what they caused.
    ads_.clear();
    log_.clear();
  }

  // Runs `seconds` of frames and returns the times (since now) at which `call` was made.
  std::vector<double> times_of(const std::string& call, double seconds) {
    std::vector<double> times;
    const double start = this->seconds();
    const engine::Ticks end = now_ + engine::seconds_to_ticks(seconds);
    // Index of the first call not looked at yet. It starts at 0, so the caller clears ads_ first,
    // or older calls would be timed as if made in the first frame.
    std::size_t seen = 0;
    while (now_ < end) {
      frame();
      // Several calls can be made in one frame; each is examined once and gets the time of that
      // frame, so the times are no finer than step_.
      for (; seen < ads_.calls.size(); ++seen) {
        if (ads_.calls[seen] == call) {
          times.push_back(this->seconds() - start);
        }
      }
    }
    return times;
  }

  bool notice_shown() { return object("toast").active_self(); }
  // When, within `seconds`, the notice came up and went down again (since now); -1 for never.
  std::pair<double, double> notice_times(double seconds) {
    // Both times are taken from the first change only. The loop still runs for the whole window,
    // and a notice that is up at the end leaves down at -1.
    double up = -1;
    double down = -1;
    const double start = this->seconds();
    const engine::Ticks end = now_ + engine::seconds_to_ticks(seconds);
    while (now_ < end) {
      frame();
      if (notice_shown() && up < 0) {
        up = this->seconds() - start;
      }
      // The notice is hidden before it first appears as well, so its end counts only once a start
      // has been seen.
      if (!notice_shown() && up >= 0 && down < 0) {
        down = this->seconds() - start;
      }
    }
    return {up, down};
  }

  sdk::GalleryStandIn gallery_;
  Lines saved_;  // file names handed to the gallery, in order
};

// --- set-ups

TEST_F(Advertising, initialize_passes_the_held_consent_on_or_else_the_has_consent_flag_true) {
  platform::Consent given;
  given.zone = platform::ConsentZone::GDPR;
  given.status = platform::ConsentStatus::PartlyPersonalized;
  given.iab_consent_string = "CPtest";
  struct Row {
    const char* label;
    std::optional<platform::Consent> held;
    std::function<void(MainMenu&)> run;
    std::string consent_argument;
  };
  // The last two rows cross the argument with the held consent: initWithConsent(false) with a
  // consent held still sends has_consent=true, so neither the argument nor the held consent
  // reaches the SDK on that path.
  const Row rows[] = {
      {"initialize with a consent", given, [](MainMenu& m) { m.initialize(); },
       "consent=" + given.to_text()},
      {"initialize with none", std::nullopt, [](MainMenu& m) { m.initialize(); },
       "has_consent=true"},
      {"initWithConsent(false) with a consent", given,
       [](MainMenu& m) { m.initWithConsent(false); }, "has_consent=true"},
      {"initWithConsent(true) with none", std::nullopt,
       [](MainMenu& m) { m.initWithConsent(true); }, "has_consent=true"},
  };
  start_main_scene();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ads_.clear();
    // The consent is put straight into the controller, so each row runs the set-up without waiting
    // for the consent manager.
    main_menu().currentConsent = row.held;
    row.run(main_menu());
    EXPECT_EQ(ads_.calls, testing_support::full_setup_calls(row.consent_argument));
  }
}

// --- events

TEST_F(Advertising, every_event_logs_its_line_and_only_the_closing_and_failing_ones_act) {
  struct Row {
    const char* event;
    std::function<void(FakeAds&)> fire;
    Lines lines;
    Lines calls;      // made at once
    bool opens_gate;  // interIsShow afterwards
  };
  const Row rows[] = {
      {"banner loaded",
       [](FakeAds& a) { a.banner_loaded(50, true); },
       {"onBannerLoaded", "Banner height - 50", "Banner precache - True"},
       {},
       false},
      {"banner loaded, not precached",
       [](FakeAds& a) { a.banner_loaded(90, false); },
       {"onBannerLoaded", "Banner height - 90", "Banner precache - False"},
       {},
       false},
      {"banner failed",
       [](FakeAds& a) { a.banner_failed_to_load(); },
       {"onBannerFailedToLoad"},
       {},
       false},
      {"banner shown", [](FakeAds& a) { a.banner_shown(); }, {"onBannerShown"}, {}, false},
      {"banner clicked", [](FakeAds& a) { a.banner_clicked(); }, {"onBannerClicked"}, {}, false},
      {"banner expired", [](FakeAds& a) { a.banner_expired(); }, {"onBannerExpired"}, {}, false},
      {"interstitial loaded",
       [](FakeAds& a) { a.interstitial_loaded(false); },
       {"onInterstitialLoaded"},
       {},
       false},
      {"interstitial loaded from precache",
       [](FakeAds& a) { a.interstitial_loaded(true); },
       {"A precached interstitial was loaded", "onInterstitialLoaded"},
       {},
       false},
      {"interstitial failed to load",
       [](FakeAds& a) { a.interstitial_failed_to_load(); },
       {"onInterstitialFailedToLoad"},
       {},
       true},
      {"interstitial show failed",
       [](FakeAds& a) { a.interstitial_show_failed(); },
       {"onInterstitialShowFailed"},
       {},
       true},
      {"interstitial shown", [](FakeAds& a) { a.interstitial_shown(); }, {}, {}, false},
      {"interstitial closed",
       [](FakeAds& a) { a.interstitial_closed(); },
       {"InterstitialCache"},
       {"cache interstitial"},
       true},
      {"interstitial clicked",
       [](FakeAds& a) { a.interstitial_clicked(); },
       {"onInterstitialClicked"},
       {},
       false},
      {"interstitial expired",
       [](FakeAds& a) { a.interstitial_expired(); },
       {"onInterstitialExpired"},
       {},
       false},
      {"rewarded loaded",
       [](FakeAds& a) { a.rewarded_loaded(true); },
       {"onRewardedVideoLoaded"},
       {},
       false},
      {"rewarded failed to load",
       [](FakeAds& a) { a.rewarded_failed_to_load(); },
       {"onRewardedVideoFailedToLoad"},
       {},
       false},
      {"rewarded show failed",
       [](FakeAds& a) { a.rewarded_show_failed(); },
       {"onRewardedVideoShowFailed"},
       {},
       false},
      {"rewarded shown",
       [](FakeAds& a) { a.rewarded_shown(); },
       {"onRewardedVideoShown"},
       {},
       false},
      {"rewarded closed finished",
       [](FakeAds& a) { a.rewarded_closed(true); },
       {"onRewardedVideoClosed. Finished - True"},
       {"cache rewarded"},
       false},
      {"rewarded closed early",
       [](FakeAds& a) { a.rewarded_closed(false); },
       {"onRewardedVideoClosed. Finished - False"},
       {"cache rewarded"},
       false},
      {"rewarded expired",
       [](FakeAds& a) { a.rewarded_expired(); },
       {"onRewardedVideoExpired"},
       {},
       false},
      {"rewarded clicked",
       [](FakeAds& a) { a.rewarded_clicked(); },
       {"onRewardedVideoClicked"},
       {},
       false},
  };
  start_with_adverts();
  const Lines screens_before = shown_screens();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.event);
    // The flag is static and the closing and failing rows leave it true, so it is shut again
    // before every row; otherwise a later row would seem to open the gate.
    MainMenu::interIsShow = false;
    ads_.clear();
    log_.clear();
    row.fire(ads_);
    // One frame delivers the event. The fetch that follows a failed load is due 10 seconds later
    // and so is not part of this table.
    frame();
    EXPECT_EQ(log_.texts(), row.lines);
    EXPECT_EQ(ads_.calls, row.calls);
    EXPECT_EQ(MainMenu::interIsShow, row.opens_gate);
    // No switch is waiting here, so even the rows that open the gate leave the screens as they
    // were.
    EXPECT_EQ(shown_screens(), screens_before);
  }
}

TEST_F(Advertising, each_failed_load_asks_again_10_seconds_after_it_without_limit) {
  struct Row {
    const char* kind;
    std::function<void(FakeAds&, double)> fail;
    std::string cache_call;
  };
  const Row rows[] = {
      {"interstitial", [](FakeAds& a, double d) { a.interstitial_failed_to_load(d); },
       "cache interstitial"},
      {"rewarded", [](FakeAds& a, double d) { a.rewarded_failed_to_load(d); }, "cache rewarded"},
  };
  start_with_adverts();
  run_for(14);  // start-up's own first fetches are behind us
  // Small steps let the frame times fall exactly on the expected hundredths of a second.
  step_ = engine::seconds_to_ticks(0.01);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    ads_.clear();
    // Two failures in a row, delivered in the next frame and in the frame at 3 s.
    row.fail(ads_, 0.0);
    row.fail(ads_, 3.0);
    // The second failure falls inside the first one's wait, so a shared timer would give a single
    // fetch. The 20 seconds cover both expected fetches, at 10.01 and 13.00, and leave time for an
    // extra one to show.
    const std::vector<double> times = times_of(row.cache_call, 20);
    ASSERT_EQ(times.size(), 2u) << "each failure has its own retry, none merged";
    // The extra 0.01 is the one frame that passes before the first failure is delivered; its 10
    // seconds count from there.
    EXPECT_NEAR(times[0], 0.01 + 10.0, 1e-9);
    EXPECT_NEAR(times[1], 3.0 + 10.0, 1e-9);
  }
}

TEST_F(Advertising, a_failed_show_opens_the_gate_but_fetches_nothing_again) {
  start_with_adverts();
  run_for(14);
  ads_.clear();
  ads_.interstitial_show_failed();
  ads_.rewarded_show_failed();
  // Twelve seconds outlast the 10-second retry of a failed load. The empty call list below covers
  // the rewarded video as well.
  EXPECT_TRUE(times_of("cache interstitial", 12).empty());
  EXPECT_TRUE(ads_.calls.empty());
  EXPECT_TRUE(MainMenu::interIsShow);
}

// --- the reward

TEST_F(Advertising, a_reward_owed_to_an_install_saves_skin_1_runs_the_progress_and_shows_s11) {
  start_with_adverts();
  run_for(14);
  // Both debts are set at once to show which comes first: isDown wins, and the skin's flag stays
  // set for another reward.
  MainMenu::isDown = true;
  SaveSkin::isSkin2 = true;
  log_.clear();
  ads_.rewarded_finished(10, "coins");
  frame();
  EXPECT_EQ(shown_screens(), Screens{"s11"});
  EXPECT_FALSE(MainMenu::isDown);
  EXPECT_TRUE(SaveSkin::isSkin2) << "the install's video leaves the skin gate alone";
  EXPECT_FALSE(object("btnInstall").active_self()) << "the install progress did not start";
  EXPECT_EQ(log_.texts(), Lines{"onRewardedVideoFinished. Reward: 10 coins"});
  // The screen has already changed by now, but the save is looked for one frame later.
  frame();
  EXPECT_EQ(saved_, Lines{app::AppConfig::Skin1});
  // Just past the end of the progress, which clears LoadA and leaves the bar a hair below full.
  run_for(5.1);
  EXPECT_FALSE(MainMenu::LoadA) << "the progress ran to its end";
  EXPECT_FLOAT_EQ(object("loadingImage").image()->fill_amount(), 0.9999993f);
}

TEST_F(Advertising, a_reward_saves_the_lowest_chosen_skin_only_and_returns_to_its_screen) {
  start_with_adverts();
  run_for(14);
  // Both flags are set once, before the loop, so the steps depend on their order: the first reward
  // uses up skin 3 and leaves skin 4 for the second.
  SaveSkin::isSkin3 = true;
  SaveSkin::isSkin4 = true;
  struct Step {
    const char* screen;
    const std::string* file;
    bool skin3;
    bool skin4;
  };
  const Step steps[] = {{"s6", &app::AppConfig::Skin3, false, true},
                        {"s7", &app::AppConfig::Skin4, false, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.screen);
    saved_.clear();
    // Starting each step on s13 makes the return to the skin's own screen visible.
    call("MainMenu.NotAd", "s13");
    ads_.rewarded_finished(10, "coins");
    frames(2);
    EXPECT_EQ(shown_screens(), Screens{step.screen});
    EXPECT_EQ(saved_, Lines{*step.file});
    EXPECT_EQ(SaveSkin::isSkin3, step.skin3);
    EXPECT_EQ(SaveSkin::isSkin4, step.skin4);
    EXPECT_TRUE(MainMenu::LoadA) << "no install progress for a skin";
    // The notice goes down 3 seconds after the reward, so this wait ends it before the next step
    // begins.
    run_for(3.5);
  }
}

TEST_F(Advertising, after_isSkinFalse_a_reward_only_logs_its_line) {
  start_with_adverts();
  run_for(14);
  // All five flags are set so that a single one left uncleared would fail the check below, or save
  // a skin when the reward comes.
  SaveSkin::isSkin1 = SaveSkin::isSkin2 = SaveSkin::isSkin3 = SaveSkin::isSkin4 =
      SaveSkin::isSkin5 = true;
  call("MainMenu.isSkinFalse");
  EXPECT_FALSE(SaveSkin::isSkin1 || SaveSkin::isSkin2 || SaveSkin::isSkin3 || SaveSkin::isSkin4 ||
               SaveSkin::isSkin5);
  call("MainMenu.NotAd", "s13");
  log_.clear();
  ads_.clear();
  ads_.rewarded_finished(10, "coins");
  // A notice would be up from 1 to 3 seconds after the reward, well inside this window.
  const auto [up, down] = notice_times(4);
  EXPECT_EQ(up, -1) << "no notice without a save";
  EXPECT_EQ(shown_screens(), Screens{"s13"});
  EXPECT_TRUE(saved_.empty());
  EXPECT_TRUE(ads_.calls.empty());
  EXPECT_EQ(log_.texts(), Lines{"onRewardedVideoFinished. Reward: 10 coins"});
}

TEST_F(Advertising, a_video_closed_early_pays_nothing_and_fetches_the_next_one) {
  start_with_adverts();
  run_for(14);
  // Both an install and a skin are owed, so a payment by either path would change a flag, the
  // screen or the saved files.
  SaveSkin::isSkin1 = true;
  MainMenu::isDown = true;
  call("MainMenu.NotAd", "s13");
  log_.clear();
  ads_.clear();
  ads_.rewarded_closed(false);
  run_for(3);
  EXPECT_EQ(log_.texts(), Lines{"onRewardedVideoClosed. Finished - False"});
  EXPECT_EQ(ads_.calls, Lines{"cache rewarded"});
  // The debts stay in place, so a later video watched to its end can still pay them.
  EXPECT_TRUE(SaveSkin::isSkin1);
  EXPECT_TRUE(MainMenu::isDown);
  EXPECT_EQ(shown_screens(), Screens{"s13"});
  EXPECT_TRUE(saved_.empty());
}

TEST_F(Advertising, the_reward_line_prints_the_amount_in_its_default_decimal_form) {
  struct Row {
    double amount;
    const char* name;
    const char* line;
  };
  // No gate is set, so only the log line results. An empty currency name still leaves the blank
  // after the amount.
  const Row rows[] = {{10, "coins", "onRewardedVideoFinished. Reward: 10 coins"},
                      {2.5, "gems", "onRewardedVideoFinished. Reward: 2.5 gems"},
                      {0, "", "onRewardedVideoFinished. Reward: 0 "}};
  start_with_adverts();
  for (const Row& row : rows) {
    log_.clear();
    ads_.rewarded_finished(row.amount, row.name);
    frame();
    EXPECT_EQ(log_.texts(), Lines{row.line});
  }
}

TEST_F(Advertising, the_saved_notice_comes_1_second_after_the_reward_for_2_seconds) {
  start_with_adverts();
  run_for(14);
  step_ = engine::seconds_to_ticks(0.01);
  // The scene is built before the language changes, so the Russian text read after the loop shows
  // that the notice takes the device's language at a later time than the scene's loading.
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    device_.language = language;
    SaveSkin::isSkin5 = true;
    ads_.rewarded_finished(10, "coins");
    frame();  // delivered; the notice's wait starts in this frame
    // The 4 seconds also see the notice go down at 3, so the second round starts with it hidden.
    const auto [up, down] = notice_times(4);
    EXPECT_NEAR(up, 1.0, 1e-9);
    EXPECT_NEAR(down, 3.0, 1e-9);
  }
  EXPECT_EQ(object("toast").text()->text(), "Загружено в галерею");
}

TEST_F(Advertising, no_saved_notice_follows_a_gated_save_that_failed) {
  struct Row {
    const char* label;
    std::function<void()> prepare;
  };
  const Row rows[] = {
      {"the packaged image is missing", [this] { fs::remove(assets_ / app::AppConfig::Skin2); }},
      {"the gallery refuses it", [this] { gallery_.set_permission_granted(false); }},
  };
  start_with_adverts();
  run_for(14);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    row.prepare();
    SaveSkin::isSkin2 = true;
    ads_.rewarded_finished(10, "coins");
    const auto [up, down] = notice_times(4);
    EXPECT_EQ(up, -1) << "a failed save was announced as saved";
    // The failure changes only the notice: the reward still leads to the skin's screen and its
    // flag is used up, so the next reward does not try this skin again.
    EXPECT_EQ(shown_screens(), Screens{"s5"});
    EXPECT_FALSE(SaveSkin::isSkin2);
  }
}

TEST_F(Advertising, a_gated_save_that_failed_shows_the_failure_notice_in_the_toasts_place) {
  struct Row {
    const char* language;
    const char* text;
  };
  // German has no text of its own here and falls back to the English one.
  const Row rows[] = {
      {"en", "Could not save to the gallery"},
      {"ru", "Не удалось сохранить в галерею"},
      {"es", "No se pudo guardar en la galería"},
      {"pt", "Não foi possível salvar na galeria"},
      {"ar", "تعذر الحفظ في المعرض"},
      {"de", "Could not save to the gallery"},
  };
  start_with_adverts();
  run_for(14);
  gallery_.set_permission_granted(false);
  step_ = engine::seconds_to_ticks(0.01);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    device_.language = row.language;
    SaveSkin::isSkin4 = true;
    ads_.rewarded_finished(10, "coins");
    frame();
    // Timed by hand because notice_times watches the saved notice, while this test needs the other
    // object and must see the saved one hidden in every frame.
    double up = -1;
    double down = -1;
    const double start = seconds();
    while (seconds() - start < 4) {
      frame();
      EXPECT_FALSE(notice_shown()) << "the saved notice over a failed save";
      const bool failed_shown = object("saveFailed").active_self();
      if (failed_shown && up < 0) {
        up = seconds() - start;
        // The text is read in the first frame the notice is up, so it must already be in the row's
        // language when it appears.
        EXPECT_EQ(object("saveFailed").text()->text(), row.text);
      }
      if (!failed_shown && up >= 0 && down < 0) {
        down = seconds() - start;
      }
    }
    EXPECT_NEAR(up, 1.0, 1e-9);
    EXPECT_NEAR(down, 3.0, 1e-9);
  }
  // Only the height is compared, which is what puts one notice in the other's place.
  EXPECT_EQ(object("saveFailed").local_position().y, object("toast").local_position().y);
}

TEST_F(Advertising, a_controller_made_after_an_earlier_set_up_listens_from_its_creation) {
  start_with_adverts();
  // The main scene entered again: the consent manager has not answered the new controller yet.
  call("load_notad.LoadScene", app::kMainSceneIndex);
  EXPECT_EQ(ads_.rewarded_listener, &main_menu());
  EXPECT_EQ(ads_.interstitial_listener, &main_menu());
  // The order matters: the old controller clears the listeners first and the new one sets its own
  // afterwards. The other way round, the new controller would be left without events.
  EXPECT_EQ(ads_.calls,
            (Lines{"destroy banner", "set_banner_callbacks null", "set_interstitial_callbacks null",
                   "set_rewarded_video_callbacks null", "set_banner_callbacks set",
                   "set_interstitial_callbacks set", "set_rewarded_video_callbacks set"}))
      << "only the listeners are taken over; the set-up itself waits for the consent answer";
  // Its own set-up runs later in its usual order.
  ads_.clear();
  consent_.info_updated(platform::Consent{});
  frames(2);
  // The full list is expected even though the SDK was set up before, callbacks included, so a new
  // controller does not shorten its set-up.
  EXPECT_EQ(ads_.calls, testing_support::full_setup_calls("has_consent=true"));
}

TEST_F(Advertising, Toast_on_its_own_shows_the_notice_after_1_second) {
  start_with_adverts();
  run_for(14);
  step_ = engine::seconds_to_ticks(0.01);
  // Nothing has to be delivered first, so the wait counts from this call and no extra frame is run
  // before timing, unlike after a reward. No skin is chosen and nothing is saved.
  call("MainMenu.Toast");
  const auto [up, down] = notice_times(4);
  EXPECT_NEAR(up, 1.0, 1e-9);
  EXPECT_NEAR(down, 3.0, 1e-9);
  EXPECT_EQ(object("toast").text()->text(), "Saved to Gallery");
}

// --- operations for controls

TEST_F(Advertising, a_rewarded_video_is_shown_only_when_one_can_be_for_its_placement) {
  start_with_adverts();
  call("MainMenu.showRewardedVideo");
  // The double answers no unless told otherwise, so the question is recorded and no show follows.
  EXPECT_EQ(ads_.calls, Lines{"can_show rewarded rewardPlacement"});
  ads_.clear();
  // The answer is given for the placement by name, the same one that the question and the show
  // carry.
  ads_.set_can_show(platform::kAdRewardedVideo, true, "rewardPlacement");
  call("MainMenu.showRewardedVideo");
  EXPECT_EQ(ads_.calls,
            (Lines{"can_show rewarded rewardPlacement", "show rewarded rewardPlacement"}));
}

TEST_F(Advertising, the_banner_operations_make_their_one_sdk_call_each) {
  struct Row {
    const char* operation;
    std::string call;
  };
  // The height 1728 belongs to a screen 1920 high. The left and right banners are shown without a
  // placement, the others with the default one where they show something.
  const Row rows[] = {
      {"MainMenu.showBanner", "show banner-top default"},
      {"MainMenu.hideBanner", "hide banner"},
      {"MainMenu.showBannerView", "show_banner_view 1728 center default"},
      {"MainMenu.hideBannerView", "hide_banner_view"},
      {"MainMenu.showBannerLeft", "show banner-left"},
      {"MainMenu.showBannerRight", "show banner-right"},
  };
  start_with_adverts();
  for (const Row& row : rows) {
    ads_.clear();
    call(row.operation);
    EXPECT_EQ(ads_.calls, Lines{row.call}) << row.operation;
  }
}

TEST_F(Advertising, the_banner_view_sits_a_tenth_of_the_screen_height_above_the_bottom) {
  struct Row {
    int height;
    int y;
  };
  // The tenth is cut to a whole number before it is taken off: 1925 gives 1925 - 192 = 1733, and 9
  // gives 9 - 0 = 9.
  const Row rows[] = {{1920, 1728}, {1080, 972}, {2400, 2160}, {1925, 1733}, {9, 9}};
  start_with_adverts();
  for (const Row& row : rows) {
    device_.resolution = {1080, row.height};
    ads_.clear();
    call("MainMenu.showBannerView");
    EXPECT_EQ(ads_.calls, Lines{"show_banner_view " + std::to_string(row.y) + " center default"})
        << "height " << row.height;
  }
}

TEST_F(Advertising, BackSkin_leaves_s13_for_the_current_skins_screen) {
  struct Row {
    int skin;
    Lines shown;
  };
  // The last two rows lie just outside 1 to 5, where no screen belongs to the number and s13
  // stays.
  const Row rows[] = {{1, {"s4"}}, {2, {"s5"}},  {3, {"s6"}}, {4, {"s7"}},
                      {5, {"s8"}}, {0, {"s13"}}, {6, {"s13"}}};
  start_with_adverts();
  for (const Row& row : rows) {
    // Every row starts from s13 again; without this the rows for 0 and 6 would find the screen
    // left by skin 5.
    call("MainMenu.NotAd", "s13");
    app::SelectMod::SKIN = row.skin;
    call("MainMenu.BackSkin");
    EXPECT_EQ(shown_screens(), row.shown) << "SKIN " << row.skin;
  }
}

TEST_F(Advertising, the_permission_answers_log_granted_only_for_0) {
  struct Row {
    const char* operation;
    int result;
    const char* line;
  };
  // The values -1, 1 and 2 all count as refused, so the answer is compared with 0 itself and not
  // by its sign.
  const Row rows[] = {
      {"MainMenu.writeExternalStorageResponse", 0, "WRITE_EXTERNAL_STORAGE permission granted"},
      {"MainMenu.writeExternalStorageResponse", 1,
       "WRITE_EXTERNAL_STORAGE permission grant refused"},
      {"MainMenu.writeExternalStorageResponse", -1,
       "WRITE_EXTERNAL_STORAGE permission grant refused"},
      {"MainMenu.accessCoarseLocationResponse", 0, "ACCESS_COARSE_LOCATION permission granted"},
      {"MainMenu.accessCoarseLocationResponse", 2,
       "ACCESS_COARSE_LOCATION permission grant refused"},
  };
  start_with_adverts();
  for (const Row& row : rows) {
    log_.clear();
    call(row.operation, row.result);
    EXPECT_EQ(log_.texts(), Lines{row.line}) << row.operation << " " << row.result;
  }
}

// --- the end of the scene

TEST_F(Advertising, the_banner_and_the_listeners_go_with_the_controller) {
  constexpr int kEmptyScene = 98;
  // An empty scene has no new controller to take over the listeners, so what is recorded is the
  // old one's end alone.
  scenes_.add(kEmptyScene, [](engine::Scene& s) { s.add_root("empty"); });
  start_with_adverts();
  // Set to arrive one second later, when the controller is already gone.
  ads_.interstitial_closed(1.0);
  call("load_notad.LoadScene", kEmptyScene);
  EXPECT_EQ(ads_.calls,
            (Lines{"destroy banner", "set_banner_callbacks null", "set_interstitial_callbacks null",
                   "set_rewarded_video_callbacks null"}));
  // Runs past the event's due time. With the listener cleared the double drops it; a listener left
  // in place would be a call into a destroyed controller.
  run_for(1.5);
  EXPECT_EQ(ads_.delivered, Lines{"dropped onInterstitialClosed"});
}

TEST_F(Advertising, a_controller_that_never_set_up_adverts_still_destroys_the_banner_only) {
  constexpr int kEmptyScene = 98;
  scenes_.add(kEmptyScene, [](engine::Scene& s) { s.add_root("empty"); });
  // No consent answer is given, so the set-up does not run and this controller has no listeners to
  // take back. Destroying the banner does not depend on either.
  start_main_scene();
  call("load_notad.LoadScene", kEmptyScene);
  EXPECT_EQ(ads_.calls, Lines{"destroy banner"});
}

}  // namespace
