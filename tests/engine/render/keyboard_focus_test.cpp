// The keyboard focus: reading order by the drawn positions in both directions, where Tab and
// the arrows move it, which buttons it can reach, what Enter and the arrows press, and the ring
// the renderer draws round it.
#include "engine/render/keyboard_focus.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/render/renderer.hpp"
#include "tests/engine/render/scene_fixture.hpp"
#include "tests/support/tapped.hpp"

namespace {

using engine::Key;
using engine::KeyPress;
using engine::render::FocusBox;

// Two rows: three boxes whose centres wander a little, then one wide box.
const std::vector<FocusBox> kBoxes = {
    {{800, 1500}, {200, 100}},
    {{200, 1510}, {200, 100}},
    {{500, 1490}, {200, 100}},
    {{540, 1000}, {900, 100}},
};

// y grows upwards, so the boxes near 1500 come before the one at 1000. Their centres differ by at
// most 20 against a height of 100 and count as one row, sorted by x: 200, 500, 800 gives 1, 2, 0.
// Sorting by y alone would give 1, 0, 2. From the right only the order within the row turns round.
TEST(KeyboardFocus, reads_rows_from_the_top_each_from_the_left_or_from_the_right) {
  EXPECT_EQ(engine::render::reading_order(kBoxes, false), (std::vector<std::size_t>{1, 2, 0, 3}));
  EXPECT_EQ(engine::render::reading_order(kBoxes, true), (std::vector<std::size_t>{0, 2, 1, 3}));
}

TEST(KeyboardFocus, moves_with_tab_round_the_reading_order_and_with_the_arrows_to_a_neighbour) {
  struct Case {
    std::optional<std::size_t> from;
    KeyPress key;
    bool rtl;
    std::optional<std::size_t> to;
  };
  // The numbers are indices into kBoxes, not places in the reading order. Tab follows that order
  // and wraps: from 3, the last, it goes to 1, the first. With no focus Tab starts at the first
  // box and Shift+Tab at the last. Arrows go by geometry, so Right from 1 gives 2 in either
  // direction, and Right from 0 stays, as no centre lies further right. Up from 3 picks 2, whose x
  // of 500 is nearest to 540. Enter and Space move nothing.
  const Case cases[] = {
      {std::nullopt, {Key::Tab}, false, 1},
      {std::nullopt, {Key::Tab, true}, false, 3},
      {1, {Key::Tab}, false, 2},
      {3, {Key::Tab}, false, 1},
      {1, {Key::Tab, true}, false, 3},
      {std::nullopt, {Key::Tab}, true, 0},
      {0, {Key::Tab}, true, 2},
      {1, {Key::Right}, false, 2},
      {1, {Key::Right}, true, 2},
      {0, {Key::Right}, false, 0},
      {2, {Key::Down}, false, 3},
      {3, {Key::Up}, false, 2},
      {3, {Key::Down}, false, 3},
      {std::nullopt, {Key::Left}, false, 1},
      {2, {Key::Enter}, false, 2},
      {std::nullopt, {Key::Space}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "from " << (c.from ? int(*c.from) : -1) << " key " << int(c.key.key)
                 << (c.key.shift ? " shift" : "") << (c.rtl ? " rtl" : ""));
    EXPECT_EQ(engine::render::moved_focus(kBoxes, c.from, c.key, c.rtl), c.to);
  }
  // With no boxes there is no first one to fall back on, so the focus stays empty.
  EXPECT_EQ(engine::render::moved_focus({}, std::nullopt, {Key::Tab}, false), std::nullopt);
}

// press() sends a key to the scene and collects what it caused in `input`, which taps() then reads
// by name. `input` lives as long as the test, so a test that looks at several presses one by one
// has to empty it in between.
class SceneKeys : public ::testing::Test {
 protected:
  // "back" and "next" side by side; "hidden" off; a panel over "under"; "clipped" scrolled out
  // of its card; a star whose lit copy lies over it once shown.
  render_test::SceneFixture f{[](engine::Scene& s) {
    const auto button = [&](engine::ScreenObject& parent, const char* name, float x, float y) {
      auto& b = parent.add_child(name);
      b.set_local_position({x, y, 0});
      b.set_size({300, 120});
      b.add_image();
      b.add_button();
      return &b;
    };
    auto& root = s.add_root("root");
    root.set_size({1080, 1920});
    button(root, "back", -250, -700);
    button(root, "next", 300, -700)->button()->set_step(engine::ButtonStep::Next);
    button(root, "hidden", 0, -500)->set_active(false);
    // The button spans 150 by 60 either way from the centre and the panel 300 by 200, so the
    // panel, added later, covers it whole. The star at 300 starts at 240 and stays clear of the
    // panel.
    button(root, "under", 0, 0);
    auto& panel = root.add_child("panel");
    panel.set_size({600, 400});
    panel.add_image();
    auto& card = root.add_child("card");
    card.set_local_position({0, 600, 0});
    card.set_size({400, 200});
    card.set_clips_children(true);
    // The card reaches 100 up and down from its centre, while this button spans 340 to 460 above
    // it: all of it is clipped away.
    button(card, "clipped", 0, 400);
    button(root, "star", 0, 300);
    // It has the star's exact place and size and is added later, so once switched on it takes the
    // star's taps.
    button(root, "lit", 0, 300)->set_active(false);
  }};
  engine::FrameInput input;

