// The web host's request executor: every transfer in the next pump, on the frame thread.
#include "hosts/web/web_executor.hpp"

#include <utility>

namespace web {

void WebExecutor::submit(std::shared_ptr<engine::io::RequestJob> job) {
  queued_.push_back(std::move(job));
}

void WebExecutor::pump() {
  std::vector<std::shared_ptr<engine::io::RequestJob>> due = std::exchange(queued_, {});
  for (const auto& job : due) {
    job->run();
    job->complete();
  }
}

}  // namespace web
