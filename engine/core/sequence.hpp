// Sequences: routines that run across frames, as C++20 coroutines, and the scheduler that
// resumes them. A sequence can co_await wait_seconds(s), wait_until(predicate), or a web request
// (whose send() returns a wait_until on its completion).
//
// Rules the app relies on:
// - Starting a sequence runs it at once up to its first wait.
// - A wait of s seconds ends on the first frame whose time is at least its start plus s, where
//   the start is the time of the frame in which the wait began. A new wait is first tested in the
//   next frame, never in the frame it began.
// - Due sequences resume in the order they were started.
// - A sequence belongs to the component that started it. When that component's object is hidden
//   or destroyed the sequence is destroyed at its current wait (its locals' destructors run, which
//   is how an awaited request is released on every way out). A sequence that is running at that
//   moment (it hid its own object) ends at its next wait.
// - Timed waits sit in a min-heap by due time: a sleeping sequence costs nothing per frame; only
//   due ones and wait_until predicates are touched.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/time.hpp"

namespace engine {

class Component;
class Scheduler;

class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    std::uint64_t task_id = 0;
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine to the scheduler, which owns it from then on.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

// co_await wait_seconds(0.5): resumes on the first frame at or after now + seconds.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle) const;
  void await_resume() const noexcept {}
};

// co_await wait_until(pred): tests pred once per frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle);
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) {
  return WaitSeconds{seconds};
}
inline WaitUntil wait_until(std::function<bool()> predicate) {
  return WaitUntil{std::move(predicate)};
}

class Scheduler {
 public:
  using TaskId = std::uint64_t;

  enum class Ownership {
    StopsWhenHidden,    // a sequence: ends when its component's object is hidden or destroyed
    StopsWhenDestroyed  // a delayed call: survives hiding, ends with the component
  };

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Takes ownership of the sequence and runs it at once up to its first wait. `owner` may be
  // null for sequences that belong to no component (tests, host scripts).
  TaskId start(Sequence sequence, const Component* owner,
               Ownership ownership = Ownership::StopsWhenHidden);

  // The time of the current frame; set by the frame loop at step 1.
  void set_now(Ticks now) { now_ = now; }
  Ticks now() const { return now_; }

  // Step 4 of the frame: resumes every sequence whose wait is over, in start order.
  void resume_due();

  // The component's object was hidden: its sequences end (delayed calls stay).
  void stop_hidden(const Component* owner) { stop_owned(owner, false); }
  // The component is being destroyed: everything it owns ends.
  void stop_destroyed(const Component* owner) { stop_owned(owner, true); }
  void stop_all();

  bool is_alive(TaskId id) const { return tasks_.count(id) != 0; }
  std::size_t live_count() const { return tasks_.size(); }
  // The earliest due time of a timed wait, if any (lets a host sleep until then).
  bool next_due(Ticks& due);
  // Whether a wait_until predicate is waiting to be tested: it is due every frame, so a host
  // that sleeps between frames must not sleep while one is.
  bool has_conditional_waits() const { return !until_.empty(); }

  // Used by the awaiters.
  void sleep(TaskId id, Ticks ticks);
  void wait(TaskId id, std::function<bool()> predicate);

 private:
  enum class Wait { None, Timed, Until };
  struct Task {
    Sequence::Handle handle;
    const Component* owner = nullptr;
    Ownership ownership = Ownership::StopsWhenHidden;
    Wait wait = Wait::None;
    std::uint32_t generation = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool cancelled = false;
  };
  struct HeapEntry {
    Ticks due;
    TaskId id;
    std::uint32_t generation;
  };
  struct Pending {
    TaskId id;
    std::uint32_t generation;
  };

  void run(TaskId id);
  void finish(TaskId id);
  void stop_owned(const Component* owner, bool destroying);
  void pop_stale_heap_top();

  std::unordered_map<TaskId, Task> tasks_;  // node-based: references survive rehashing
  std::unordered_map<const Component*, std::vector<TaskId>> by_owner_;
  std::vector<HeapEntry> heap_;
  std::vector<Pending> until_;
  std::vector<Pending> due_scratch_;
  TaskId next_id_ = 1;
  Ticks now_ = 0;
};

}  // namespace engine
