// Events queued by the platform (SDK listener calls, consent events, I/O completions) and
// delivered on the frame thread at step 5 of the first frame whose time is at least their due
// time, in arrival order. Posting is thread-safe, so a real SDK's adapter may post from its own
// threads.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/time.hpp"

namespace engine {

class EventQueue {
 public:
  void post(Ticks due, std::function<void()> event);
  // Delivers every event due at `now` that was queued before this call began.
  void deliver_due(Ticks now);
  bool next_due(Ticks& due) const;
  std::size_t pending() const;
  void clear();

 private:
  struct Entry {
    Ticks due;
    std::uint64_t seq;
    std::function<void()> event;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::uint64_t next_seq_ = 0;
};

}  // namespace engine
