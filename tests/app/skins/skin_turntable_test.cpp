// The preview's turning character: slow turning by itself while shown, a sideways drag that
// turns it and holds it still a moment, a tap that stops it, the front and back pictures, and
// no frames asked for while it is hidden or stopped.
#include "app/skins/skin_turntable.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/app_fixture.hpp"

namespace {

constexpr int kTurntableScene = 241;

class SkinTurntableTest : public testing_support::AppFixture {
 protected:
  SkinTurntableTest() {
    engine::ProcessState::instance().reset_all();
    scenes_.add(kTurntableScene, [](engine::Scene& scene) {
      auto& preview = scene.add_root("preview");
      preview.set_active(false);
      auto& turntable = preview.add_component<app::SkinTurntable>();
      for (const char* name : {"first", "second"}) {
        turntable.views.push_back(&preview.add_child(name).add_skin_view());
      }
    });
    load_scene(kTurntableScene);
  }

  app::SkinTurntable& turntable() { return *object("preview").get_component<app::SkinTurntable>(); }
  float yaw(const char* view = "first") { return object(view).skin_view()->yaw(); }
  void show(bool shown) {
    object("preview").set_active(shown);
    frame();
  }
  void drag(float dx, float dy) {
    next_input_.events.push_back(engine::DragEvent{&object("preview"), {dx, dy}, true});
    frame();
  }
  // Whether anything of the scene asks the host for another frame.
  bool wants_frames() { return engine_->next_wake().has_value(); }
};

TEST_F(SkinTurntableTest, turns_slowly_by_itself_while_shown_and_every_view_follows) {
  show(true);
  EXPECT_NEAR(yaw(), 0.0f, 1.0f);
  run_for(3.0);
  EXPECT_NEAR(yaw(), 3.0f * app::SkinTurntable::kDegreesPerSecond, 2.0f);
  EXPECT_FLOAT_EQ(yaw("second"), yaw());
  EXPECT_FLOAT_EQ(object("first").skin_view()->pitch(), app::SkinTurntable::kPitch);
  // A whole turn and more stays within one turn.
  run_for(12.0);
  EXPECT_GE(yaw(), 0.0f);
  EXPECT_LT(yaw(), 360.0f);
  EXPECT_NEAR(yaw(), 15.0f * app::SkinTurntable::kDegreesPerSecond - 360.0f, 3.0f);
  // Shown again, it starts from the front.
  show(false);
  show(true);
  EXPECT_NEAR(yaw(), 0.0f, 1.0f);
}

TEST_F(SkinTurntableTest, takes_a_new_angle_at_most_thirty_times_a_second_at_any_frame_rate) {
  // Frames of 60 and 144 a second, and the desktop's 60 a second in whole microseconds, a hair
  // short of two steps' length: the angle changes about 30 times a second in each.
  for (const engine::Ticks frame_step :
       {engine::Ticks{16'667}, engine::Ticks{6'944}, engine::Ticks{16'666}}) {
    SCOPED_TRACE(frame_step);
    step_ = frame_step;
    show(false);
    show(true);
    int steps = 0;
    float last = yaw();
    const engine::Ticks end = now_ + 2 * engine::kTicksPerSecond;
    while (now_ < end) {
      frame();
      steps += yaw() != last ? 1 : 0;
      last = yaw();
    }
    EXPECT_LE(steps, 2 * app::SkinTurntable::kStepsPerSecond);
    EXPECT_GE(steps, 2 * app::SkinTurntable::kStepsPerSecond - 2);
  }
}

TEST_F(SkinTurntableTest, a_sideways_drag_turns_it_and_holds_it_still_before_it_turns_on) {
  show(true);
  run_for(1.0);
  const float before = yaw();
  drag(-100.0f, 40.0f);  // only the sideways part counts
  const float dragged = yaw();
  EXPECT_NEAR(dragged, before + 100.0f * app::SkinTurntable::kDegreesPerPixel, 0.6f);
  run_for(app::SkinTurntable::kResumeSeconds - 0.2);
  EXPECT_FLOAT_EQ(yaw(), dragged);
  run_for(1.2);
  EXPECT_GT(yaw(), dragged + 5.0f);
  // Dragging to the right turns it the other way, past the front.
  turntable().ShowFront();
  drag(50.0f, 0.0f);
  EXPECT_NEAR(yaw(), 360.0f - 50.0f * app::SkinTurntable::kDegreesPerPixel, 0.01f);
}

TEST_F(SkinTurntableTest, a_tap_stops_it_and_asks_for_no_frames_until_tapped_again) {
  show(true);
  EXPECT_TRUE(wants_frames());
  run_for(1.0);
  call("SkinTurntable.Toggle");
  const float stopped = yaw();
  EXPECT_FALSE(turntable().turning());
  frames(2);
  EXPECT_FALSE(wants_frames());
  run_for(2.0);
  EXPECT_FLOAT_EQ(yaw(), stopped);
  // A drag still turns a stopped character, which then stays stopped.
  drag(-20.0f, 0.0f);
  run_for(3.0);
  EXPECT_NEAR(yaw(), stopped + 20.0f * app::SkinTurntable::kDegreesPerPixel, 0.01f);
  call("SkinTurntable.Toggle");
  EXPECT_TRUE(wants_frames());
  run_for(1.0);
  EXPECT_GT(yaw(), stopped + 20.0f);
}

TEST_F(SkinTurntableTest, the_front_and_back_pictures_turn_it_to_that_side_and_stop_it) {
  show(true);
  run_for(2.0);
  call("SkinTurntable.ShowBack");
  EXPECT_FLOAT_EQ(yaw(), 180.0f);
  run_for(1.0);
  EXPECT_FLOAT_EQ(yaw(), 180.0f);
  call("SkinTurntable.ShowFront");
  EXPECT_FLOAT_EQ(yaw(), 0.0f);
  EXPECT_FALSE(turntable().turning());
}

TEST_F(SkinTurntableTest, a_hidden_preview_asks_for_no_frames) {
  EXPECT_FALSE(wants_frames());
  show(true);
  run_for(0.5);
  EXPECT_TRUE(wants_frames());
  show(false);
  EXPECT_FALSE(wants_frames());
  const float left_at = yaw();
  run_for(2.0);
  EXPECT_FLOAT_EQ(yaw(), left_at);
}

}  // namespace
