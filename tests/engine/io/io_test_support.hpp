// Helpers for the io tests: a scratch folder, file helpers, and a frame loop whose frame-start
// hook pumps the installed request executor, as a host's does.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/io/executor.hpp"
#include "engine/io/files.hpp"
#include "engine/io/web_request.hpp"

namespace io_test {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/io_test.XXXXXX";
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(path_.empty()) << "cannot create a scratch folder";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void write_text(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write the fixture " << path;
}

inline std::optional<std::string> read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted: shows any temporary file left behind.
inline std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Bytes that differ from position to position and include NULs, so a shifted, truncated or
// text-mangled copy cannot pass for the original.
inline std::string pattern_bytes(std::size_t size, unsigned seed = 1) {
  std::string bytes(size, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1664525u + 1013904223u;
    bytes[i] = static_cast<char>(x >> 24);
  }
  return bytes;
}

inline std::span<const std::byte> as_bytes(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// What a sequence saw of its request.
struct Seen {
  std::uint64_t sent_in_frame = 0;
  std::uint64_t resumed_in_frame = 0;
  bool finished = false;
  bool network_error = false;
  bool http_error = false;
  bool write_error = false;
  bool rejected = false;
  long code = -1;
  std::string error;
  std::string body;
};

enum class Body { Skip, Keep };

// What a finished request answered, noted in the frame its sequence resumed in.
inline void note_answer(const engine::Engine& engine, const engine::io::WebRequest& www, Seen& seen,
                        Body body) {
  seen.resumed_in_frame = engine.frame_count();
  seen.network_error = www.is_network_error();
  seen.http_error = www.is_http_error();
  seen.write_error = www.is_write_error();
  seen.rejected = www.is_rejected();
  seen.code = www.response_code();
  seen.error = www.error();
  if (body == Body::Keep) {
    seen.body = std::string(www.text());
  }
  seen.finished = true;
}

inline engine::Sequence fetch(engine::Engine& engine, engine::io::WebRequest www, Seen& seen) {
  seen.sent_in_frame = engine.frame_count();
  co_await www.send();
  note_answer(engine, www, seen, Body::Skip);
}

inline engine::Sequence fetch_text(engine::Engine& engine, engine::io::WebRequest www, Seen& seen) {
  seen.sent_in_frame = engine.frame_count();
  co_await www.send();
  note_answer(engine, www, seen, Body::Keep);
}

// An engine with no scene whose frame-start hook pumps the installed executor.
class FrameLoop {
 public:
  explicit FrameLoop(engine::io::RequestExecutor& executor)
      : executor_(executor), installed_(executor) {
    engine_.add_frame_start_hook([] { engine::io::pump(); });
  }

  engine::Engine& engine() { return engine_; }
  std::uint64_t frame_count() const { return engine_.frame_count(); }
  void start(engine::Sequence sequence) { engine_.scheduler().start(std::move(sequence), nullptr); }
  void step() {
    now_ += engine::seconds_to_ticks(1.0 / 60);
    engine_.frame(now_, {});
  }
  // Runs frames until `done` holds, sleeping on the executor between frames; false when the
  // budget ran out first.
  bool run_until(const std::function<bool()>& done,
                 std::chrono::milliseconds budget = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + budget;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) {
        return false;
      }
      executor_.wait_ready(std::chrono::milliseconds(20));
      step();
    }
    return true;
  }

 private:
  engine::io::RequestExecutor& executor_;
  engine::io::ScopedExecutor installed_;
  engine::SceneRegistry scenes_;
  engine::OperationRegistry operations_;
  engine::Engine engine_{scenes_, operations_};
  engine::Ticks now_ = 0;
};

// Lifts the full-disk fault when a test ends, however it ends.
struct FaultGuard {
  ~FaultGuard() { engine::io::set_write_fault_folder(std::nullopt); }
};

}  // namespace io_test
