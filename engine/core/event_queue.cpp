// The platform event queue.
#include "engine/core/event_queue.hpp"

#include <algorithm>

namespace engine {

// Holds callbacks until a delivery call reaches their due time, then runs them by due time and,
// among equals, in posting order. One mutex guards the entries and the sequence counter; it is
// released before callbacks run, so an event may post again without deadlocking.
void EventQueue::post(Ticks due, std::function<void()> event) {
  std::lock_guard lock(mutex_);
  entries_.push_back({due, next_seq_++, std::move(event)});
}

void EventQueue::deliver_due(Ticks now) {
  std::vector<Entry> due;
  {
    std::lock_guard lock(mutex_);
    // Later entries stay in front: with now at 10, dues 12, 10 and 9 keep 12 and hand over 10 and
    // 9.
    auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                       [now](const Entry& e) { return e.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
    entries_.erase(split, entries_.end());
  }
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& entry : due) {
    entry.event();
  }
}

bool EventQueue::next_due(Ticks& due) const {
  std::lock_guard lock(mutex_);
  if (entries_.empty()) {
    return false;
  }
  due = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
          return a.due < b.due;
        })->due;
  return true;
}

std::size_t EventQueue::pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void EventQueue::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
