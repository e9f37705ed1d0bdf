// The engine's log: information and error lines delivered to pluggable sinks (a console, a
// flow's output, a test's record). Every layer logs through it, the core included, from any
// thread: lines are delivered one at a time, so a sink needs no lock of its own for them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Returns an id for remove_sink. Sinks are called in the order they were added. Any thread.
int add_sink(Sink sink);
void remove_sink(int id);

void info(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// Keeps every line written while it lives, from any thread; for tests.
class Capture {
 public:
  struct Line {
    Level level;
    std::string text;
  };
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // A copy: a worker may add a line meanwhile.
  std::vector<Line> lines() const;
  std::vector<std::string> texts() const;
  bool contains(std::string_view text) const;
  void clear();

 private:
  std::vector<Line> lines_;
  int id_;
};

}  // namespace engine::log
