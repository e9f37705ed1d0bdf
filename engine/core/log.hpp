// The engine's log: information and error lines delivered to pluggable sinks (a console, a
// flow's output, a test's record). Every layer logs through it, the core included.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Returns an id for remove_sink. Sinks are called in the order they were added.
int add_sink(Sink sink);
void remove_sink(int id);

void info(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// Keeps every line written while it lives; for tests.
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

  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int id_;
};

}  // namespace engine::log
