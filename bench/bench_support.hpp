// Helpers the copy benchmarks share: source files, warm caches, cp as the yardstick, the peak
// resident size of the process (Linux /proc), and medians.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

[[noreturn]] inline void die(const std::string& program, const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
  std::exit(1);
}

// The options of the benchmarks that time whole runs: --runs N, --dir FOLDER, and the flags
// (--verbose, --keep, --with-1g) and folder options (--source-dir FOLDER) a benchmark takes. A
// word it does not take prints its usage and exits with 2.
struct RunOptions {
  int runs = 9;
  std::string dir = ".";
  std::vector<std::string> flags;    // taken, "--verbose"
  std::vector<std::string> folders;  // taken, "--source-dir"
  std::vector<std::string> given;    // the flags given
  std::vector<std::pair<std::string, std::string>> folder_values;

  bool has(const std::string& flag) const {
    return std::find(given.begin(), given.end(), flag) != given.end();
  }
  std::string folder(const std::string& option) const {
    for (const auto& [name, value] : folder_values) {
      if (name == option) {
        return value;
      }
    }
    return {};
  }
};

// `taken` holds the defaults and the flags and folder options the benchmark takes.
inline RunOptions read_run_options(int argc, char** argv, const std::string& program,
                                   RunOptions taken) {
  const auto takes = [](const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      taken.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--dir" && i + 1 < argc) {
      taken.dir = argv[++i];
    } else if (takes(taken.folders, arg) && i + 1 < argc) {
      taken.folder_values.emplace_back(arg, argv[++i]);
    } else if (takes(taken.flags, arg)) {
      taken.given.push_back(arg);
    } else {
      std::string usage = "usage: " + program + " [--runs N] [--dir FOLDER]";
      for (const std::string& folder : taken.folders) {
        usage += " [" + folder + " FOLDER]";
      }
      for (const std::string& flag : taken.flags) {
        usage += " [" + flag + "]";
      }
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", usage.c_str());
      std::exit(2);
    }
  }
  return taken;
}

// The options both copy benchmarks take; --source-dir only where `with_source_dir`.
struct CopyOptions {
  bool with_1g = false;
  bool verbose = false;
  int runs = 9;
  std::string dir = ".";
  std::string source_dir;
};

inline CopyOptions parse_copy_options(int argc, char** argv, const std::string& program,
                                      bool with_source_dir) {
  RunOptions taken{.flags = {"--with-1g", "--verbose"}};
  if (with_source_dir) {
    taken.folders = {"--source-dir"};
  }
  const RunOptions read = read_run_options(argc, argv, program, std::move(taken));
  return {read.has("--with-1g"), read.has("--verbose"), read.runs, read.dir,
          read.folder("--source-dir")};
}

// A /proc/self/status field in KiB ("VmRSS", "VmHWM"); -1 when there is none.
inline long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) {
      return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
  }
  return -1;
}

// Sets the peak resident size back to the current one, so a peak measures one copy alone.
inline bool reset_peak_rss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear);
}

// A file of `size` bytes (a multiple of 1 MiB) of pseudo-random content, written in 1 MiB
// blocks so that making it does not raise the process's own peak.
inline bool make_source(const std::string& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  std::vector<std::uint32_t> block(kMiB / sizeof(std::uint32_t));
  std::uint32_t x = 12345;
  bool ok = true;
  for (std::size_t done = 0; ok && done < size; done += kMiB) {
    for (auto& word : block) {
      x = x * 1664525u + 1013904223u;
      word = x;
    }
    ok = ::write(fd, block.data(), kMiB) == static_cast<ssize_t>(kMiB);
  }
  ::close(fd);
  return ok;
}

// Reads a file once, so that the runs that follow find it in the page cache.
inline void read_through(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> buffer(kMiB);
  while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  if (fd >= 0) {
    ::close(fd);
  }
}

inline bool same_bytes(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> bx(kMiB), by(kMiB);
  while (x && y) {
    x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
    y.read(by.data(), static_cast<std::streamsize>(by.size()));
    if (x.gcount() != y.gcount() ||
        std::memcmp(bx.data(), by.data(), static_cast<std::size_t>(x.gcount())) != 0) {
      return false;
    }
  }
  return x.eof() && y.eof();
}

// Writes back what earlier runs left dirty, so no run pays for another's writes.
inline void settle(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }
}

// Runs a program to its end; false when it could not start or did not exit 0.
inline bool run_program(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return false;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seconds that `cp source destination` takes, process start included; negative when it failed.
inline double time_cp(const std::string& source, const std::string& destination) {
  const auto start = Clock::now();
  const bool ok = run_program({"cp", source, destination});
  const auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return ok ? seconds : -1;
}

// The same, made durable the way a careful shell script would: `cp`, then `sync` of the copy and
// of its folder (coreutils' sync fsyncs each file it is given). The yardstick for a synced copy.
inline double time_cp_synced(const std::string& source, const std::string& destination) {
  const auto slash = destination.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : destination.substr(0, slash);
  const auto start = Clock::now();
  const bool ok =
      run_program({"cp", source, destination}) && run_program({"sync", destination, folder});
  const auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return ok ? seconds : -1;
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace bench
