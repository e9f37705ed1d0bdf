// The executors and their worker pool.
#include "engine/io/executor.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine::io {
namespace {

// Not owned: whoever installs an executor keeps it alive until another pointer, or null, replaces
// it.
RequestExecutor* g_executor = nullptr;

}  // namespace

RequestExecutor* install_executor(RequestExecutor* executor) {
  return std::exchange(g_executor, executor);
}

RequestExecutor* installed_executor() {
  return g_executor;
}

void pump() {
  if (g_executor) {
    g_executor->pump();
  }
}

// A count of zero or less becomes one, since without a worker queued jobs would never run.
WorkerPool::WorkerPool(int threads, std::function<void()> on_finished)
    : thread_count_(std::max(threads, 1)), on_finished_(std::move(on_finished)) {}

WorkerPool::~WorkerPool() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const auto& job : queue_) {
      job->cancel();
    }
    queue_.clear();
    for (const auto& job : running_) {
      job->cancel();
    }
    // Moved out under the lock but joined after it is released: a worker needs the mutex to leave
    // its loop, so joining while holding it would deadlock.
    threads = std::move(threads_);
  }
  work_ready_.notify_all();
  for (auto& thread : threads) {
    thread.join();
  }
}

void WorkerPool::submit(std::shared_ptr<RequestJob> job) {
  {
    std::lock_guard lock(mutex_);
    assert(!stopping_);
    queue_.push_back(std::move(job));
    // A thread is added only when the queue outnumbers the idle workers. With a limit of 3, two
    // threads and one running job leave one idle: a single queued job starts nothing, a second one
    // starts the third thread. The min keeps the unsigned subtraction from wrapping.
    if (threads_.size() < static_cast<std::size_t>(thread_count_) &&
        queue_.size() > threads_.size() - std::min(threads_.size(), running_.size())) {
      threads_.emplace_back([this] { work(); });
    }
  }
  work_ready_.notify_one();
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) {
      return;
    }
    std::shared_ptr<RequestJob> job = std::move(queue_.front());
    queue_.pop_front();
    // Stays listed while it runs unlocked, so the destructor can reach it to cancel it.
    running_.push_back(job);
    lock.unlock();
    job->run();
    lock.lock();
    running_.erase(std::find(running_.begin(), running_.end(), job));
    // Once stopping, a finished job is dropped: no hand-over and no callback.
    if (!stopping_) {
      finished_.push_back(std::move(job));
      finished_ready_.notify_all();
      if (on_finished_) {
        // Unlocked so that the callback may call back into the pool.
        lock.unlock();
        on_finished_();
        lock.lock();
      }
    }
  }
}

std::vector<std::shared_ptr<RequestJob>> WorkerPool::take_finished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

bool WorkerPool::wait_finished(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return finished_ready_.wait_for(lock, timeout, [this] { return !finished_.empty(); });
}

void DeterministicExecutor::submit(std::shared_ptr<RequestJob> job) {
  // Counted without a lock, so submit and pump must share one thread.
  ++pending_;
  if (job->is_local()) {
    local_.push_back(std::move(job));
  } else {
    remote_.submit(std::move(job));
  }
}

void DeterministicExecutor::pump() {
  // Only what was submitted before this pump runs in it.
  auto local = std::exchange(local_, {});
  for (const auto& job : local) {
    job->run();
    job->complete();
    --pending_;
  }
  // Taken after the local jobs ran, so a remote one that finished meanwhile still completes in
  // this pump.
  for (const auto& job : remote_.take_finished()) {
    job->complete();
    --pending_;
  }
}

bool DeterministicExecutor::wait_ready(std::chrono::milliseconds timeout) {
  // A queued local job counts as ready, because the next pump runs it.
  return !local_.empty() || remote_.wait_finished(timeout);
}

void ThreadedExecutor::submit(std::shared_ptr<RequestJob> job) {
  ++pending_;
  pool_.submit(std::move(job));
}

void ThreadedExecutor::pump() {
  for (const auto& job : pool_.take_finished()) {
    job->complete();
    --pending_;
  }
}

bool ThreadedExecutor::wait_ready(std::chrono::milliseconds timeout) {
  return pool_.wait_finished(timeout);
}

}  // namespace engine::io
