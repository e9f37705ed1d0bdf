// The headless run folder: creation with the pid in its name, removal on every way out, the
// leftovers of dead runs, and the asset copy.
#include "hosts/headless/run_folder.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/io/unique_fd.hpp"

namespace headless {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "addon-flow-";

// The folders to remove when a termination signal arrives.
struct LiveFolders {
  std::mutex mutex;
  std::set<std::string> paths;
};

LiveFolders& live_folders() {
  static LiveFolders folders;
  return folders;
}

// The pid in "addon-flow-<pid>-XXXXXX"; 0 for any other name.
pid_t pid_in(const std::string& name) {
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) {
    return 0;
  }
  const char* begin = name.data() + kPrefix.size();
  const char* end = name.data() + name.size();
  long long pid = 0;
  const auto [stop, ec] = std::from_chars(begin, end, pid);
  if (ec != std::errc() || stop == begin || stop == end || *stop != '-' || pid <= 0) {
    return 0;
  }
  return static_cast<pid_t>(pid);
}

// Only a process that certainly does not exist counts as gone: one we may not signal exists.
bool process_gone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

std::string error_text(int error_number) {
  return std::strerror(error_number);
}

int open_retrying(const char* path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

engine::Result<void> copy_regular_file(const fs::path& from, const fs::path& to) {
  // O_NONBLOCK: should the entry have become a FIFO since it was looked at, open returns
  // instead of waiting for a writer, and the check below refuses it.
  const engine::io::UniqueFd in(open_retrying(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) {
    return engine::make_error("cannot read " + from.string() + ": " + error_text(errno));
  }
  struct stat info {};
  if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return engine::make_error(from.string() + " is not a regular file or folder");
  }
  engine::io::UniqueFd out(
      open_retrying(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777));
  if (out.get() < 0) {
    return engine::make_error("cannot write " + to.string() + ": " + error_text(errno));
  }
  char buffer[1 << 16];
  while (true) {
    const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) {
        continue;
      }
      return engine::make_error("cannot read " + from.string() + ": " + error_text(errno));
    }
    if (got == 0) {
      break;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out.get(), buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) {
          continue;
        }
        return engine::make_error("cannot write " + to.string() + ": " + error_text(errno));
      }
      done += put;
    }
  }
  if (out.close() != 0) {
    return engine::make_error("cannot write " + to.string() + ": " + error_text(errno));
  }
  return {};
}

// The other threads go on while a signal is handled, and one may be writing into the folder
// (the asset copy, a frame's write): a file made between the listing and the removal of its
// folder makes that removal fail, so it is tried again until the folder is gone.
void remove_while_written(const fs::path& path) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (!fs::exists(fs::symlink_status(path, ec))) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

void remove_leftovers(const fs::path& base, RunFolder::AtEnd at_end) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    const pid_t pid = pid_in(entry.path().filename().string());
    if (pid == 0 || pid == ::getpid() || !entry.is_directory(ec) || !process_gone(pid)) {
      continue;
    }
    if (at_end == RunFolder::AtEnd::Remove) {
      fs::remove_all(entry.path(), ec);
      continue;
    }
    std::vector<fs::path> partial;
    for (auto it = fs::recursive_directory_iterator(entry.path(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().extension() == ".part" && !it->is_directory(ec)) {
        partial.push_back(it->path());
      }
    }
    for (const auto& path : partial) {
      fs::remove(path, ec);
    }
  }
}

RunFolder::RunFolder(const fs::path& base, AtEnd at_end) : at_end_(at_end) {
  std::error_code ec;
  fs::create_directories(base, ec);
  remove_leftovers(base, at_end);
  std::string pattern =
      (base / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  // Registered under the lock together with its creation, so a signal either finds it or finds
  // nothing made yet.
  LiveFolders& live = live_folders();
  std::lock_guard lock(live.mutex);
  if (!::mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot create a run folder under " + base.string() + ": " +
                             error_text(errno));
  }
  path_ = pattern;
  if (at_end_ == AtEnd::Remove) {
    live.paths.insert(path_.string());
  }
}

RunFolder::~RunFolder() {
  if (at_end_ != AtEnd::Remove) {
    return;
  }
  LiveFolders& live = live_folders();
  std::lock_guard lock(live.mutex);
  std::error_code ec;
  fs::remove_all(path_, ec);
  live.paths.erase(path_.string());
}

engine::Result<void> copy_tree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  const fs::file_status status = fs::status(from, ec);
  if (ec) {
    return engine::make_error("cannot read " + from.string() + ": " + ec.message());
  }
  if (fs::is_regular_file(status)) {
    return copy_regular_file(from, to);
  }
  if (!fs::is_directory(status)) {
    return engine::make_error(from.string() + " is not a regular file or folder");
  }
  if (!fs::create_directory(to, ec) && ec) {
    return engine::make_error("cannot create " + to.string() + ": " + ec.message());
  }
  for (auto it = fs::directory_iterator(from, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (auto copied = copy_tree(it->path(), to / it->path().filename()); !copied) {
      return copied;
    }
  }
  if (ec) {
    return engine::make_error("cannot list " + from.string() + ": " + ec.message());
  }
  return {};
}

TerminationCleanup::TerminationCleanup() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  // Blocked here, so every thread started later inherits the mask and only sigwait sees them.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    int signal_number = 0;
    while (sigwait(&signals, &signal_number) != 0) {
    }
    {
      LiveFolders& live = live_folders();
      std::lock_guard lock(live.mutex);
      for (const auto& path : live.paths) {
        remove_while_written(path);
      }
    }
    // Ends the process by the same signal, as if nothing had caught it: its default action,
    // delivered to this thread, the only one where it is not blocked.
    ::signal(signal_number, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
    ::raise(signal_number);
    std::_Exit(128 + signal_number);
  }).detach();
}

}  // namespace headless
