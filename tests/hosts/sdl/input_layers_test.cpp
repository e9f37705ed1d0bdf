// The desktop's layers: SDL's own events (a mouse, a finger, the keys) sent through the routing
// the desktop host uses reach the top layer that wants them, for every layer: the outcome sheet,
// the share sheet, the overlay and the scene. A finger works wherever the mouse does.
#include "hosts/sdl/input_layers.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "hosts/sdl/outcome_sheet.hpp"
#include "hosts/sdl/pointer_input.hpp"
#include "hosts/sdl/share_sheet.hpp"
#include "tests/engine/render/scene_fixture.hpp"
#include "tests/hosts/sdl/stand_ins_fixture.hpp"
#include "tests/support/tapped.hpp"

namespace {

using desktop::OutcomeControl;
using desktop::ShareSheetControl;
using engine::Vec2;

using testing_support::kAdKey;
using testing_support::kAllAdKinds;

enum class Source { Mouse, Finger };

class SdlLayersTest : public ::testing::Test, protected testing_support::StandInsOnClock {
 protected:
  SdlLayersTest() {
    const auto answer = [this](const std::string& a) { answers.push_back(a); };
    overlay.on_answer = answer;
    share_sheet.on_answer = answer;
    outcome_sheet.on_answer = answer;
    ads.initialize(kAdKey, kAllAdKinds, true);  // caches an interstitial and a video
    clock.run_for(0.6);
    // A window of 540 x 960 points on a display of two pixels a point.
    window.window_width = 540;
    window.window_height = 960;
    window.viewport = engine::render::Viewport(1080, 1920);
  }

  // SDL's events for a press and a release at a canvas point, as a mouse or a finger makes
  // them; a finger's touch also comes as the mouse events SDL makes from it.
  std::vector<SDL_Event> tap_events(Vec2 canvas_point, Source source, SDL_FingerID finger = 7) {
    const Vec2 pixel = window.viewport.to_target(canvas_point);
    const auto mouse = [&](Uint32 type, Uint32 which) {
      SDL_Event e{};
      e.type = type;
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(pixel.x / 2.0f);
      e.button.y = static_cast<Sint32>(pixel.y / 2.0f);
      return e;
    };
    const auto touch = [&](Uint32 type) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.fingerId = finger;
      e.tfinger.x = pixel.x / 1080.0f;
      e.tfinger.y = pixel.y / 1920.0f;
      return e;
    };
    if (source == Source::Mouse) {
      return {mouse(SDL_MOUSEBUTTONDOWN, 0), mouse(SDL_MOUSEBUTTONUP, 0)};
    }
    return {touch(SDL_FINGERDOWN), mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID),
            touch(SDL_FINGERUP), mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID)};
  }
  void tap(Vec2 canvas_point, Source source) {
    for (const SDL_Event& e : tap_events(canvas_point, source)) {
      layers.handle(e, window);
    }
  }
  void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    EXPECT_TRUE(layers.handle(e, window));
  }
  std::vector<std::string> scene_taps() const { return testing_support::tapped(input); }

  // Two buttons side by side over a third, the lower one full width.
  render_test::SceneFixture f{[](engine::Scene& s) {
    const auto button = [&](const char* name, Vec2 at, Vec2 size) {
      auto& b = s.add_root(name);
      b.set_local_position({at.x, at.y, 0});
      b.set_size(size);
      b.add_image();
      b.add_button();
    };
    button("left", {-270, 300}, {400, 200});
    button("right", {270, 300}, {400, 200});
    button("wide", {0, -300}, {900, 200});
  }};
  desktop::Overlay overlay{f.engine(), &ads, &consent};
  desktop::PointerInput pointer;
  engine::FrameInput input;
  desktop::ShareSheet share_sheet{[](const std::string&) { return engine::Result<void>{}; }};
  desktop::OutcomeSheet outcome_sheet{[](const std::string&) { return engine::Result<void>{}; },
                                      nullptr};
  desktop::SdlLayers layers{f.engine(), pointer, input, overlay, share_sheet, outcome_sheet};
  desktop::WindowGeometry window;
  std::vector<std::string> answers;
};

Vec2 centre_of(const auto& picture, const char* name) {
  const auto* part = desktop::find_part(picture, name);
  EXPECT_NE(part, nullptr) << name;
  return part ? part->centre : Vec2{};
}

TEST_F(SdlLayersTest, a_tap_on_close_closes_each_sheet_with_a_finger_as_with_the_mouse) {
  for (const Source source : {Source::Mouse, Source::Finger}) {
    SCOPED_TRACE(source == Source::Mouse ? "mouse" : "finger");
    share_sheet.open("market://details?id=org.example", "Share");
    tap(centre_of(share_sheet.picture(), "shareClose"), source);
    EXPECT_FALSE(share_sheet.is_open());

    outcome_sheet.show_link_failed("en", "https://example.org/policy");
    share_sheet.open("market://details?id=org.example", "Share");
    tap(centre_of(outcome_sheet.picture(), "outcomeClose"), source);
    EXPECT_FALSE(outcome_sheet.is_open()) << "the outcome sheet lies over the share sheet";
    EXPECT_TRUE(share_sheet.is_open());
    share_sheet.back_key();
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"share.close", "outcome.close", "share.close",
                                               "share.close", "outcome.close", "share.close"}));
  EXPECT_TRUE(scene_taps().empty()) << "nothing reached the scene under the sheets";
}

