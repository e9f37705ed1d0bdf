// The log from several threads at once: every line reaches every sink whole and once, while
// sinks come and go.
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace log = engine::log;

TEST(Log, lines_from_many_threads_reach_every_sink_whole_and_once_while_sinks_come_and_go) {
  constexpr int kThreads = 4;
  constexpr int kLines = 500;
  log::Capture capture;
  // A sink with no lock of its own, as the hosts' record writers and the tests' captures are.
  std::vector<std::string> seen;
  const int sink =
      log::add_sink([&](log::Level, std::string_view text) { seen.emplace_back(text); });

  std::atomic<bool> done{false};
  std::thread churn([&] {
    while (!done.load()) {
      log::remove_sink(log::add_sink([](log::Level, std::string_view) {}));
    }
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t] {
      for (int n = 0; n < kLines; ++n) {
        log::info("worker " + std::to_string(t) + " line " + std::to_string(n));
      }
    });
  }
  for (auto& worker : workers) {
    worker.join();
  }
  done = true;
  churn.join();
  log::remove_sink(sink);

  std::vector<std::string> expected;
  for (int t = 0; t < kThreads; ++t) {
    for (int n = 0; n < kLines; ++n) {
      expected.push_back("worker " + std::to_string(t) + " line " + std::to_string(n));
    }
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> captured = capture.texts();
  std::sort(captured.begin(), captured.end());
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(captured, expected);
  EXPECT_EQ(seen, expected);
}

}  // namespace
