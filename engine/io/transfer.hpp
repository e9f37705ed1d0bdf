// The shared state of one web request: what to fetch, where the body goes, and the outcome.
// Internal to engine/io. The worker side fills `outcome` in run(); the frame thread reads it
// only after complete(), which the executor calls after run() returned.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/executor.hpp"
#include "engine/io/files.hpp"
#include "engine/io/web_request.hpp"

namespace engine::io {

// A body kept in memory larger than this is refused; get_to_file() streams and has no limit.
inline constexpr std::size_t kMaxBodyBytes = RequestLimits::kMaxBodyBytes;
// What an announced length may make a get reserve at once; past it the body grows as it comes,
// so a server that announces more than it sends cannot make the app hold memory for it.
inline constexpr std::size_t kMaxReserveBytes = std::size_t{1} << 20;

class Transfer final : public RequestJob {
 public:
  enum class Kind { Get, GetToFile };
  enum class Status { Pending, Ok, NetworkError, HttpError, WriteError, Rejected };

  struct Outcome {
    Status status = Status::Pending;
    long response_code = 0;
    std::string error;
    std::vector<std::byte> body;
    std::optional<AtomicFileWriter> writer;  // GetToFile: the finished, uncommitted copy
  };

  Transfer(Kind kind, std::string location, std::string destination, FileCheck check = {},
           RequestLimits limits = {})
      : kind_(kind),
        location_(std::move(location)),
        destination_(std::move(destination)),
        check_(std::move(check)),
        limits_(std::move(limits)) {}

  Kind kind() const { return kind_; }
  const std::string& location() const { return location_; }
  const std::string& destination() const { return destination_; }
  bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
  const RequestLimits& limits() const { return limits_; }
  // The body limit of a get: the caller's, never past what a request keeps in memory.
  std::size_t max_body_bytes() const { return std::min(limits_.max_bytes, kMaxBodyBytes); }
  // "more than the 4096 KiB a skin can be", for refusals by size.
  std::string too_large_text() const;

  bool is_local() const override;
  void run() override;
  void complete() override;
  void cancel() override { cancelled_.store(true, std::memory_order_relaxed); }

  // Frame thread.
  bool sent = false;
  bool done = false;
  bool released = false;  // the request was destroyed; the outcome goes nowhere
  Outcome outcome;

 private:
  void run_local(const std::string& path);

  const Kind kind_;
  const std::string location_;
  const std::string destination_;
  const FileCheck check_;
  const RequestLimits limits_;
  std::atomic<bool> cancelled_{false};
};

// The http(s) half, through libcurl; fills `outcome`.
void run_http(Transfer& transfer, Transfer::Outcome& outcome);

}  // namespace engine::io
