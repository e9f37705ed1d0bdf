// The sequence scheduler: a min-heap of timed waits, a list of wait_until predicates, and
// ownership by component.
#include "engine/core/sequence.hpp"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// std heap functions build a max-heap; invert for earliest-due on top, ties by start order.
constexpr auto heap_later = [](const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.id > b.id;
};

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

Scheduler::TaskId Scheduler::start(Sequence sequence, const Component* owner, Ownership ownership) {
  assert(sequence.valid() && "starting an empty or already started sequence");
  const TaskId id = next_id_++;
  Task& task = tasks_[id];
  task.handle = sequence.release();
  task.owner = owner;
  task.ownership = ownership;
  task.handle.promise().scheduler = this;
  task.handle.promise().task_id = id;
  if (owner) {
    by_owner_[owner].push_back(id);
  }
  run(id);
  return id;
}

void Scheduler::sleep(TaskId id, Ticks ticks) {
  auto it = tasks_.find(id);
  assert(it != tasks_.end());
  Task& task = it->second;
  task.wait = Wait::Timed;
  ++task.generation;
  task.wait_frame = frame_;
  heap_.push_back({now_ + std::max<Ticks>(ticks, 0), id, task.generation});
  std::push_heap(heap_.begin(), heap_.end(), heap_later);
}

void Scheduler::wait(TaskId id, std::function<bool()> predicate) {
  auto it = tasks_.find(id);
  assert(it != tasks_.end());
  Task& task = it->second;
  task.wait = Wait::Until;
  ++task.generation;
  task.wait_frame = frame_;
  task.predicate = std::move(predicate);
  until_.push_back({id, task.generation});
}

void Scheduler::run(TaskId id) {
  Task& task = tasks_.at(id);
  task.running = true;
  task.wait = Wait::None;
  task.predicate = nullptr;
  task.handle.resume();
  // `task` stays valid: an entry is never erased while it runs (it is only marked cancelled).
  task.running = false;
  if (task.handle.done()) {
    if (task.handle.promise().error) {
      log::error("sequence ended by an error: " + describe(task.handle.promise().error));
    }
    finish(id);
  } else if (task.cancelled) {
    finish(id);
  }
}

void Scheduler::finish(TaskId id) {
  auto it = tasks_.find(id);
  if (it == tasks_.end()) {
    return;
  }
  const Sequence::Handle handle = it->second.handle;
  const Component* owner = it->second.owner;
  tasks_.erase(it);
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
  // Destroying the frame runs the destructors of its locals; the entry is already gone, so a
  // destructor that reaches back into the scheduler sees a consistent state.
  handle.destroy();
}

void Scheduler::stop_owned(const Component* owner, bool destroying) {
  auto list = by_owner_.find(owner);
  if (list == by_owner_.end()) {
    return;
  }
  const std::vector<TaskId> ids = list->second;
  for (TaskId id : ids) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) {
      continue;
    }
    Task& task = it->second;
    if (!destroying && task.ownership == Ownership::StopsWhenDestroyed) {
      continue;
    }
    if (task.running) {
      task.cancelled = true;  // ends at its next wait
    } else {
      finish(id);
    }
  }
}

void Scheduler::stop_all() {
  std::vector<TaskId> ids;
  ids.reserve(tasks_.size());
  for (const auto& [id, task] : tasks_) {
    ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  for (TaskId id : ids) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) {
      continue;
    }
    if (it->second.running) {
      it->second.cancelled = true;
    } else {
      finish(id);
    }
  }
  if (tasks_.empty()) {
    heap_.clear();
    until_.clear();
  }
}

void Scheduler::pop_stale_heap_top() {
  while (!heap_.empty()) {
    const HeapEntry& top = heap_.front();
    auto it = tasks_.find(top.id);
    if (it != tasks_.end() && it->second.wait == Wait::Timed &&
        it->second.generation == top.generation) {
      return;
    }
    std::pop_heap(heap_.begin(), heap_.end(), heap_later);
    heap_.pop_back();
  }
}

bool Scheduler::next_due(Ticks& due) {
  pop_stale_heap_top();
  if (heap_.empty()) {
    return false;
  }
  due = heap_.front().due;
  return true;
}

void Scheduler::resume_due() {
  assert(!resuming_ && "resume_due is not re-entrant");
  struct Resuming {
    bool& flag;
    explicit Resuming(bool& f) : flag(f) { flag = true; }
    ~Resuming() { flag = false; }
  } resuming(resuming_);
  due_.clear();
  deferred_.clear();
  while (!heap_.empty() && heap_.front().due <= now_) {
    const HeapEntry entry = heap_.front();
    std::pop_heap(heap_.begin(), heap_.end(), heap_later);
    heap_.pop_back();
    auto it = tasks_.find(entry.id);
    if (it == tasks_.end() || it->second.wait != Wait::Timed ||
        it->second.generation != entry.generation) {
      continue;  // the task ended or moved on; nothing else refers to this entry
    }
    if (it->second.wait_frame == frame_) {
      deferred_.push_back(entry);  // a zero wait begun earlier in this frame
      continue;
    }
    due_.push_back({entry.id, entry.generation});
  }
  for (const HeapEntry& entry : deferred_) {
    heap_.push_back(entry);
    std::push_heap(heap_.begin(), heap_.end(), heap_later);
  }
  // Predicates of waits begun in this frame, and those the sequences resumed below register,
  // are first tested in the next frame.
  until_scratch_.clear();
  until_scratch_.swap(until_);
  for (const Pending& p : until_scratch_) {
    auto it = tasks_.find(p.id);
    if (it == tasks_.end() || it->second.wait != Wait::Until ||
        it->second.generation != p.generation) {
      continue;
    }
    if (it->second.wait_frame == frame_) {
      until_.push_back(p);
    } else {
      due_.push_back(p);
    }
  }
  std::sort(due_.begin(), due_.end(),
            [](const Pending& a, const Pending& b) { return a.id < b.id; });

  // Resuming may start and stop other sequences, never this list: it is ours until we return.
  for (const Pending& p : due_) {
    auto it = tasks_.find(p.id);
    if (it == tasks_.end() || it->second.generation != p.generation || it->second.running ||
        it->second.cancelled) {
      continue;
    }
    if (it->second.wait == Wait::Until) {
      if (!test_predicate(p)) {
        continue;
      }
    } else if (it->second.wait != Wait::Timed) {
      continue;
    }
    run(p.id);
  }
}

bool Scheduler::test_predicate(const Pending& p) {
  // The predicate may stop this very task (it hid its object), which frees the task's entry; call
  // it from here so that it outlives its own call.
  std::function<bool()> predicate = std::move(tasks_.at(p.id).predicate);
  bool ready = false;
  try {
    ready = predicate();
  } catch (...) {
    log::error("sequence ended by an error: " + describe(std::current_exception()));
    finish(p.id);
    return false;
  }
  auto it = tasks_.find(p.id);
  if (it == tasks_.end() || it->second.generation != p.generation) {
    return false;  // stopped meanwhile
  }
  if (!ready) {
    it->second.predicate = std::move(predicate);
    until_.push_back(p);
  }
  return ready;
}

}  // namespace engine
