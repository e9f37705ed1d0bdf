// The preview's turning: a sequence resumed kStepsPerSecond times a second while the character
// turns, which ends (and with it the frames it asks for) when the screen is hidden or the
// character is stopped.
#include "app/skins/skin_turntable.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"

namespace app {
namespace {

// Angles stay within [0, 360) however long the character turns.
float wrapped(float degrees) {
  const float w = std::fmod(degrees, 360.0f);
  return w < 0.0f ? w + 360.0f : w;
}

}  // namespace

void SkinTurntable::on_shown() {
  yaw_ = 0.0f;
  stopped_ = false;
  still_until_ = 0;
  apply();
  start(turn());
}

void SkinTurntable::on_drag(engine::Vec2 delta) {
  // Dragging right turns the character's front to the right, as a finger turns a real figure.
  yaw_ = wrapped(yaw_ - delta.x * kDegreesPerPixel);
  still_until_ = engine().now() + engine::seconds_to_ticks(kResumeSeconds);
  apply();
}

void SkinTurntable::Toggle() {
  stopped_ = !stopped_;
  still_until_ = 0;
  if (!stopped_ && !sequence_running_) {
    start(turn());
  }
}

void SkinTurntable::ShowFront() {
  face(0.0f);
}

void SkinTurntable::ShowBack() {
  face(180.0f);
}

void SkinTurntable::face(float yaw) {
  yaw_ = yaw;
  stopped_ = true;
  apply();
}

void SkinTurntable::apply() {
  for (engine::SkinView* view : views) {
    view->set_yaw(yaw_);
    view->set_pitch(kPitch);
  }
}

engine::Sequence SkinTurntable::turn() {
  // Cleared on every way out, also when hiding the screen ends the sequence at a wait.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(sequence_running_);
  // Steps fall on a grid kStep apart (rounded up, so never more than kStepsPerSecond in a
  // second): a frame that comes a little early for one step does not push back the later ones.
  constexpr engine::Ticks kStep = (engine::kTicksPerSecond + kStepsPerSecond - 1) / kStepsPerSecond;
  engine::Ticks last = engine().now();
  engine::Ticks next_step = last + kStep;
  while (!stopped_) {
    if (const engine::Ticks now = engine().now(); now < still_until_) {
      // Held by a drag: one timed wait, which asks for no frames until it ends.
      co_await engine::wait_seconds(engine::ticks_to_seconds(still_until_ - now));
      last = engine().now();
      next_step = last + kStep;
      continue;
    }
    co_await engine::wait_seconds(
        engine::ticks_to_seconds(std::max(next_step - engine().now(), engine::Ticks{0})));
    const engine::Ticks now = engine().now();
    const engine::Ticks elapsed = now - last;
    last = now;
    next_step += kStep;
    if (next_step <= now) {
      next_step = now + kStep;  // far behind (frames came seldom): start again, no catching up
    }
    if (stopped_ || now < still_until_) {
      continue;
    }
    // The yaw grows as the viewer walks round to the character's left: seen from above it
    // turns clockwise, its front going to the viewer's right.
    yaw_ =
        wrapped(yaw_ + kDegreesPerSecond * static_cast<float>(engine::ticks_to_seconds(elapsed)));
    apply();
  }
  // Stopped: no frames are asked for until a tap sets it turning again.
}

}  // namespace app
