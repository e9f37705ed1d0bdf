// The sequence scheduler: tasks in reusable slots, a timing wheel of timed waits, a list of
// wait_until predicates, and ownership by component.
#include "engine/core/sequence.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle handle) const {
  auto& promise = handle.promise();
  assert(promise.scheduler && "a sequence must be started by a scheduler before it waits");
  promise.scheduler->sleep(promise.task_id, seconds_to_ticks(seconds));
}

void WaitUntil::await_suspend(Sequence::Handle handle) {
  auto& promise = handle.promise();
  assert(promise.scheduler && "a sequence must be started by a scheduler before it waits");
  promise.scheduler->wait(promise.task_id, std::move(predicate));
}

Scheduler::~Scheduler() {
  stop_all();
}

Scheduler::TaskId Scheduler::id_of(std::uint32_t slot) const {
  return (static_cast<TaskId>(tasks_[slot].incarnation) << 32) | slot;
}

Scheduler::Task* Scheduler::find(TaskId id) {
  const auto slot = static_cast<std::uint32_t>(id);
  if (slot >= tasks_.size()) {
    return nullptr;
  }
  Task& task = tasks_[slot];
  return task.handle && task.incarnation == static_cast<std::uint32_t>(id >> 32) ? &task : nullptr;
}

const Scheduler::Task* Scheduler::find(TaskId id) const {
  return const_cast<Scheduler*>(this)->find(id);
}

Scheduler::Task* Scheduler::current(std::uint32_t slot, std::uint32_t generation, Wait wait) {
  Task& task = tasks_[slot];
  return task.handle && task.generation == generation && task.wait == wait ? &task : nullptr;
}

Scheduler::TaskId Scheduler::start(Sequence sequence, const Component* owner, Ownership ownership) {
  assert(sequence.valid() && "starting an empty or already started sequence");
  std::uint32_t slot = 0;
  if (free_slots_.empty()) {
    slot = static_cast<std::uint32_t>(tasks_.size());
    tasks_.emplace_back();
    predicates_.emplace_back();
  } else {
    slot = free_slots_.back();
    free_slots_.pop_back();
  }
  Task& task = tasks_[slot];
  ++task.incarnation;
  task.handle = sequence.release();
  task.owner = owner;
  task.ownership = ownership;
  task.wait = Wait::None;
  task.order = next_order_++;
  task.running = false;
  task.cancelled = false;
  ++live_;
  const TaskId id = id_of(slot);
  task.handle.promise().scheduler = this;
  task.handle.promise().task_id = id;
  if (owner) {
    by_owner_[owner].push_back(id);
  }
  run(slot);
  return id;
}

void Scheduler::sleep(TaskId id, Ticks ticks) {
  Task* task = find(id);
  assert(task);
  task->wait = Wait::Timed;
  ++task->generation;
  task->wait_frame = frame_;
  task->due = now_ + std::max<Ticks>(ticks, 0);
  timed_.insert({task->due, static_cast<std::uint32_t>(id), task->generation});
}

void Scheduler::wait(TaskId id, std::function<bool()> predicate) {
  Task* task = find(id);
  assert(task);
  task->wait = Wait::Until;
  ++task->generation;
  task->wait_frame = frame_;
  predicates_[static_cast<std::uint32_t>(id)] = std::move(predicate);
  until_.push_back({task->order, static_cast<std::uint32_t>(id), task->generation});
}

void Scheduler::run(std::uint32_t slot) {
  // `task` stays valid: tasks never move as others are added, and a running task's slot
  // is never freed (stopping it only marks it cancelled).
  Task& task = tasks_[slot];
  task.running = true;
  task.wait = Wait::None;  // a wait_until's predicate was taken out to test it
  task.handle.resume();
  task.running = false;
  if (task.handle.done()) {
    if (task.handle.promise().error) {
      log::error("sequence ended by an error: " + describe(task.handle.promise().error));
    }
    finish(slot);
  } else if (task.cancelled) {
    finish(slot);
  }
}

void Scheduler::finish(std::uint32_t slot) {
  Task& task = tasks_[slot];
  if (!task.handle) {
    return;
  }
  const TaskId id = id_of(slot);
  Sequence::Handle handle = task.handle;  // not const: libc++ 13's destroy() is not const
  const Component* owner = task.owner;
  // A stopped wait_until releases its predicate, and what the predicate holds, here too.
  const std::function<bool()> predicate = std::move(predicates_[slot]);
  if (task.wait == Wait::Timed) {
    timed_.forget(task.due);
  }
  task.handle = {};
  task.owner = nullptr;
  task.wait = Wait::None;
  ++task.generation;  // entries left in the wheel or the condition list no longer match
  task.cancelled = false;
  free_slots_.push_back(slot);
  --live_;
  if (owner) {
    auto list = by_owner_.find(owner);
    if (list != by_owner_.end()) {
      auto& ids = list->second;
      ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
      if (ids.empty()) {
        by_owner_.erase(list);
      }
    }
  }
  // Destroying the frame runs the destructors of its locals; the task is already gone, so a
  // destructor that reaches back into the scheduler sees a consistent state.
  handle.destroy();
}

