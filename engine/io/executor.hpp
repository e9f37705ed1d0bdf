// Where web requests run, and how their completion reaches the frame thread. A transfer may run
// anywhere; its completion is handed over only in pump(), which the host calls from a
// frame-start hook, so a sequence waiting on a request always sees it finish between frames.
//
//   engine.add_frame_start_hook([] { engine::io::pump(); });
//
// DeterministicExecutor (headless host, tests): a local request runs inside the next pump(), so
// it completes on the next frame whatever the machine's speed; http(s) requests run on a worker
// thread and complete at the first pump after they finished.
// ThreadedExecutor (desktop): every transfer on a small pool of worker threads; a host that sleeps
// until something happens is woken by the callback it gives, called when a transfer finished.
//
// Destroy the executor after the engine whose sequences use it: transfers that have not been
// handed over when it goes are cancelled and never complete.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::io {

// One transfer, as an executor sees it.
class RequestJob {
 public:
  virtual ~RequestJob() = default;
  // A packaged file: quick and bounded, so it may run on the frame thread.
  virtual bool is_local() const = 0;
  // Does the transfer. Any thread; never on two at once.
  virtual void run() = 0;
  // Publishes the outcome. Frame thread, inside pump(), after run() returned.
  virtual void complete() = 0;
  // Asks a queued or running transfer to stop soon. Any thread.
  virtual void cancel() = 0;
};

class RequestExecutor {
 public:
  virtual ~RequestExecutor() = default;
  virtual void submit(std::shared_ptr<RequestJob> job) = 0;
  // Frame thread: completes every transfer that is ready, in the order they became ready.
  virtual void pump() = 0;
  // Submitted and not yet completed by a pump.
  virtual std::size_t pending() const = 0;
  // Blocks until the next pump would complete something, or the timeout passes; true in the
  // first case. Lets a host with nothing else to do sleep instead of spinning frames.
  virtual bool wait_ready(std::chrono::milliseconds timeout) = 0;
};

// The process's executor, used by WebRequest::send(). Frame thread only. Returns the previous one.
RequestExecutor* install_executor(RequestExecutor* executor);
RequestExecutor* installed_executor();
// Pumps the installed executor, if there is one; the frame-start hook of a host.
void pump();

// Installs an executor for a scope and puts the previous one back after it.
class ScopedExecutor {
 public:
  explicit ScopedExecutor(RequestExecutor& executor) : previous_(install_executor(&executor)) {}
  ~ScopedExecutor() { install_executor(previous_); }
  ScopedExecutor(const ScopedExecutor&) = delete;
  ScopedExecutor& operator=(const ScopedExecutor&) = delete;

 private:
  RequestExecutor* previous_;
};

// Worker threads that run jobs and collect the finished ones for the frame thread. Threads
// start with the first job. Destroying the pool cancels what is queued or running and joins.
class WorkerPool {
 public:
  // `on_finished`, if given, is called on the worker thread after each job finished.
  explicit WorkerPool(int threads, std::function<void()> on_finished = {});
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::shared_ptr<RequestJob> job);
  // The jobs that finished since the last call, in the order they finished.
  std::vector<std::shared_ptr<RequestJob>> take_finished();
  bool wait_finished(std::chrono::milliseconds timeout);

 private:
  void work();

  const int thread_count_;
  const std::function<void()> on_finished_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable finished_ready_;
  std::deque<std::shared_ptr<RequestJob>> queue_;
  std::vector<std::shared_ptr<RequestJob>> running_;
  std::vector<std::shared_ptr<RequestJob>> finished_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

class DeterministicExecutor final : public RequestExecutor {
 public:
  DeterministicExecutor() : remote_(2) {}
  void submit(std::shared_ptr<RequestJob> job) override;
  void pump() override;
  std::size_t pending() const override { return pending_; }
  bool wait_ready(std::chrono::milliseconds timeout) override;

 private:
  std::vector<std::shared_ptr<RequestJob>> local_;
  WorkerPool remote_;
  std::size_t pending_ = 0;
};

class ThreadedExecutor final : public RequestExecutor {
 public:
  // `on_ready` is called from a worker thread whenever a transfer is ready for the next pump.
  explicit ThreadedExecutor(int threads = 3, std::function<void()> on_ready = {})
      : pool_(threads, std::move(on_ready)) {}
  void submit(std::shared_ptr<RequestJob> job) override;
  void pump() override;
  std::size_t pending() const override { return pending_; }
  bool wait_ready(std::chrono::milliseconds timeout) override;

 private:
  WorkerPool pool_;
  std::size_t pending_ = 0;
};

}  // namespace engine::io
