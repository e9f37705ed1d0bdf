// The desktop loop's frame timing.
#include "hosts/sdl/frame_pacer.hpp"

#include <algorithm>

namespace desktop {

// Works out when the next frame is due from the time of the last one and a count of settling
// frames still owed, both kept up to date by frame_ran; the count starts full, so frames run from
// the outset.
FramePacer::FramePacer(Settings settings)
    : settings_(settings), settle_left_(settings.settle_frames) {}

std::optional<engine::Ticks> FramePacer::next_frame_at(const State& state) const {
  const engine::Ticks interval =
      state.window_hidden ? settings_.hidden_frame_interval : settings_.frame_interval;
  // Before the first frame this is tick 0, so no interval holds that frame back.
  const engine::Ticks earliest = last_frame_ ? *last_frame_ + interval : engine::Ticks{0};
  if (state.input_pending || state.conditional_waits || settle_left_ > 0) {
    return earliest;
  }
  if (state.next_wake) {
    // A wake at 100 with the interval ending at 150 gives 150.
    return std::max(*state.next_wake, earliest);
  }
  return std::nullopt;
}

std::optional<engine::Ticks> FramePacer::wait_before_frame(engine::Ticks now,
                                                           const State& state) const {
  const auto at = next_frame_at(state);
  if (!at) {
    return std::nullopt;
  }
  return std::max(*at - now, engine::Ticks{0});
}

void FramePacer::frame_ran(engine::Ticks now, bool eventful) {
  last_frame_ = now;
  if (eventful) {
    settle_left_ = settings_.settle_frames;
  } else if (settle_left_ > 0) {
    --settle_left_;
  }
}

bool FramePacer::eventful(engine::Ticks now, const State& state) {
  return state.input_pending || state.conditional_waits ||
         (state.next_wake && *state.next_wake <= now);
}

}  // namespace desktop
