// A file opener that opens nothing: it records every path handed to it, for the headless host
// (`expect opened`) and tests, and can be told to fail as a phone with no app for the type would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace sdk::java {

class RecordingFileOpener {
 public:
  engine::Result<void> open(const std::string& absolute_path) {
    if (failure_) {
      return engine::make_error(*failure_);
    }
    opened_.push_back(absolute_path);
    if (on_open) {
      on_open(absolute_path);
    }
    return {};
  }

  const std::vector<std::string>& opened() const { return opened_; }
  // From now on every open fails with `reason`; std::nullopt opens again.
  void fail_with(std::optional<std::string> reason) { failure_ = std::move(reason); }

  // Called for every path that was opened (the headless host prints a CALL line).
  std::function<void(const std::string& path)> on_open;

 private:
  std::vector<std::string> opened_;
  std::optional<std::string> failure_;
};

}  // namespace sdk::java
