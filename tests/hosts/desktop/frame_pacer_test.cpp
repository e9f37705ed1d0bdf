// The desktop loop's pacing: frames run when something is due and for a few frames after, the
// loop sleeps (and draws nothing) otherwise, and never runs faster than the frame interval.
#include "hosts/desktop/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using desktop::FramePacer;
using engine::Ticks;

constexpr Ticks kMs = 1000;

FramePacer::Settings settings() {
  FramePacer::Settings s;
  s.frame_interval = 16 * kMs;
  s.settle_frames = 3;
  s.max_wait = 250 * kMs;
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
      const Ticks wait = pacer.wait_before_frame(now, state);
      if (wait > 0) {
        now = std::min(now + wait, until);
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
  // Nothing due: it waits as long as it may, and still runs no frame.
  EXPECT_EQ(loop.pacer.wait_before_frame(loop.now, {}), 250 * kMs);
  EXPECT_FALSE(loop.pacer.next_frame_at({}));
}

TEST(FramePacer, sleeps_until_the_next_timed_wait_and_runs_it_on_time) {
  Loop loop;
  loop.run_until(100 * kMs, {});
  const Ticks due = 1234 * kMs;
  EXPECT_EQ(loop.pacer.wait_before_frame(loop.now, {due, false, false}), 250 * kMs);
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

TEST(FramePacer, treats_a_frame_as_eventful_only_when_something_was_due_in_it) {
  EXPECT_FALSE(FramePacer::eventful(10, {}));
  EXPECT_FALSE(FramePacer::eventful(10, {11, false, false}));
  EXPECT_TRUE(FramePacer::eventful(10, {10, false, false}));
  EXPECT_TRUE(FramePacer::eventful(10, {std::nullopt, true, false}));
  EXPECT_TRUE(FramePacer::eventful(10, {std::nullopt, false, true}));
}

}  // namespace
