// The engine's log and its sink list.
#include "engine/core/log.hpp"

#include <algorithm>
#include <utility>

namespace engine::log {
namespace {

struct SinkEntry {
  int id;
  Sink sink;
};

std::vector<SinkEntry>& sinks() {
  static std::vector<SinkEntry> instance;
  return instance;
}

int next_id = 1;

}  // namespace

int add_sink(Sink sink) {
  const int id = next_id++;
  sinks().push_back({id, std::move(sink)});
  return id;
}

void remove_sink(int id) {
  auto& list = sinks();
  list.erase(
      std::remove_if(list.begin(), list.end(), [id](const SinkEntry& e) { return e.id == id; }),
      list.end());
}

void write(Level level, std::string_view text) {
  // A sink may add or remove sinks; walk a copy.
  const auto snapshot = sinks();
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

std::vector<std::string> Capture::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& line : lines_) {
    out.push_back(line.text);
  }
  return out;
}

bool Capture::contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

}  // namespace engine::log
