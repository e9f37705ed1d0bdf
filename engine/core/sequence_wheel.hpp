// The timing wheel that holds the scheduler's timed waits: hierarchical, keyed by due tick, so a
// wait goes in and a due one comes out in constant time, whatever the number sleeping.
//
// Level L has 64 slots, each 64^L ticks wide. An entry sits at the level of the highest group of
// six bits in which its due tick differs from the wheel's time, in the slot that group names:
// everything at level L shares the wheel time's bits above that group, so the slots of a level
// need no wrap-around, and every entry at a lower level is due before every entry at a higher
// one. Moving the time forward takes out whole slots that lie behind it and re-places (cascades)
// only the entries of the one slot per frame that straddles it, each at a lower level than
// before: an entry cascades at most once per level in its life.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/time.hpp"

namespace engine {

class TimingWheel {
 public:
  // A timed wait: its due tick, the task it belongs to (slot and wait generation), and the
  // coroutine frame it resumes, so a frame can fetch that ahead together with the task.
  struct Entry {
    Ticks due;
    std::uint32_t slot;
    std::uint32_t generation;
    const void* frame;
  };

  // O(1). An entry due at or before the wheel's time comes out at the next take_due.
  void insert(const Entry& entry);

  // Appends every entry due at or before `now` to `out`, in no particular order, and moves the
  // wheel's time to `now` (never back: a `now` behind it only takes what is due by then).
  void take_due(Ticks now, std::vector<Entry>& out);

  // The earliest due tick among the entries `live` accepts; entries it refuses are dropped. The
  // answer is kept until an insert, a take_due or forget() can change it.
  template <typename Live>
  std::optional<Ticks> earliest(Live live);

  // An entry due at `due` is no longer live (its task ended): the kept earliest may be it.
  void forget(Ticks due) {
    if (earliest_known_ && earliest_ && *earliest_ == due) {
      earliest_known_ = false;
    }
  }

  void clear();
  std::size_t size() const { return count_; }
  Ticks time() const { return time_; }

 private:
  static constexpr int kBits = 6;
  static constexpr int kSlots = 1 << kBits;
  static constexpr int kLevels = (64 + kBits - 1) / kBits;  // enough for every 64-bit tick

  // Places an entry due after time_.
  void place(const Entry& entry);
  // Moves every entry of the slot to `out` and empties it.
  void take_slot(int level, int slot, std::vector<Entry>& out);

  std::array<std::array<std::vector<Entry>, kSlots>, kLevels> slots_;
  std::array<std::uint64_t, kLevels> occupied_{};  // per level, a bit per non-empty slot
  std::vector<Entry> ready_;                       // due at or before time_
  std::vector<Entry> straddling_;                  // working list of take_due
  std::size_t count_ = 0;
  Ticks time_ = 0;
  std::optional<Ticks> earliest_;
  bool earliest_known_ = true;  // an empty wheel has no earliest entry
};

template <typename Live>
std::optional<Ticks> TimingWheel::earliest(Live live) {
  if (earliest_known_) {
    return earliest_;
  }
  std::optional<Ticks> best;
  const auto scan = [&](std::vector<Entry>& list) {
    std::size_t kept = 0;
    for (const Entry& entry : list) {
      if (live(entry)) {
        list[kept++] = entry;
        if (!best || entry.due < *best) {
          best = entry.due;
        }
      }
    }
    count_ -= list.size() - kept;
    list.resize(kept);
  };
  scan(ready_);
  // Everything in the ready list is due before anything in the wheel.
  for (int level = 0; level < kLevels && !best; ++level) {
    while (occupied_[level] != 0 && !best) {
      const int slot = __builtin_ctzll(occupied_[level]);
      scan(slots_[level][slot]);
      if (slots_[level][slot].empty()) {
        occupied_[level] &= ~(std::uint64_t{1} << slot);
      }
    }
  }
  earliest_ = best;
  earliest_known_ = true;
  return best;
}

}  // namespace engine
