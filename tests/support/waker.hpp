// The wake-up a sleeping host loop gives to other threads, for tests: counts the calls from any
// thread and lets the test wait for the next one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace testing_support {

class Waker {
 public:
  std::function<void()> callback() {
    return [this] {
      std::lock_guard lock(mutex_);
      ++calls_;
      woken_.notify_all();
    };
  }
  // Waits up to 10 s for a call after the `seen`th; true when one came.
  bool wait_beyond(int seen) {
    std::unique_lock lock(mutex_);
    return woken_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_ > seen; });
  }
  int calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int calls_ = 0;
};

}  // namespace testing_support