  std::vector<std::string> focusable() const {
    std::vector<std::string> out;
    for (const auto* o : engine::render::focusable_buttons(f.scene())) {
      out.push_back(o->name());
    }
    return out;
  }
  std::vector<std::string> taps() const { return testing_support::tapped(input); }
  bool press(KeyPress key, bool rtl = false) {
    return engine::render::press_key(&f.scene(), key, rtl, input);
  }
};

TEST_F(SceneKeys, reach_only_the_buttons_a_tap_would_reach) {
  // The list is in scene order, not reading order: the star is last here although it is the
  // highest on the canvas.
  EXPECT_EQ(focusable(), (std::vector<std::string>{"back", "next", "star"}));
}

TEST_F(SceneKeys, press_the_focused_button_and_take_it_over_to_what_now_covers_it) {
  EXPECT_FALSE(press({Key::Enter})) << "nothing focused, nothing pressed";
  // Building the scene counts as a visible change. Taking it here leaves only the focus move for
  // the check below.
  f.scene().take_visible_change();
  EXPECT_TRUE(press({Key::Tab}));
  // The star at y 300 is above the two buttons at -700, so Tab reaches it first.
  EXPECT_EQ(f.scene().focus(), &f.get("star"));
  EXPECT_TRUE(f.scene().take_visible_change()) << "the ring moved";
  f.get("lit").set_active(true);
  EXPECT_TRUE(press({Key::Space}));
  EXPECT_EQ(taps(), std::vector<std::string>{"lit"}) << "the lit star over the focused one";
  EXPECT_TRUE(press({Key::Down}));
  // From x 0, "back" is 250 to the side and "next" 300, so Down lands on the nearer "back".
  EXPECT_EQ(f.scene().focus(), &f.get("back"));
  EXPECT_TRUE(press({Key::Escape}));
  EXPECT_TRUE(input.back_key_down);
}

TEST_F(SceneKeys, step_to_the_next_screen_with_the_arrow_of_the_reading_direction) {
  EXPECT_TRUE(press({Key::Right}));
  EXPECT_EQ(taps(), std::vector<std::string>{"next"});
  // Without this the first tap would still be in the list and the next check would see two.
  input = {};
  press({Key::Left}, true);
  EXPECT_EQ(taps(), std::vector<std::string>{"next"}) << "Arabic reads on to the left";
  input = {};
  press({Key::Left});
  EXPECT_TRUE(taps().empty()) << "no previous one: Left moves the focus instead";
  // The star is the first in reading order, which is where an arrow lands when nothing is focused.
  EXPECT_EQ(f.scene().focus(), &f.get("star"));
}

TEST_F(SceneKeys, draw_a_ring_round_the_focused_button_only) {
  engine::render::OffscreenTarget target(1080, 1920);
  engine::render::Renderer renderer(target.renderer(), ADDON_PACKAGE_DIR "/assets");
  const engine::render::Viewport vp(1080, 1920);
  const auto edge = [&](const char* name) {
    const auto r = engine::render::screen_rect(f.get(name), vp);
    // At 1080 x 1920 a canvas unit is one pixel. The sample sits at the middle of the button's top
    // edge, 2 pixels down, where the ring has to cover the button's own image.
    return target.pixel(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + 2));
  };
  const auto ring = engine::render::to_rgba(engine::render::kFocusRingColor);
  renderer.draw(&f.scene());
  // Drawn without a focus first, to show that the button's own colour cannot be mistaken for the
  // ring.
  EXPECT_NE(edge("back"), ring);
  press({Key::Tab});
  // Tab goes to the star and Down from there to "back".
  press({Key::Down});
  renderer.draw(&f.scene());
  EXPECT_EQ(edge("back"), ring);
  EXPECT_NE(edge("next"), ring);
}

}  // namespace
