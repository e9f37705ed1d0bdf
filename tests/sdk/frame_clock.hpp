// A clock and an event queue stepped like the engine's frames, for the SDK stand-in tests: an
// event due at t arrives in the first frame whose time is at least t.
#pragma once

#include <functional>

#include "engine/core/event_queue.hpp"
#include "engine/core/time.hpp"

namespace testing_support {

struct FrameClock {
  engine::EventQueue queue;
  engine::Ticks now = 0;
  engine::Ticks step = engine::seconds_to_ticks(0.016667);

  std::function<engine::Ticks()> clock() {
    return [this] { return now; };
  }
  // One frame: the clock advances, then the due events are delivered (step 5).
  void frame() {
    now += step;
    queue.deliver_due(now);
  }
  void run_for(double seconds) {
    const engine::Ticks target = now + engine::seconds_to_ticks(seconds);
    while (now < target) {
      frame();
    }
  }
  double seconds() const { return engine::ticks_to_seconds(now); }
};

}  // namespace testing_support
