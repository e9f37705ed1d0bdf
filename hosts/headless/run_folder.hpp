// A headless run's folder, <base>/addon-flow-<pid>-XXXXXX, holding the run's copy of the
// packaged assets, its private data folder and its gallery. It goes on every way out that can
// be caught: the end of the run, an exception (a failed asset copy in the host's constructor
// included) and, with TerminationCleanup in main(), SIGINT, SIGTERM and SIGHUP. The pid in the
// name lets a later run tell the leftovers of a process that was killed outright (SIGKILL, a
// power cut) from those of a run still going, and remove them.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/result.hpp"

namespace headless {

class RunFolder {
 public:
  enum class AtEnd { Remove, Keep };

  // Creates the folder under `base` (made when missing), after removing what runs that no
  // longer exist left there (see remove_leftovers). Throws std::runtime_error naming the folder
  // when it cannot be made.
  RunFolder(const std::filesystem::path& base, AtEnd at_end);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  AtEnd at_end_;
};

// What runs that no longer exist left under `base`: their whole folders when they were to be
// removed, only their partial files (`*.part`) when they were kept. Folders of live processes,
// and anything not named as a run folder, are left alone.
void remove_leftovers(const std::filesystem::path& base, RunFolder::AtEnd at_end);

// Copies a folder tree: folders and regular files (symbolic links followed), with their
// permissions; interrupted system calls are retried. Anything else (a FIFO, a socket, a device)
// is refused with an error naming it, before it is opened, so the copy never blocks on it.
engine::Result<void> copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

// While it lives, SIGINT, SIGTERM and SIGHUP are taken by a thread of their own (the signals
// are blocked in every thread started after it), which removes every RunFolder that is to be
// removed and then ends the process by the same signal. Make one at the start of main(), before
// any other thread starts.
class TerminationCleanup {
 public:
  TerminationCleanup();
  TerminationCleanup(const TerminationCleanup&) = delete;
  TerminationCleanup& operator=(const TerminationCleanup&) = delete;
};

}  // namespace headless
