// The desktop's advert and consent screens: which control lies under a point for each of them,
// the countdown texts, what the stand-ins have on screen as the overlay reads it, the pixels of
// an interstitial, and taps and the back key that never reach the scene beneath.
#include "hosts/sdl/overlays.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/renderer.hpp"
#include "hosts/sdl/input_layers.hpp"
#include "hosts/sdl/outcome_sheet.hpp"
#include "hosts/sdl/pointer_input.hpp"
#include "hosts/sdl/share_sheet.hpp"
#include "tests/engine/render/scene_fixture.hpp"
#include "tests/hosts/sdl/stand_ins_fixture.hpp"

namespace {

using desktop::OverlayControl;
using desktop::OverlayState;
using engine::Vec2;
using engine::render::Viewport;
using Place = sdk::AdvertisingStandIn::BannerPlace;
using C = OverlayControl;

using testing_support::kAdKey;
using testing_support::kAllAdKinds;

// The top argument is the height of the banner's upper edge in canvas units, y up. The View cases
// pass it; the other places keep the canvas's own top.
OverlayState with_banner(Place place, float top = engine::render::kCanvasHeight) {
  OverlayState s;
  s.banner = OverlayState::Banner{place, top};
  return s;
}
// Zero seconds means closable now, which is how the tests ask for the close button. The two
// trailing zeros are the play progress and the time left, which belong to a video.
OverlayState with_interstitial(double seconds_until_closable) {
  OverlayState s;
  s.advert = OverlayState::Advert{platform::kAdInterstitial, seconds_until_closable, 0, 0};
  return s;
}
// The zero after the kind is the time until closable, so a video has its close button from the
// start. Zero seconds left stands for a video without a play time.
OverlayState with_video(double progress, double seconds_left) {
  OverlayState s;
  s.advert = OverlayState::Advert{platform::kAdRewardedVideo, 0, progress, seconds_left};
  return s;
}
OverlayState with_form(sdk::FormStyle style = sdk::FormStyle::Dialog) {
  OverlayState s;
  s.consent_form = style;
  return s;
}

TEST(OverlayPicture, puts_each_control_where_a_tap_on_the_canvas_finds_it) {
  struct Case {
    const char* what;
    OverlayState state;
    Vec2 point;  // canvas, y up
    OverlayControl control;
  };
  // These two states put two things on screen at once. The points tried on them lie on the banner
  // and on the dialog's accept button, so an answer of Advert shows that the advert takes
  // precedence over both.
  OverlayState banner_and_advert = with_interstitial(0);
  banner_and_advert.banner = with_banner(Place::Top).banner;
  OverlayState form_and_advert = with_interstitial(2);
  form_and_advert.consent_form = sdk::FormStyle::Dialog;
  // Points sit close to either side of an edge where the edge matters: with the banner view's top
  // at 192, y 180 hits it and y 200 misses. A top of -40 would put the view wholly below the
  // canvas, yet y 5 must still hit it, so the picture has to keep it on screen.
  const Case cases[] = {
      {"nothing on screen", {}, {540, 960}, C::None},
      {"top banner", with_banner(Place::Top), {540, 1850}, C::Banner},
      {"top banner's badge", with_banner(Place::Top), {50, 1880}, C::Banner},
      {"below the top banner", with_banner(Place::Top), {540, 1740}, C::None},
      {"banner view at its top", with_banner(Place::View, 192), {540, 180}, C::Banner},
      {"banner view at its bottom", with_banner(Place::View, 192), {540, 30}, C::Banner},
      {"above the banner view", with_banner(Place::View, 192), {540, 200}, C::None},
      {"banner view asked for below the screen",
       with_banner(Place::View, -40),
       {540, 5},
       C::Banner},
      {"left banner", with_banner(Place::Left), {60, 960}, C::Banner},
      {"right of the left banner", with_banner(Place::Left), {200, 960}, C::None},
      {"right banner", with_banner(Place::Right), {1020, 960}, C::Banner},
      {"interstitial counting down, where the close button will be",
       with_interstitial(2.5),
       {990, 1830},
       C::Advert},
      {"closable interstitial's close button", with_interstitial(0), {990, 1830}, C::CloseAdvert},
      {"closable interstitial elsewhere", with_interstitial(0), {540, 960}, C::Advert},
      {"video's close button", with_video(0.3, 5), {990, 1830}, C::CloseAdvert},
      {"video's progress bar", with_video(0.3, 5), {540, 420}, C::Advert},
      {"consent dialog's accept", with_form(), {755, 670}, C::AcceptAll},
      {"consent dialog's reject", with_form(), {325, 670}, C::RejectAll},
      {"consent dialog's text", with_form(), {540, 1000}, C::Blocker},
      {"around the consent dialog", with_form(), {540, 100}, C::Blocker},
      {"consent form as an activity, its corner",
       with_form(sdk::FormStyle::Activity),
       {5, 5},
       C::Blocker},
      {"a banner under an advert", banner_and_advert, {540, 1850}, C::Advert},
      {"the consent dialog under an advert", form_and_advert, {755, 670}, C::Advert},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(desktop::control_at(desktop::overlay_picture(c.state), c.point), c.control);
  }
}

// Rounding up keeps the text from reaching 0 while time is left: 2.01 reads 3 and 0.2 reads 1.
// Whole values stay as they are, 3.0 as 3 and 0.0 as 0, so adding one and cutting off the fraction
// would fail here.
TEST(OverlayPicture, counts_down_in_whole_seconds_rounded_up) {
  struct Case {
    double seconds;
    const char* close;
    const char* reward;
  };
  const Case cases[] = {
      {3.0, "You can close this in 3 s", "Reward in 3 s"},
      {2.01, "You can close this in 3 s", "Reward in 3 s"},
      {0.2, "You can close this in 1 s", "Reward in 1 s"},
      {8.0, "You can close this in 8 s", "Reward in 8 s"},
      {0.0, "You can close this in 0 s", "Reward in 0 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(desktop::close_countdown_text(c.seconds), c.close);
    EXPECT_EQ(desktop::reward_countdown_text(c.seconds), c.reward);
  }
}

TEST(OverlayPicture, shows_the_countdown_until_the_interstitial_may_be_closed_then_the_button) {
  // 1.4 seconds round up to the 2 in the text. The countdown and the close button exclude each
  // other: each picture must hold one and lack the other, which find_part reports as a null
  // pointer.
  const auto counting = desktop::overlay_picture(with_interstitial(1.4));
  const auto* countdown = desktop::find_part(counting, "advert_countdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->text, "You can close this in 2 s");
  EXPECT_EQ(desktop::find_part(counting, "advert_close"), nullptr);

  const auto closable = desktop::overlay_picture(with_interstitial(0));
  EXPECT_EQ(desktop::find_part(closable, "advert_countdown"), nullptr);
  const auto* close = desktop::find_part(closable, "advert_close");
  // The fatal check has to come before the dereference below, as a missing part would otherwise
  // crash the whole test program instead of failing this test.
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text, "\u2715");
  ASSERT_NE(desktop::find_part(closable, "advert_title"), nullptr);
  EXPECT_EQ(desktop::find_part(closable, "advert_title")->text, "Interstitial advert");
}

TEST(OverlayPicture, fills_the_video_progress_bar_and_counts_down_to_the_reward) {
  // The numbers fit a video of 8 seconds: a quarter played is 2 seconds, which leaves 6. The fill
  // amount takes the progress as a fraction from 0 to 1.
  const auto playing = desktop::overlay_picture(with_video(0.25, 6));
  ASSERT_NE(desktop::find_part(playing, "advert_progress"), nullptr);
  EXPECT_FLOAT_EQ(desktop::find_part(playing, "advert_progress")->fill_amount, 0.25f);
  ASSERT_NE(desktop::find_part(playing, "advert_reward_countdown"), nullptr);
  EXPECT_EQ(desktop::find_part(playing, "advert_reward_countdown")->text, "Reward in 6 s");
  EXPECT_NE(desktop::find_part(playing, "advert_close"), nullptr) << "closable early";
  // Without a play time the video plays until closed: no countdown to show.
  EXPECT_EQ(
      desktop::find_part(desktop::overlay_picture(with_video(0, 0)), "advert_reward_countdown"),
      nullptr);
}

TEST(OverlayPicture, keeps_the_scene_out_and_redraws_only_while_something_counts) {
  struct Case {
    const char* what;
    OverlayState state;
    bool covers;
    bool timed;
  };
  // The two answers are independent. A banner leaves the scene reachable, while an advert or the
  // form covers it; time matters only where a number or a bar still moves, so a closable
  // interstitial covers the scene but needs no timed redraws.
  const Case cases[] = {
      {"nothing", {}, false, false},
      {"a banner", with_banner(Place::Top), false, false},
      {"an interstitial counting down", with_interstitial(2), true, true},
      {"a closable interstitial", with_interstitial(0), true, false},
      {"a video playing", with_video(0.5, 4), true, true},
      {"a video without a play time", with_video(0, 0), true, false},
      {"the consent form", with_form(), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(desktop::covers_scene(c.state), c.covers);
    EXPECT_EQ(desktop::changes_with_time(c.state), c.timed);
  }
}

TEST(OverlayPicture, times_the_next_redraw_only_while_something_counts) {
  // A start other than zero makes a mix-up of points in time and durations show in the results.
  const engine::Ticks now = engine::seconds_to_ticks(5);
  EXPECT_EQ(desktop::timed_redraw_at(with_interstitial(2), now),
            now + desktop::kTimedRedrawInterval);
  EXPECT_EQ(desktop::timed_redraw_at(with_interstitial(0), now), std::nullopt);

  struct Case {
    const char* what;
    // The wait and the expected value are durations counted from now, while redraw_at is a point
    // on the clock. No value means no timeout, or no redraw due.
    std::optional<engine::Ticks> wait, redraw_at, expected;
  };
  const Case cases[] = {
      {"no redraw due: the wait as it was", 400, std::nullopt, 400},
      {"no redraw, no timeout", std::nullopt, std::nullopt, std::nullopt},
      {"a redraw before the wait ends", 400, now + 100, 100},
      {"a redraw after the wait ends", 400, now + 900, 400},
      {"a redraw where there was no timeout", std::nullopt, now + 100, 100},
      {"a redraw overdue: at once", std::nullopt, now - 100, 0},
  };
  // The shorter of the two waits wins: 400 against a redraw 100 ticks ahead gives 100, against one
  // 900 ahead it stays 400. A redraw 100 ticks overdue gives 0 and not -100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(desktop::wait_with_timed_redraw(c.wait, c.redraw_at, now), c.expected);
  }
}

TEST(OverlayPicture, has_glyphs_for_every_text_it_draws) {
  const std::string assets = ADDON_PACKAGE_DIR "/assets";
  // The states are chosen for their differing texts: an interstitial at 3 seconds brings the
  // countdown and one at 0 the close button's cross. A new text that appears in some other state
  // needs that state added here.
  for (const OverlayState& state :
       {with_banner(Place::Top), with_banner(Place::Left), with_interstitial(3),
        with_interstitial(0), with_video(0.5, 4), with_form()}) {
    // Bold is passed along with the text, so a glyph is looked for in the weight the part is drawn
    // with.
    for (const auto& part : desktop::overlay_picture(state)) {
      SCOPED_TRACE(part.text);
      EXPECT_TRUE(engine::render::glyphs_missing_from_font(part.text, assets, part.bold).empty());
    }
  }
}

// The overlay over a scene whose one button fills the screen, with the real stand-ins on a
// stepped clock, the pointer routed through the desktop's layers: whatever the overlay takes
// must not tap that button.
class OverlayOverScene : public ::testing::Test, protected testing_support::StandInsOnClock {
 protected:
  // The body runs once all members exist, so the callback can fill answers although that is
  // declared last. The 3 second countdown and the 8 second play time are what the run_for calls in
  // the tests are measured against, and the closing 0.6 seconds give the adverts time to load
  // before a test shows one.
  OverlayOverScene() {
    overlay.on_answer = [this](const std::string& answer) { answers.push_back(answer); };
    ads.set_close_countdown(engine::seconds_to_ticks(3));
    ads.set_play_time(engine::seconds_to_ticks(8));
    ads.initialize(kAdKey, kAllAdKinds, true);  // caches an interstitial and a video
    clock.run_for(0.6);
  }

  // A failed ASSERT returns from this helper alone; the calling test carries on with its next
  // line.
  void show_interstitial() { ASSERT_TRUE(ads.show(platform::ShowStyle::Interstitial)); }

  // Tests name points on the canvas, y up, while pointer events carry target pixels, y down. The
  // target is half the canvas in each direction, so (990, 1830) becomes (495, 45).
  Vec2 at(Vec2 canvas_point) const { return vp.to_target(canvas_point); }
  void step(desktop::PointerStep step, Vec2 canvas_point) {
    layers.route(desktop::PointerEvent{step, at(canvas_point)}, vp);
  }
  void tap(Vec2 canvas_point) {
    step(desktop::PointerStep::Press, canvas_point);
    step(desktop::PointerStep::Release, canvas_point);
  }
  // No test here empties the input, so this is a running total since the fixture was built, not
  // the taps of the last step.
  int scene_taps() const {
    int n = 0;
    for (const auto& e : input.events) {
      n += std::holds_alternative<engine::TapEvent>(e) ? 1 : 0;
    }
    return n;
  }

  // The red is also what the drawing test looks for once the advert is gone, so the two colours
  // must stay the same.
  render_test::SceneFixture f{[](engine::Scene& s) {
    auto& under = s.add_root("under");
    under.set_size({1080, 1920});
    under.add_image().set_color(engine::Color::rgb(0xE0, 0x20, 0x20));
    under.add_button();
  }};
  desktop::Overlay overlay{f.engine(), &ads, &consent};
  desktop::PointerInput pointer;
  engine::FrameInput input;
  desktop::ShareSheet share_sheet{nullptr};
  desktop::OutcomeSheet outcome_sheet{nullptr, nullptr};
  // Must stay below the members it is built from, since members are constructed in the order of
  // their declaration.
  desktop::SdlLayers layers{f.engine(), pointer, input, overlay, share_sheet, outcome_sheet};
  Viewport vp{540, 960};
  std::vector<std::string> answers;
};

TEST_F(OverlayOverScene, reads_a_banner_view_at_the_screen_pixel_row_the_app_asked_for) {
  // The app counts rows from the top of the screen: row 864 of 960 lies 96 pixels above the
  // bottom, and at two canvas units a pixel that is the 192 expected below.
  ads.show_banner_view(864, platform::BannerGravity::Center, "default");  // 960 - 960 / 10
  clock.run_for(0.6);
  const OverlayState state = overlay.state(vp);
  ASSERT_TRUE(state.banner);
  EXPECT_EQ(state.banner->place, Place::View);
  EXPECT_FLOAT_EQ(state.banner->top, 192.0f);  // a tenth of the canvas above its bottom
}

TEST_F(OverlayOverScene, a_tap_on_an_interstitial_clicks_it_and_its_close_button_closes_it) {
  show_interstitial();
  tap({540, 960});
  // Until the countdown ends this spot is plain advert, so the tap counts as a second click and
  // must not close anything.
  tap({990, 1830});  // where the close button comes, during the countdown
  EXPECT_EQ(answers, (std::vector<std::string>{"ads.click", "ads.click"}));
  EXPECT_TRUE(ads.advert_on_screen());
  // Just past the 3 second countdown, so the same point now meets the close button.
  clock.run_for(3.1);
  tap({990, 1830});
  EXPECT_EQ(answers.back(), "ads.close");
  EXPECT_FALSE(ads.advert_on_screen());
  EXPECT_EQ(scene_taps(), 0);
  EXPECT_FALSE(input.pointer_down) << "the scene saw no press";
}

TEST_F(OverlayOverScene, a_video_closed_early_is_not_finished) {
  ASSERT_TRUE(ads.show(platform::ShowStyle::RewardedVideo, "rewardPlacement"));
  // Two of the 8 seconds are played, so progress is 2 / 8 = 0.25 and 6 seconds are left. The
  // tolerances allow for the clock moving in steps.
  clock.run_for(2);
  const OverlayState playing = overlay.state(vp);
  ASSERT_TRUE(playing.advert);
  EXPECT_NEAR(playing.advert->play_progress, 0.25, 0.01);
  EXPECT_NEAR(playing.advert->seconds_until_finished, 6, 0.02);
  tap({990, 1830});
  // Comparing the whole list also proves that no other answer, such as one for a reward, came
  // before or after the close.
  EXPECT_EQ(answers, std::vector<std::string>{"ads.close"});
  EXPECT_FALSE(ads.advert_on_screen());
  EXPECT_EQ(scene_taps(), 0);
}

TEST_F(OverlayOverScene, the_consent_dialog_answers_with_its_buttons_and_nothing_else) {
  show_consent_form();
  tap({540, 100});   // beside the dialog
  tap({540, 1000});  // on its text
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(consent.form_on_screen());
  // The reject button closes the form and settles the status in one tap; the empty list checked
  // before it shows that the answer comes from this tap and not from the two earlier ones.
  tap({325, 670});
  EXPECT_EQ(answers, std::vector<std::string>{"consent.reject_all"});
  EXPECT_FALSE(consent.form_on_screen());
  EXPECT_EQ(consent.consent_status(), platform::ConsentStatus::NonPersonalized);
  EXPECT_EQ(scene_taps(), 0);
}

TEST_F(OverlayOverScene, passes_taps_beside_a_banner_to_the_scene) {
  ads.show(platform::ShowStyle::BannerTop, "default");
  clock.run_for(0.6);
  tap({540, 1850});
  EXPECT_EQ(answers, std::vector<std::string>{"ads.click"});
  EXPECT_EQ(scene_taps(), 0);
  // The second tap is the counterpart to the first: it shows that the scene's button can be tapped
  // at all, without which a count of zero elsewhere would prove little.
  tap({540, 900});
  EXPECT_EQ(scene_taps(), 1);
}

TEST_F(OverlayOverScene, a_press_made_before_an_advert_came_up_does_not_tap_what_it_covers) {
  // With nothing on screen the press goes to the scene's pointer. The advert then comes up between
  // press and release, so the release belongs to neither: the scene is covered, and the advert
  // never saw the press.
  step(desktop::PointerStep::Press, {540, 960});
  EXPECT_TRUE(pointer.held());
  show_interstitial();
  step(desktop::PointerStep::Release, {540, 960});
  EXPECT_EQ(scene_taps(), 0);
  EXPECT_TRUE(answers.empty()) << "nor is it a click on the advert";
}

TEST_F(OverlayOverScene, a_press_that_slides_off_a_button_answers_nothing) {
  show_consent_form();
  // The press lands on the accept button, so the overlay holds the pointer and the scene's pointer
  // stays free. The release falls on the dialog's text, a different control from the one pressed,
  // so no consent is given and the form stays.
  step(desktop::PointerStep::Press, {755, 670});
  EXPECT_TRUE(overlay.held()) << "so the host sends it the moves";
  EXPECT_FALSE(pointer.held());
  step(desktop::PointerStep::Move, {540, 1000});
  step(desktop::PointerStep::Release, {540, 1000});
  EXPECT_FALSE(overlay.held());
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(consent.form_on_screen());
}

TEST_F(OverlayOverScene, the_back_key_stays_with_an_advert_and_closes_it_only_once_closable) {
  // The result tells the host whether the overlay took the key. Taking it and closing are
  // separate: during the countdown the key is taken, so the scene does not act on it, but the
  // advert stays.
  EXPECT_FALSE(overlay.back_key(vp)) << "nothing on screen: the scene's";
  ads.show(platform::ShowStyle::BannerTop, "default");
  clock.run_for(0.6);
  EXPECT_FALSE(overlay.back_key(vp)) << "a banner leaves it to the scene";
  show_interstitial();
  EXPECT_TRUE(overlay.back_key(vp));
  EXPECT_TRUE(ads.advert_on_screen());
  clock.run_for(3.1);
  EXPECT_TRUE(overlay.back_key(vp));
  EXPECT_FALSE(ads.advert_on_screen());
  EXPECT_EQ(answers, std::vector<std::string>{"ads.close"});

  // This uses the video loaded by the constructor. Its close button works from the start, so being
  // closable is not enough for the back key to close a video.
  ASSERT_TRUE(ads.show(platform::ShowStyle::RewardedVideo, "rewardPlacement"));
  EXPECT_TRUE(overlay.back_key(vp));
  EXPECT_TRUE(ads.advert_on_screen()) << "a video is not closed by the back key";
}

TEST_F(OverlayOverScene, draws_the_interstitial_over_the_scene_and_its_close_button_once_closable) {
  engine::render::OffscreenTarget target(vp.width(), vp.height());
  engine::render::Renderer renderer(target.renderer(), ADDON_PACKAGE_DIR "/assets");
  // Samples the target at a canvas point. The cast cuts off fractions: (945, 1870) maps to (472.5,
  // 25) and reads pixel (472, 25).
  auto pixel = [&](Vec2 canvas_point) {
    const Vec2 p = vp.to_target(canvas_point);
    return target.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // The expected colours go through to_rgba so that they compare directly with what the target
  // reads back. They must match those the overlay draws with.
  const auto panel = engine::render::to_rgba(engine::Color::rgb(0x1E, 0x2A, 0x44));
  const auto button = engine::render::to_rgba(engine::Color::rgb(0xFA, 0xFA, 0xFA));
  const Vec2 away_from_texts{100, 300};
  const Vec2 close_button_edge{945, 1870};  // inside the button, clear of its cross

  show_interstitial();
  // The scene is drawn first and the overlay over it; the other way round the scene would hide the
  // advert. Each later check redraws both, as the target keeps the pixels of the last frame.
  renderer.draw(&f.scene());
  overlay.draw(renderer);
  EXPECT_EQ(pixel(away_from_texts), panel);
  EXPECT_EQ(pixel(close_button_edge), panel) << "no close button during the countdown";

  clock.run_for(3.1);
  renderer.draw(&f.scene());
  overlay.draw(renderer);
  EXPECT_EQ(pixel(away_from_texts), panel);
  EXPECT_EQ(pixel(close_button_edge), button);

  // The tap closes the advert, so the same two draw calls now leave the scene's red at a point
  // that showed the panel before.
  tap({990, 1830});
  renderer.draw(&f.scene());
  overlay.draw(renderer);
  EXPECT_EQ(pixel(away_from_texts), engine::render::to_rgba(engine::Color::rgb(0xE0, 0x20, 0x20)))
      << "closed: the scene shows again";
}

}  // namespace
