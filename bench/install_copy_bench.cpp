// Installing an add-on end to end against cp: a packaged file of 16 MiB, 256 MiB and (with
// --with-1g) 1 GiB copied by down.OpenFile1's copy sequence through an Engine frame loop, up to
// the hand-off to the content opener, and the same file copied by cp in the same run, plain and
// made durable with sync (the install syncs its copy and the folder, so cp + sync is its peer).
//
//   install_copy_bench [--with-1g] [--runs N] [--dir FOLDER] [--verbose]
//
// --dir holds the packaged and data folders (default: the current folder). Prints, per size, the
// median wall time of each, the speed ratios (cp time / ours; 1.0 is as fast as cp) and the
// peak resident memory of the install above the idle process; exits 1 when a goal is missed
// (the ratio against cp + sync, and the memory).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/install/down.hpp"
#include "bench/bench_support.hpp"
#include "engine/core/engine.hpp"
#include "engine/io/executor.hpp"
#include "hosts/core/app_run.hpp"
#include "platform/device.hpp"
#include "sdk/java/recording_file_opener.hpp"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::kMiB;

constexpr double kSpeedGoal = 1.0;  // against cp + sync, the median of the runs
constexpr long kMemoryGoalKiB = 32 * 1024;
constexpr int kInstallerScene = 1;

[[noreturn]] void die(const std::string& why) {
  bench::die("install_copy_bench", why);
}

class BenchDevice : public platform::Device {
 public:
  BenchDevice(std::string assets, std::string data)
      : assets_(std::move(assets)), data_(std::move(data)) {}
  std::string system_language() const override { return "en"; }
  std::string package_identifier() const override { return "org.addoncraft.bench"; }
  platform::RuntimePlatform running_platform() const override {
    return platform::RuntimePlatform::Linux;
  }
  platform::Resolution current_resolution() const override { return {1080, 1920}; }
  std::string packaged_assets_path() const override { return assets_; }
  std::string private_data_path() const override { return data_; }
  void open_url(const std::string&) override {}
  void quit() override {}

 private:
  std::string assets_;
  std::string data_;
};

// The host core's run with a scene holding one `down` and the hosts' Java classes with a
// recording opener.
class Installer {
 public:
  Installer(const std::string& assets, const std::string& data) : device_(assets, data) {
    run_.scenes().add(kInstallerScene, [](engine::Scene& scene) {
      scene.add_root("installer").add_component<app::down>();
    });
    run_.services().device = &device_;
    run_.add_java({}, [this](const std::string& path) { return opener_.open(path); });
    run_.install_services();
    if (!run_.engine().load_scene_now(kInstallerScene)) {
      die("cannot load the installer scene");
    }
  }

  // Presses install for add-on 1 and runs frames until the copy was handed over.
  void install() {
    const std::size_t handed = opener_.opened().size();
    app::SelectMod::MOD = 1;
    engine::Engine& engine = run_.engine();
    auto* copier = engine.scene()->find_component<app::down>();
    engine::FrameInput press;
    press.events.push_back(engine::CallEvent{run_.operations().bind("down.OpenFile1", *copier)});
    frame(std::move(press));
    for (int f = 0; opener_.opened().size() == handed; ++f) {
      if (f > 1000 || engine.scheduler().live_count() == 0) {
        die("the install ended without a hand-off");
      }
      frame({});
    }
  }

 private:
  void frame(engine::FrameInput input) {
    now_ += engine::seconds_to_ticks(1.0 / 60);
    run_.engine().frame(now_, std::move(input));
  }

  BenchDevice device_;
  sdk::java::RecordingFileOpener opener_;
  engine::Ticks now_ = 0;
  engine::io::DeterministicExecutor executor_;
  hosts::AppRun run_{
      {.executor = executor_, .clock = [this] { return now_; }, .scenes = hosts::SceneSet::None}};
};

struct Run {
  double seconds = 0;
  long peak_above_idle_kib = 0;
};

