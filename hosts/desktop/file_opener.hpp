// Opens a file with the desktop's handler for its type (xdg-open, else gio open), the way the
// content opener does on a phone. The handler is spawned with an argument vector, never through
// a shell, and not waited for; children that have exited are reaped without blocking.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace desktop {

class FileOpener {
 public:
  // A handler: the program and its leading arguments; the path is appended as the last one.
  using Handler = std::vector<std::string>;
  static std::vector<Handler> default_handlers();  // {"xdg-open"}, {"gio", "open"}

  // Handlers are tried in order; the next one only when a program is not installed.
  explicit FileOpener(std::vector<Handler> handlers = default_handlers());
  ~FileOpener();
  FileOpener(const FileOpener&) = delete;
  FileOpener& operator=(const FileOpener&) = delete;

  // Starts the handler for `absolute_path` and returns at once.
  engine::Result<void> open(const std::string& absolute_path);

  // Collects every child that has exited; never waits. Returns how many still run. open() calls
  // it too, so a host that never calls it keeps at most the children of recent opens.
  std::size_t reap();
  std::size_t running() const { return children_.size(); }

 private:
  std::vector<Handler> handlers_;
  std::vector<pid_t> children_;
};

}  // namespace desktop
