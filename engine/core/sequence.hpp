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
// - Timed waits sit in a timing wheel by due tick (engine/core/sequence_wheel.hpp): starting a
//   wait and taking a due one cost the same however many sleep, and a frame touches only what is
//   due, the wait_until predicates, and now and then a few entries cascading to a finer level
//   (bench/scheduler_bench.cpp measures it).
#pragma once

#include <algorithm>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/sequence_wheel.hpp"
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

namespace detail {

// A growing array whose elements never move (the scheduler keeps references to its tasks while
// more start): chunks of 1024 elements, aligned for them.
template <typename T>
class StableArray {
 public:
  StableArray() = default;
  StableArray(const StableArray&) = delete;
  StableArray& operator=(const StableArray&) = delete;
  ~StableArray() {
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
      const std::size_t used = std::min(kChunk, size_ - c * kChunk);
      std::destroy_n(chunks_[c], used);
      ::operator delete (chunks_[c], kChunkBytes, std::align_val_t{alignof(T)});
    }
  }
  T& operator[](std::size_t i) { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  const T& operator[](std::size_t i) const { return chunks_[i >> kShift][i & (kChunk - 1)]; }
  std::size_t size() const { return size_; }
  T& emplace_back() {
    if ((size_ & (kChunk - 1)) == 0) {
      chunks_.reserve(chunks_.size() + 1);
      chunks_.push_back(
          static_cast<T*>(::operator new (kChunkBytes, std::align_val_t{alignof(T)})));
    }
    T* element = ::new (static_cast<void*>(&(*this)[size_])) T();
    ++size_;
    return *element;
  }

 private:
  static constexpr std::size_t kShift = 10;
  static constexpr std::size_t kChunk = std::size_t{1} << kShift;
  static constexpr std::size_t kChunkBytes = kChunk * sizeof(T);
  std::vector<T*> chunks_;
  std::size_t size_ = 0;
};

}  // namespace detail

class Scheduler {
 public:
  using TaskId = std::uint64_t;

  enum class Ownership : std::uint8_t {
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

  // The time of the current frame; set by the frame loop at step 1. Each call begins a new frame:
  // a wait begun since the last call is not tested before the next one.
  void set_now(Ticks now) {
    now_ = now;
    ++frame_;
  }
  Ticks now() const { return now_; }

  // Step 4 of the frame: resumes every sequence whose wait is over, in start order.
  void resume_due();

  // The component's object was hidden: its sequences end (delayed calls stay).
  void stop_hidden(const Component* owner) { stop_owned(owner, StopReason::Hidden); }
  // The component is being destroyed: everything it owns ends.
  void stop_destroyed(const Component* owner) { stop_owned(owner, StopReason::Destroyed); }
  void stop_all();

  bool is_alive(TaskId id) const { return find(id) != nullptr; }
  std::size_t live_count() const { return live_; }
  // The earliest due time of a timed wait, if any (lets a host sleep until then).
  std::optional<Ticks> next_due();
  // Whether a wait_until predicate is waiting to be tested: it is due every frame, so a host
  // that sleeps between frames must not sleep while one is.
  bool has_conditional_waits() const { return !until_.empty(); }

  // Used by the awaiters.
  void sleep(TaskId id, Ticks ticks);
  void wait(TaskId id, std::function<bool()> predicate);

 private:
  enum class Wait : std::uint8_t { None, Timed, Until };
  // Tasks live in slots that are reused; a TaskId is the slot (low half) and the slot's
  // incarnation (high half), so an id of an ended task never finds its slot's next tenant.
  // One cache line: a frame touches only the tasks it resumes, and each of those once or twice.
  struct alignas(64) Task {
    Sequence::Handle handle;  // null while the slot is free
    const Component* owner = nullptr;
    std::uint64_t order = 0;       // start order, by which due tasks resume
    std::uint64_t wait_frame = 0;  // the frame the current wait began in
    Ticks due = 0;                 // of the current timed wait
    std::uint32_t incarnation = 0;
    std::uint32_t generation = 0;  // of the current wait; never reset, so stale entries never match
    Ownership ownership = Ownership::StopsWhenHidden;
    Wait wait = Wait::None;
    bool running = false;
    bool cancelled = false;
  };
  // A timed wait in the wheel; valid while its task's generation matches.
  using TimedEntry = TimingWheel::Entry;
  struct Pending {
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
  };

  Task* find(TaskId id);
  const Task* find(TaskId id) const;
  TaskId id_of(std::uint32_t slot) const;
  // The task a wheel entry or pending wait refers to, if that wait is still its current one.
  Task* current(std::uint32_t slot, std::uint32_t generation, Wait wait);
  void run(std::uint32_t slot);
  // Tests a wait_until of an earlier frame; true when the task should resume now.
  bool test_predicate(const Pending& pending);
  void finish(std::uint32_t slot);
  // Why an owner's sequences stop: a hidden object keeps what outlives hiding (delayed calls).
  enum class StopReason { Hidden, Destroyed };
  void stop_owned(const Component* owner, StopReason reason);

  detail::StableArray<Task> tasks_;  // by slot; references stay valid as tasks are added
  detail::StableArray<std::function<bool()>> predicates_;  // by slot, for a task in a wait_until
  std::vector<std::uint32_t> free_slots_;
  std::size_t live_ = 0;
  std::unordered_map<const Component*, std::vector<TaskId>> by_owner_;
  TimingWheel timed_;
  std::vector<Pending> until_;
  // Working lists of resume_due, kept to reuse their storage from frame to frame.
  std::vector<TimedEntry> popped_;
  std::vector<Pending> due_;
  std::vector<Pending> conditions_;
  std::vector<TimedEntry> deferred_;
  bool resuming_ = false;
  std::uint64_t next_order_ = 0;
  Ticks now_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