void Scheduler::stop_owned(const Component* owner, StopReason reason) {
  auto list = by_owner_.find(owner);
  if (list == by_owner_.end()) {
    return;
  }
  const std::vector<TaskId> ids = list->second;
  for (TaskId id : ids) {
    Task* task = find(id);
    if (!task) {
      continue;
    }
    if (reason == StopReason::Hidden && task->ownership == Ownership::StopsWhenDestroyed) {
      continue;
    }
    if (task->running) {
      task->cancelled = true;  // ends at its next wait
    } else {
      finish(static_cast<std::uint32_t>(id));
    }
  }
}

void Scheduler::stop_all() {
  std::vector<std::pair<std::uint64_t, TaskId>> live;
  live.reserve(live_);
  for (std::uint32_t slot = 0; slot < tasks_.size(); ++slot) {
    if (tasks_[slot].handle) {
      live.emplace_back(tasks_[slot].order, id_of(slot));
    }
  }
  std::sort(live.begin(), live.end());
  for (const auto& [order, id] : live) {
    Task* task = find(id);
    if (!task) {
      continue;
    }
    if (task->running) {
      task->cancelled = true;
    } else {
      finish(static_cast<std::uint32_t>(id));
    }
  }
  if (live_ == 0) {
    timed_.clear();
    until_.clear();
  }
}

std::optional<Ticks> Scheduler::next_due() {
  return timed_.earliest([this](const TimedEntry& entry) {
    return current(entry.slot, entry.generation, Wait::Timed) != nullptr;
  });
}

void Scheduler::resume_due() {
  assert(!resuming_ && "resume_due is not re-entrant");
  struct Resuming {
    bool& flag;
    explicit Resuming(bool& f) : flag(f) { flag = true; }
    ~Resuming() { flag = false; }
  } resuming(resuming_);
  const auto by_order = [](const Pending& a, const Pending& b) { return a.order < b.order; };

  popped_.clear();
  timed_.take_due(now_, popped_);
  due_.clear();
  deferred_.clear();
  for (const TimedEntry& entry : popped_) {
    const Task* task = current(entry.slot, entry.generation, Wait::Timed);
    if (!task) {
      continue;  // the task ended or moved on; nothing else refers to this entry
    }
    if (task->wait_frame == frame_) {
      deferred_.push_back(entry);  // a zero wait begun earlier in this frame
      continue;
    }
    due_.push_back({task->order, entry.slot, entry.generation});
  }
  for (const TimedEntry& entry : deferred_) {
    timed_.insert(entry);  // due by now, so it comes out in the next frame
  }
  std::sort(due_.begin(), due_.end(), by_order);

  // Every wait_until goes into this frame's list; the loop below keeps those begun in this frame
  // for the next one, as it does those the sequences it resumes register. Conditions that stay
  // false keep their order from frame to frame, so this list is usually sorted already and the
  // merge keeps a frame linear in the number of conditions.
  conditions_.clear();
  conditions_.swap(until_);
  if (!std::is_sorted(conditions_.begin(), conditions_.end(), by_order)) {
    std::sort(conditions_.begin(), conditions_.end(), by_order);
  }
  if (due_.empty()) {
    due_.swap(conditions_);
  } else if (!conditions_.empty()) {
    const auto timed = static_cast<std::ptrdiff_t>(due_.size());
    due_.insert(due_.end(), conditions_.begin(), conditions_.end());
    std::inplace_merge(due_.begin(), due_.begin() + timed, due_.end(), by_order);
  }

  // Resuming may start and stop other sequences, never this list: it is ours until we return.
  for (const Pending& p : due_) {
    Task& task = tasks_[p.slot];
    if (!task.handle || task.generation != p.generation || task.running) {
      continue;
    }
    if (task.wait == Wait::Until) {
      if (task.wait_frame == frame_) {
        until_.push_back(p);
        continue;
      }
      if (!test_predicate(p)) {
        continue;
      }
    } else if (task.wait != Wait::Timed) {
      continue;
    }
    run(p.slot);
  }
}

bool Scheduler::test_predicate(const Pending& p) {
  // The predicate may stop this very task (it hid its object), which frees the task's slot; call
  // it from here so that it outlives its own call.
  std::function<bool()> predicate = std::move(predicates_[p.slot]);
  bool ready = false;
  try {
    ready = predicate();
  } catch (...) {
    log::error("sequence ended by an error: " + describe(std::current_exception()));
    if (current(p.slot, p.generation, Wait::Until)) {
      finish(p.slot);
    }
    return false;
  }
  Task* task = current(p.slot, p.generation, Wait::Until);
  if (!task) {
    return false;  // stopped meanwhile
  }
  if (!ready) {
    predicates_[p.slot] = std::move(predicate);
    until_.push_back(p);
  }
  return ready;
}

}  // namespace engine
