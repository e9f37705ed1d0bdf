// Mouse and touch as the primary pointer: taps, drags with y-up deltas, cancelled presses, and
// objects that a scene load freed.
#include "hosts/sdl/pointer_input.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "engine/core/component.hpp"
#include "tests/engine/render/scene_fixture.hpp"

namespace {

using engine::Vec2;
using engine::render::Viewport;

// Has no behaviour of its own beyond its class name. The list carries it and the standalone button
// does not, and the tests expect drags from the list alone.
class Dragged : public engine::Component {
 public:
  std::string_view class_name() const override { return "Dragged"; }
};

class PointerInputTest : public ::testing::Test {
 protected:
  // A button at the canvas centre; a draggable list below it with a button inside.
  render_test::SceneFixture f{[](engine::Scene& s) {
    auto& root = s.add_root("root");
    auto& button = root.add_child("button");
    button.set_size({300, 150});
    button.add_image();
    button.add_button();
    auto& list = root.add_child("list");
    // Moved down to keep it clear of the button at the centre, so a press on one cannot land on
    // the other.
    list.set_local_position({0, -500, 0});
    list.set_size({900, 500});
    list.add_image();
    list.add_component<Dragged>();
    auto& row = list.add_child("row");
    row.set_size({800, 100});
    row.add_button();
  }};
  // An uneven size with a shape unlike the canvas, so positions have to come from the real layout
  // and not from round numbers.
  Viewport vp{333, 777};
  desktop::PointerInput pointer;
  engine::FrameInput input;

  // The offsets are target pixels from the object's centre, y down: a positive dy moves down the
  // screen.
  Vec2 at(const char* name, float dx = 0, float dy = 0) const {
    const auto c = engine::render::screen_rect(f.get(name), vp).centre();
    return {c.x + dx, c.y + dy};
  }
  // Returns the objects in the order they were tapped. The pointers are not owned, and a scene
  // load invalidates them.
  std::vector<engine::ScreenObject*> taps() const {
    std::vector<engine::ScreenObject*> out;
    for (const auto& e : input.events) {
      if (const auto* tap = std::get_if<engine::TapEvent>(&e)) {
        out.push_back(tap->object);
      }
    }
    return out;
  }
  std::vector<engine::DragEvent> drags() const {
    std::vector<engine::DragEvent> out;
    for (const auto& e : input.events) {
      if (const auto* drag = std::get_if<engine::DragEvent>(&e)) {
        out.push_back(*drag);
      }
    }
    return out;
  }
};

TEST_F(PointerInputTest, taps_a_button_pressed_and_released_over_it) {
  pointer.press(f.scene(), vp, at("button"), input);
  EXPECT_TRUE(input.pointer_down);
  EXPECT_EQ(pointer.pressed_button(f.scene()), &f.get("button"));
  // Moving by (2, 1) stays on the button, so the tap survives it, and with nothing draggable
  // around the button no drag may start.
  pointer.move(f.scene(), vp, at("button", 2, 1), input);  // a shaky finger
  pointer.release(f.scene(), vp, at("button", 2, 1), input);
  EXPECT_EQ(taps(), (std::vector<engine::ScreenObject*>{&f.get("button")}));
  EXPECT_TRUE(drags().empty());
  EXPECT_EQ(pointer.pressed_button(f.scene()), nullptr);
}

TEST_F(PointerInputTest, does_not_tap_when_released_elsewhere_and_looks_unpressed_off_the_button) {
  pointer.press(f.scene(), vp, at("button"), input);
  // The button is 300 units wide. Its half is about 46 to 61 pixels here, depending on whether
  // width or height sets the scale, so 100 pixels aside is off it.
  pointer.move(f.scene(), vp, at("button", 100, 0), input);
  EXPECT_EQ(pointer.pressed_button(f.scene()), nullptr);
  pointer.move(f.scene(), vp, at("button"), input);
  EXPECT_EQ(pointer.pressed_button(f.scene()), &f.get("button"));
  // Coming back had made the button look pressed again, so the pointer leaves once more: what
  // decides the tap is where the release happens.
  pointer.move(f.scene(), vp, at("button", 100, 0), input);
  pointer.release(f.scene(), vp, at("button", 100, 0), input);
  EXPECT_TRUE(taps().empty());
}

TEST_F(PointerInputTest, drags_with_screen_pixel_deltas_y_up_starting_with_a_begin_drag) {
  // 60 pixels below the centre is still on the list but clear of the row in its middle, so no
  // button is involved.
  pointer.press(f.scene(), vp, at("list", 0, 60), input);
  pointer.move(f.scene(), vp, at("list", 0, 50), input);  // 10 pixels up the screen
  pointer.move(f.scene(), vp, at("list", 4, 53), input);
  pointer.release(f.scene(), vp, at("list", 4, 53), input);
  const auto d = drags();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].object, &f.get("list"));
  EXPECT_TRUE(d[0].begin);
  // Each delta is measured from the previous position and flipped to y up. Going from 60 to 50
  // below the centre gives (0, 10); going on to (4, 53) gives (4, -3). The release, at the last
  // position, adds no event.
  EXPECT_EQ(d[0].delta, (Vec2{0, 10}));
  EXPECT_FALSE(d[1].begin);
  EXPECT_EQ(d[1].delta, (Vec2{4, -3}));
  EXPECT_TRUE(taps().empty());
}

TEST_F(PointerInputTest, gives_a_press_on_a_button_inside_a_dragged_list_to_the_drag) {
  pointer.press(f.scene(), vp, at("row"), input);
  // The row itself cannot be dragged, so the drag goes to the list that holds it. Once it has
  // begun, the row's press is given up for good, even if the pointer returns.
  pointer.move(f.scene(), vp, at("row", 0, -20), input);
  pointer.release(f.scene(), vp, at("row"), input);  // back over the row, but it was a drag
  EXPECT_TRUE(taps().empty());
  ASSERT_EQ(drags().size(), 1u);
  EXPECT_EQ(drags()[0].object, &f.get("list"));
}

TEST_F(PointerInputTest, cancels_a_press_when_the_pointer_leaves_the_app) {
  pointer.press(f.scene(), vp, at("button"), input);
  // The release that follows finds no press to finish, although it falls on the same button.
  pointer.cancel();
  pointer.release(f.scene(), vp, at("button"), input);
  EXPECT_TRUE(taps().empty());
  EXPECT_FALSE(pointer.held());
}

TEST_F(PointerInputTest, drops_objects_that_a_scene_load_freed) {
  pointer.press(f.scene(), vp, at("list", 0, 60), input);
  f.engine().load_scene_now(1);  // same layout, new objects
  // Events recorded before the load may name freed objects, so they are cleared and the loops
  // below see just what the move and release add.
  input = {};
  pointer.move(f.scene(), vp, at("list", 0, 20), input);
  pointer.release(f.scene(), vp, at("list", 0, 20), input);
  // Whether a drag or tap is reported at all is left open; what is required is that any object
  // named belongs to the scene now loaded.
  for (const auto& d : drags()) {
    EXPECT_TRUE(engine::render::contains_object(f.scene(), d.object));
  }
  for (auto* t : taps()) {
    EXPECT_TRUE(engine::render::contains_object(f.scene(), t));
  }
  EXPECT_EQ(pointer.pressed_button(f.scene()), nullptr);
}

}  // namespace
