// Copy speed and memory of WebRequest::get_to_file against cp followed by sync of the copy and
// its folder, on warm-cache files of 16 MiB, 256 MiB and (with --with-1g) 1 GiB, copied through
// a frame loop as the headless host does.
//
//   copy_bench [--with-1g] [--runs N] [--dir FOLDER] [--source-dir FOLDER] [--verbose]
//
// --dir is where the copies go (default: the current folder); --source-dir puts the source in
// another folder, on another file system say. Prints, per size, the median wall time of both, their
// speed ratio (cp time / our time; 1.0 is as fast as cp) and the peak resident memory of the copy
// above the idle process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "engine/core/engine.hpp"
#include "engine/io/executor.hpp"
#include "engine/io/web_request.hpp"

namespace {

namespace io = engine::io;
using bench::Clock;
using bench::kMiB;
using bench::median;
using bench::read_through;
using bench::same_bytes;
using bench::settle;

constexpr double kSpeedGoal = 0.8;
constexpr long kMemoryGoalKiB = 32 * 1024;

[[noreturn]] void die(const std::string& why) {
  bench::die("copy_bench", why);
}

long status_kib(const char* field) {
  const long kib = bench::status_kib(field);
  if (kib < 0) {
    die(std::string("no ") + field + " in /proc/self/status");
  }
  return kib;
}

void reset_peak_rss() {
  if (!bench::reset_peak_rss()) {
    die("cannot reset the peak resident size through /proc/self/clear_refs");
  }
}

void make_source(const std::string& path, std::size_t size) {
  if (!bench::make_source(path, size)) {
    die("cannot write " + path);
  }
}

// get_to_file syncs its copy and the folder (durable installs), so its peer is cp + sync.
double time_cp(const std::string& source, const std::string& destination) {
  const double seconds = bench::time_cp_synced(source, destination);
  if (seconds < 0) {
    die("cp failed");
  }
  return seconds;
}

engine::Sequence copy_sequence(io::WebRequest www, bool& done, std::string& error) {
  co_await www.send();
  if (www.is_network_error() || www.is_write_error() || www.is_http_error()) {
    error = www.error();
  }
  done = true;
}

struct OurRun {
  double seconds = 0;
  long peak_above_idle_kib = 0;
};

OurRun time_get_to_file(const std::string& source, const std::string& destination) {
  io::DeterministicExecutor executor;
  io::ScopedExecutor installed(executor);
  engine::SceneRegistry scenes;
  engine::OperationRegistry operations;
  engine::Engine frames(scenes, operations);
  frames.add_frame_start_hook([] { io::pump(); });

  reset_peak_rss();
  const long idle = status_kib("VmRSS");
  const auto start = Clock::now();
  bool done = false;
  std::string error;
  frames.scheduler().start(
      copy_sequence(io::WebRequest::get_to_file(source, destination), done, error), nullptr);
  engine::Ticks now = 0;
  while (!done) {
    now += engine::seconds_to_ticks(1.0 / 60);
    frames.frame(now, {});
  }
  OurRun run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peak_above_idle_kib = status_kib("VmHWM") - idle;
  if (!error.empty()) {
    die(error);
  }
  return run;
}

// The same measure on a plain get, which keeps the whole body: shows that the memory figure
// does see what a copy holds.
long peak_of_get(const std::string& source) {
  io::DeterministicExecutor executor;
  io::ScopedExecutor installed(executor);
  reset_peak_rss();
  const long idle = status_kib("VmRSS");
  io::WebRequest www = io::WebRequest::get(source);
  (void)www.send();
  io::pump();
  if (!www.is_done() || www.is_network_error()) {
    die("the calibrating get failed: " + www.error());
  }
  return status_kib("VmHWM") - idle;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::CopyOptions options = bench::parse_copy_options(argc, argv, "copy_bench", true);
  const bool with_1g = options.with_1g;
  const bool verbose = options.verbose;
  const int runs = options.runs;
  const std::string& parent = options.dir;
  const std::string& source_parent = options.source_dir;
  auto make_folder = [](const std::string& in) {
    std::string pattern = in + "/copy_bench.XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      die("cannot create a folder in " + in);
    }
    return std::filesystem::absolute(pattern).lexically_normal().string();
  };
  const std::string folder = make_folder(parent);
  const std::string source_folder = source_parent.empty() ? folder : make_folder(source_parent);

  std::vector<std::size_t> sizes = {16 * kMiB, 256 * kMiB};
  if (with_1g) {
    sizes.push_back(1024 * kMiB);
  }
  std::printf("%-9s %10s %14s %12s %22s\n", "size", "cp+sync ms", "get_to_file", "vs cp+sync",
              "peak RSS above idle");
  bool goals_met = true;
  long calibration_kib = 0;
  for (const std::size_t size : sizes) {
    const std::string source = source_folder + "/source.bin";
    const std::string cp_copy = folder + "/cp_copy.bin";
    const std::string our_copy = folder + "/our_copy.bin";
    make_source(source, size);
    read_through(source);
    std::vector<double> cp_times, our_times;
    long peak_kib = 0;
    for (int run = 0; run < runs; ++run) {
      std::filesystem::remove(cp_copy);
      std::filesystem::remove(our_copy);
      settle(folder);
      // Alternating the order keeps a steady drift of the machine from favouring either.
      if (run % 2 == 0) {
        cp_times.push_back(time_cp(source, cp_copy));
        settle(folder);
      }
      const OurRun ours = time_get_to_file(source, our_copy);
      our_times.push_back(ours.seconds);
      peak_kib = std::max(peak_kib, ours.peak_above_idle_kib);
      if (run % 2 == 1) {
        settle(folder);
        cp_times.push_back(time_cp(source, cp_copy));
      }
    }
    if (size == sizes.front()) {
      calibration_kib = peak_of_get(source);
    }
    if (!same_bytes(source, our_copy)) {
      die("the copy differs from its source at " + std::to_string(size / kMiB) + " MiB");
    }
    if (verbose) {
      for (int run = 0; run < runs; ++run) {
        std::printf("  run %d: cp %.1f ms, get_to_file %.1f ms\n", run, cp_times[run] * 1e3,
                    our_times[run] * 1e3);
      }
    }
    const double cp_s = median(cp_times);
    const double our_s = median(our_times);
    const double ratio = cp_s / our_s;
    std::printf("%-9s %10.1f %11.1f ms %11.2fx %18.1f MiB\n",
                (std::to_string(size / kMiB) + " MiB").c_str(), cp_s * 1e3, our_s * 1e3, ratio,
                static_cast<double>(peak_kib) / 1024.0);
    goals_met = goals_met && ratio >= kSpeedGoal && peak_kib < kMemoryGoalKiB;
    std::filesystem::remove(source);
    std::filesystem::remove(cp_copy);
    std::filesystem::remove(our_copy);
  }
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(source_folder);
  std::printf("(for scale: a get that keeps %zu MiB in memory peaks at %.1f MiB above idle)\n",
              sizes.front() / kMiB, static_cast<double>(calibration_kib) / 1024.0);
  std::printf("goals (>= %.1fx the speed of cp + sync, < %ld MiB above idle): %s\n", kSpeedGoal,
              kMemoryGoalKiB / 1024, goals_met ? "met" : "NOT met");
  return goals_met ? 0 : 1;
}
