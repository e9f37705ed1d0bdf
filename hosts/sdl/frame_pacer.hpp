// When the desktop loop runs its next frame, and how long it may sleep until then. A frame runs
// when input arrived or another thread woke the loop, when a timed wait or a queued event falls
// due (Engine::next_wake), while a wait_until predicate is pending (it is tested once per
// frame), and for a few frames after any of these, so that flags set in one frame reach the
// per-frame checks that read them in later frames. Otherwise the loop waits for events with no
// timeout. Frames never come faster than the frame interval; while the window is hidden or
// minimised, where nothing is drawn, no faster than the hidden interval. Pure logic on engine
// ticks, so it is tested without a clock.
#pragma once

#include <optional>

#include "engine/core/time.hpp"

namespace desktop {

class FramePacer {
 public:
  struct Settings {
    engine::Ticks frame_interval = engine::kTicksPerSecond / 60;
    // A hidden window shows no animation, so its frames only keep the app's timers and
    // answers going, a little late, as a phone's app in the background or a browser's hidden
    // page runs its timers.
    engine::Ticks hidden_frame_interval = engine::kTicksPerSecond;
    // Frames that still run after the last eventful one: per-frame checks that act on each
    // other's flags may need a frame or two each to settle.
    int settle_frames = 10;
  };

  FramePacer() : FramePacer(Settings{}) {}
  explicit FramePacer(Settings settings);

  // What the engine, the input and the window say right now.
  struct State {
    std::optional<engine::Ticks> next_wake;  // Engine::next_wake()
    bool input_pending = false;              // input arrived, or a thread woke the loop
    bool conditional_waits = false;          // Scheduler::has_conditional_waits()
    bool window_hidden = false;              // hidden or minimised: nothing is drawn
  };

  // When the next frame is due; nothing when nothing is (sleep until input).
  std::optional<engine::Ticks> next_frame_at(const State& state) const;
  // How long the loop may wait for events at `now`: 0 means run a frame now, nothing means
  // wait with no timeout.
  std::optional<engine::Ticks> wait_before_frame(engine::Ticks now, const State& state) const;
  // Records a frame run at `now`. Eventful: it had input, or something was due in it.
  void frame_ran(engine::Ticks now, bool eventful);
  // Whether a frame at `now` with this state is eventful.
  static bool eventful(engine::Ticks now, const State& state);

 private:
  Settings settings_;
  std::optional<engine::Ticks> last_frame_;
  int settle_left_;
};

}  // namespace desktop