Run time_install(const std::string& assets, const std::string& data) {
  Installer installer(assets, data);
  if (!bench::reset_peak_rss()) {
    die("cannot reset the peak resident size through /proc/self/clear_refs");
  }
  const long idle = bench::status_kib("VmRSS");
  const auto start = Clock::now();
  installer.install();
  Run run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peak_above_idle_kib = bench::status_kib("VmHWM") - idle;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::CopyOptions options =
      bench::parse_copy_options(argc, argv, "install_copy_bench", false);
  const bool with_1g = options.with_1g;
  const bool verbose = options.verbose;
  const int runs = options.runs;
  const std::string& parent = options.dir;
  std::string pattern = parent + "/install_copy_bench.XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    die("cannot create a folder in " + parent);
  }
  const std::string root = fs::absolute(pattern).lexically_normal().string();
  const std::string assets = root + "/assets";
  const std::string data = root + "/data";
  const std::string cp_folder = root + "/cp";
  fs::create_directories(assets);
  fs::create_directories(data);
  fs::create_directories(cp_folder);
  const std::string& name = app::AppConfig::FileName1;
  const std::string source = assets + "/" + name;
  const std::string our_copy = data + "/" + name;
  const std::string cp_copy = cp_folder + "/" + name;

  std::vector<std::size_t> sizes = {16 * kMiB, 256 * kMiB};
  if (with_1g) {
    sizes.push_back(1024 * kMiB);
  }
  std::printf("%-9s %10s %16s %14s %12s %19s %22s\n", "size", "cp (ms)", "cp + sync (ms)",
              "install (ms)", "vs cp", "vs cp + sync", "peak RSS above idle");
  bool goals_met = true;
  for (const std::size_t size : sizes) {
    if (!bench::make_source(source, size)) {
      die("cannot write " + source);
    }
    bench::read_through(source);
    std::vector<double> cp_times, synced_cp_times, our_times;
    long peak_kib = 0;
    for (int run = 0; run < runs; ++run) {
      // Each copy starts from the same state: no copy of any kind left, nothing dirty. The order
      // rotates so that a steady drift of the machine favours none.
      for (int turn = 0; turn < 3; ++turn) {
        fs::remove(cp_copy);
        fs::remove(our_copy);
        bench::settle(root);
        switch ((run + turn) % 3) {
          case 0:
            cp_times.push_back(bench::time_cp(source, cp_copy));
            if (cp_times.back() < 0) {
              die("cp failed");
            }
            break;
          case 1:
            synced_cp_times.push_back(bench::time_cp_synced(source, cp_copy));
            if (synced_cp_times.back() < 0) {
              die("cp + sync failed");
            }
            break;
          default: {
            const Run ours = time_install(assets, data);
            our_times.push_back(ours.seconds);
            peak_kib = std::max(peak_kib, ours.peak_above_idle_kib);
            if (run == runs - 1 && !bench::same_bytes(source, our_copy)) {
              die("the installed copy differs from the packaged file at " +
                  std::to_string(size / kMiB) + " MiB");
            }
            break;
          }
        }
      }
    }
    if (verbose) {
      for (int run = 0; run < runs; ++run) {
        const auto at = static_cast<std::size_t>(run);
        std::printf("  run %d: cp %.1f ms, cp + sync %.1f ms, install %.1f ms\n", run,
                    cp_times[at] * 1e3, synced_cp_times[at] * 1e3, our_times[at] * 1e3);
      }
    }
    const double cp_s = bench::median(cp_times);
    const double synced_cp_s = bench::median(synced_cp_times);
    const double our_s = bench::median(our_times);
    const double ratio = synced_cp_s / our_s;
    std::printf("%-9s %10.1f %16.1f %14.1f %11.2fx %18.2fx %18.1f MiB\n",
                (std::to_string(size / kMiB) + " MiB").c_str(), cp_s * 1e3, synced_cp_s * 1e3,
                our_s * 1e3, cp_s / our_s, ratio, static_cast<double>(peak_kib) / 1024.0);
    goals_met = goals_met && ratio >= kSpeedGoal && peak_kib < kMemoryGoalKiB;
  }
  fs::remove_all(root);
  std::printf("goals (>= %.1fx the speed of cp + sync, < %ld MiB above idle): %s\n", kSpeedGoal,
              kMemoryGoalKiB / 1024, goals_met ? "met" : "NOT met");
  return goals_met ? 0 : 1;
}
