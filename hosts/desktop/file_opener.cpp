// The desktop file opener: posix_spawnp with an argument vector, WNOHANG reaping.
#include "hosts/desktop/file_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Starts a program on a file and keeps its pid in children_ until the exit status can be
// collected. open() reaps first, then walks handlers_ until one spawns; the destructor reaps a
// last time. Nothing here locks, so an object belongs to one thread at a time.
extern char** environ;

namespace desktop {

std::vector<FileOpener::Handler> FileOpener::default_handlers() {
  return {{"xdg-open"}, {"gio", "open"}};
}

FileOpener::FileOpener(std::vector<Handler> handlers) : handlers_(std::move(handlers)) {}

FileOpener::~FileOpener() {
  // Handlers that still run are left to finish on their own; they are reparented when we exit.
  reap();
}

engine::Result<void> FileOpener::open(const std::string& absolute_path) {
  reap();
  if (absolute_path.empty() || absolute_path.front() != '/') {
    return engine::make_error("not an absolute path: " + absolute_path);
  }
  std::string tried;
  for (const Handler& handler : handlers_) {
    if (handler.empty()) {
      continue;
    }
    // The words are complete before a pointer into them is taken, since growing the vector would
    // move the strings. For /tmp/a.pdf and the second default handler, argv is gio, open,
    // /tmp/a.pdf, null.
    std::vector<std::string> words = handler;
    words.push_back(absolute_path);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) {
      argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc == 0) {
      children_.push_back(pid);
      return {};
    }
    tried += (tried.empty() ? "" : ", ") + handler.front() + " (" + std::strerror(rc) + ")";
    if (rc != ENOENT && rc != EACCES) {
      break;
    }
  }
  return engine::make_error(
      "no program could open " + absolute_path +
      (tried.empty() ? std::string(": no handler configured") : ": tried " + tried));
}

std::size_t FileOpener::reap() {
  // waitpid gives 0 for a child still running, which stays. A reaped pid must leave the list at
  // once, because the system may give it to a new process.
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) {
                                   int status = 0;
                                   const pid_t r = waitpid(pid, &status, WNOHANG);
                                   // r == -1 (ECHILD): someone else reaped it; stop tracking.
                                   return r != 0;
                                 }),
                  children_.end());
  return children_.size();
}

}  // namespace desktop
