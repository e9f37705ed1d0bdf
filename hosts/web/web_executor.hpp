// The web host's request executor. The page runs the app on one thread, so every transfer runs
// on the frame thread inside the next pump(): a packaged file from the page's own preloaded
// files, quickly and boundedly; http(s) fails at once (engine/io/http_fetch_web.cpp). No worker
// threads, so the page needs no cross-origin isolation.
#pragma once

#include <memory>
#include <vector>

#include "engine/io/executor.hpp"

namespace web {

class WebExecutor final : public engine::io::RequestExecutor {
 public:
  void submit(std::shared_ptr<engine::io::RequestJob> job) override;
  // Runs and completes what was submitted before this pump, in order; what those completions
  // submit waits for the next pump, as on the other hosts.
  void pump() override;
  std::size_t pending() const override { return queued_.size(); }
  bool wait_ready(std::chrono::milliseconds /*timeout*/) override { return !queued_.empty(); }

 private:
  std::vector<std::shared_ptr<engine::io::RequestJob>> queued_;
};

}  // namespace web
