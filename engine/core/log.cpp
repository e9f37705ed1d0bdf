// The engine's log and its sink list.
#include "engine/core/log.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine::log {
namespace {

struct SinkEntry {
  int id;
  Sink sink;
};

// Lines may come from any thread (a request worker, a hand-off's thread). One line is delivered
// to every sink before the next starts, so a sink sees its lines one at a time and in one order;
// the lock is recursive because a sink may log, or add and remove sinks, itself.
struct Sinks {
  std::recursive_mutex mutex;
  std::vector<SinkEntry> list;
  int next_id = 1;
};

Sinks& sinks() {
  static Sinks instance;
  return instance;
}

}  // namespace

int add_sink(Sink sink) {
  Sinks& all = sinks();
  std::lock_guard lock(all.mutex);
  const int id = all.next_id++;
  all.list.push_back({id, std::move(sink)});
  return id;
}

void remove_sink(int id) {
  Sinks& all = sinks();
  std::lock_guard lock(all.mutex);
  auto& list = all.list;
  list.erase(
      std::remove_if(list.begin(), list.end(), [id](const SinkEntry& e) { return e.id == id; }),
      list.end());
}

void write(Level level, std::string_view text) {
  Sinks& all = sinks();
  std::lock_guard lock(all.mutex);
  // A sink may add or remove sinks; walk a copy.
  const auto snapshot = all.list;
  for (const auto& entry : snapshot) {
    entry.sink(level, text);
  }
}

void info(std::string_view text) {
  write(Level::Info, text);
}
void error(std::string_view text) {
  write(Level::Error, text);
}

Capture::Capture()
    : id_(add_sink([this](Level level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
      })) {}

Capture::~Capture() {
  remove_sink(id_);
}

std::vector<Capture::Line> Capture::lines() const {
  std::lock_guard lock(sinks().mutex);
  return lines_;
}

std::vector<std::string> Capture::texts() const {
  std::lock_guard lock(sinks().mutex);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& line : lines_) {
    out.push_back(line.text);
  }
  return out;
}

bool Capture::contains(std::string_view text) const {
  std::lock_guard lock(sinks().mutex);
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

void Capture::clear() {
  std::lock_guard lock(sinks().mutex);
  lines_.clear();
}

}  // namespace engine::log
