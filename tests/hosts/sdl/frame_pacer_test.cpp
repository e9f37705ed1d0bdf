// The desktop loop's pacing: frames run when something is due and for a few frames after, the
// loop waits for events with no timeout otherwise, and never runs faster than the frame
// interval (a hidden window's, slower, when hidden).
#include "hosts/sdl/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using desktop::FramePacer;
using engine::Ticks;

constexpr Ticks kMs = 1000;

FramePacer::Settings settings() {
  FramePacer::Settings s;
  s.frame_interval = 16 * kMs;
  s.hidden_frame_interval = 1000 * kMs;
  s.settle_frames = 3;
  return s;
}

// Drives a pacer the way the loop does: at each wake-up, a frame runs when its wait is 0.
struct Loop {
  FramePacer pacer{settings()};
  Ticks now = 0;
  int frames = 0;
  // Runs the loop until `until`, with the engine saying `state`; returns the frames run.
  int run_until(Ticks until, FramePacer::State state, int wakeups_limit = 10000) {
    int ran = 0;
    for (int i = 0; i < wakeups_limit && now < until; ++i) {
      const std::optional<Ticks> wait = pacer.wait_before_frame(now, state);
      if (!wait) {
        now = until;  // asleep until an event, which never comes here
        continue;
      }
      if (*wait > 0) {
        now = std::min(now + *wait, until);
        continue;
      }
      const bool eventful = FramePacer::eventful(now, state);
      pacer.frame_ran(now, eventful);
      if (state.next_wake && *state.next_wake <= now) {
        state.next_wake.reset();  // the due wait resumed
      }
      state.input_pending = false;
      ++ran;
      ++frames;
      now += 1;  // a frame takes a little time
    }
    return ran;
  }
};

TEST(FramePacer, runs_a_few_settling_frames_at_start_then_sleeps_while_nothing_is_due) {
  Loop loop;
  EXPECT_EQ(loop.run_until(10 * 1000 * kMs, {}), 3);
  // Nothing due: it waits for events with no timeout.
  EXPECT_EQ(loop.pacer.wait_before_frame(loop.now, {}), std::nullopt);
  EXPECT_FALSE(loop.pacer.next_frame_at({}));
}

TEST(FramePacer, sleeps_until_the_next_timed_wait_and_runs_it_on_time) {
  Loop loop;
  loop.run_until(100 * kMs, {});
  const Ticks due = 1234 * kMs;
  // Exactly until it is due, however far off.
  EXPECT_EQ(loop.pacer.wait_before_frame(loop.now, {due, false, false}), due - loop.now);
  EXPECT_EQ(loop.pacer.wait_before_frame(1100 * kMs, {due, false, false}), 134 * kMs);
  EXPECT_EQ(loop.pacer.wait_before_frame(due, {due, false, false}), 0);
  // The frame at the due time, then the settling frames, then sleep again.
  loop.now = 1100 * kMs;
  EXPECT_EQ(loop.run_until(5000 * kMs, {due, false, false}), 1 + 3);
}

TEST(FramePacer, runs_frames_for_input_but_never_faster_than_the_frame_interval) {
  Loop loop;
  loop.run_until(100 * kMs, {});
  loop.pacer.frame_ran(100 * kMs, true);
  const FramePacer::State input{std::nullopt, true, false};
  EXPECT_EQ(loop.pacer.wait_before_frame(105 * kMs, input), 11 * kMs);
  EXPECT_EQ(loop.pacer.wait_before_frame(116 * kMs, input), 0);
}

TEST(FramePacer, keeps_running_frames_while_a_conditional_wait_is_pending) {
  Loop loop;
  loop.run_until(100 * kMs, {});
  const FramePacer::State waiting{std::nullopt, false, true};
  // One second of a pending wait_until: a frame every interval, about 62.
  const int ran = loop.run_until(1100 * kMs, waiting);
  EXPECT_GE(ran, 60);
  EXPECT_LE(ran, 63);
  // Once it ended, a few settling frames and then nothing more.
  EXPECT_EQ(loop.run_until(5000 * kMs, {}), 3);
}

TEST(FramePacer, a_hidden_window_runs_frames_at_the_hidden_interval_for_what_is_due) {
  Loop loop;
  loop.run_until(100 * kMs, {});
  // Something due in every frame (a pending wait_until), the window hidden: one frame a
  // second, not sixty.
  const int ran = loop.run_until(3100 * kMs, {std::nullopt, false, true, true});
  EXPECT_GE(ran, 3);
  EXPECT_LE(ran, 4);
  // Nothing due while hidden: no frames at all.
  loop.run_until(10'000 * kMs, {std::nullopt, false, false, true});
  EXPECT_EQ(loop.pacer.wait_before_frame(loop.now, {std::nullopt, false, false, true}),
            std::nullopt);
  // Shown again, the usual interval.
  loop.pacer.frame_ran(loop.now, true);
  EXPECT_EQ(loop.pacer.wait_before_frame(loop.now, {loop.now, false, false, false}), 16 * kMs);
}

TEST(FramePacer, treats_a_frame_as_eventful_only_when_something_was_due_in_it) {
  EXPECT_FALSE(FramePacer::eventful(10, {}));
  EXPECT_FALSE(FramePacer::eventful(10, {11, false, false}));
  EXPECT_TRUE(FramePacer::eventful(10, {10, false, false}));
  EXPECT_TRUE(FramePacer::eventful(10, {std::nullopt, true, false}));
  EXPECT_TRUE(FramePacer::eventful(10, {std::nullopt, false, true}));
}

}  // namespace