TEST_F(SdlLayersTest, the_overlay_and_the_scene_answer_a_finger_as_the_mouse) {
  for (const Source source : {Source::Mouse, Source::Finger}) {
    SCOPED_TRACE(source == Source::Mouse ? "mouse" : "finger");
    answers.clear();
    input = {};
    show_consent_form();
    tap({540, 1500}, source);  // on the dialog's blocker, over the scene's "left"
    EXPECT_TRUE(consent.form_on_screen());
    tap({325, 670}, source);  // Reject all
    EXPECT_EQ(answers, std::vector<std::string>{"consent.reject_all"});
    EXPECT_FALSE(consent.form_on_screen());
    EXPECT_TRUE(scene_taps().empty());

    tap({540, 660}, source);  // "wide"
    EXPECT_EQ(scene_taps(), std::vector<std::string>{"wide"}) << "one tap, not two";
  }
}

TEST_F(SdlLayersTest,
       a_second_finger_is_not_the_pointer_and_a_finger_is_taken_beside_a_held_press) {
  share_sheet.open("market://details?id=org.example", "Share");
  const Vec2 close = centre_of(share_sheet.picture(), "shareClose");
  auto first = tap_events(close, Source::Finger, 1);
  auto second = tap_events({540, 1500}, Source::Finger, 2);
  layers.handle(first[0], window);  // finger 1 down on Close
  EXPECT_TRUE(layers.held());
  layers.handle(second[0], window);  // finger 2 down on the dimmed app: not the pointer
  layers.handle(second[2], window);
  EXPECT_TRUE(share_sheet.is_open());
  layers.handle(first[2], window);
  EXPECT_FALSE(share_sheet.is_open());
  EXPECT_FALSE(layers.held());
}

TEST_F(SdlLayersTest, the_keys_go_to_the_top_layer_shown) {
  // The scene: Tab in reading order, Enter taps the focused button.
  key(SDLK_TAB);
  EXPECT_EQ(f.scene().focus(), &f.get("left"));
  key(SDLK_TAB);
  key(SDLK_TAB);
  EXPECT_EQ(f.scene().focus(), &f.get("wide"));
  key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(f.scene().focus(), &f.get("right"));
  key(SDLK_RETURN);
  EXPECT_EQ(scene_taps(), std::vector<std::string>{"right"});

  // The share sheet takes every key while open: its own focus, Enter presses, Escape closes.
  share_sheet.open("market://details?id=org.example", "Share");
  key(SDLK_TAB);
  EXPECT_EQ(share_sheet.focused(), ShareSheetControl::CopyLink);
  key(SDLK_RIGHT);
  EXPECT_EQ(share_sheet.focused(), ShareSheetControl::Close);
  key(SDLK_SPACE);
  EXPECT_FALSE(share_sheet.is_open());
  share_sheet.open("market://details?id=org.example", "Share");
  EXPECT_EQ(share_sheet.focused(), ShareSheetControl::None) << "a new sheet starts unfocused";
  key(SDLK_ESCAPE);
  EXPECT_FALSE(share_sheet.is_open());
  EXPECT_FALSE(input.back_key_down) << "the sheet's back key, not the scene's";

  // The outcome sheet over everything.
  outcome_sheet.show_link_failed("en", "https://example.org/policy");
  key(SDLK_TAB);
  key(SDLK_TAB);
  EXPECT_EQ(outcome_sheet.focused(), OutcomeControl::Close);
  key(SDLK_KP_ENTER);
  EXPECT_FALSE(outcome_sheet.is_open());

  // The consent dialog: Tab over its two answers, Enter answers.
  show_consent_form();
  key(SDLK_TAB);
  const desktop::OverlayControl first = overlay.focused();
  key(SDLK_TAB);
  EXPECT_NE(overlay.focused(), first);
  key(SDLK_TAB);
  EXPECT_EQ(overlay.focused(), first) << "round to the first";
  key(SDLK_ESCAPE);
  EXPECT_TRUE(consent.form_on_screen()) << "the dialog keeps the back key, as on a phone";
  key(SDLK_RETURN);
  EXPECT_FALSE(consent.form_on_screen());
  EXPECT_EQ(scene_taps(), std::vector<std::string>{"right"}) << "none of it reached the scene";
  EXPECT_EQ(f.scene().focus(), &f.get("right"));

  // With nothing over it, Escape is the scene's back key.
  key(SDLK_ESCAPE);
  EXPECT_TRUE(input.back_key_down);
}

TEST_F(SdlLayersTest, a_right_to_left_language_reads_each_row_from_the_right) {
  layers.set_right_to_left(true);
  key(SDLK_TAB);
  EXPECT_EQ(f.scene().focus(), &f.get("right"));
  key(SDLK_TAB);
  EXPECT_EQ(f.scene().focus(), &f.get("left"));
  share_sheet.open("market://details?id=org.example", "Share");
  key(SDLK_TAB);
  EXPECT_EQ(share_sheet.focused(), ShareSheetControl::Close) << "the rightmost first";
}

}  // namespace
