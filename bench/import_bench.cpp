// Importing into a game folder with the pack library against `unzip -q` + `sync -f` of the same
// archive into the same disk, alternating, warm cache, for two shapes of input: a resource pack
// shaped like the game's own vanilla pack (about 18,000 small files in nested folders) and a
// 256 MiB add-on of large textures. The import is timed with each way of making the staged
// files durable (one syncfs of the file system, or one fdatasync pass over the files). Prints
// the medians with their spread, the speed ratios (unzip time / import time) and the peak
// resident memory of the import above the idle process.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "packs/importer.hpp"
#include "packs/pack_writer.hpp"

namespace {

namespace fs = std::filesystem;
using bench::kMiB;

constexpr const char* kProgram = "import_bench";
constexpr double kGoalRatio = 1.0;
constexpr double kGoalRssMiB = 16.0;

// The 256 MiB add-on: most of it textures (PNG, stored as they are), the rest JSON, deflated.
constexpr std::size_t kArchiveMiB = 256;
constexpr std::size_t kTextureBytes = 512 * 1024;
constexpr std::size_t kJsonBytes = 24 * 1024;

// The vanilla-shaped pack.
constexpr int kVanillaFiles = 18000;

std::vector<std::uint8_t> pseudo_random(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> out(size);
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& b : out) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(x >> 24);
  }
  return out;
}

// A PNG's signature and then bytes that do not compress, as a PNG's own deflated data.
std::vector<std::uint8_t> png_like(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> out = pseudo_random(std::max<std::size_t>(size, 16), seed);
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::copy(std::begin(signature), std::end(signature), out.begin());
  return out;
}

std::string json_text(std::size_t size, int n) {
  std::string text = "{\n  \"format_version\": \"1.21.0\",\n  \"entries\": [\n";
  for (int i = 0; text.size() < size; ++i) {
    text += "    {\"id\": \"bench:thing_" + std::to_string(n) + "_" + std::to_string(i) +
            "\", \"value\": " + std::to_string((i * 7919 + n) % 100000) + "},\n";
  }
  text += "    {}\n  ]\n}\n";
  return text;
}

packs::Manifest manifest(const std::string& name, packs::ModuleType type) {
  packs::Manifest m;
  m.name = name;
  m.description = "A large pack for the import benchmark.";
  m.uuid = packs::random_uuid();
  m.version = {{1, 0, 0}};
  m.min_engine_version = packs::kMinEngineVersion;
  m.modules.push_back({type, packs::random_uuid(), {{1, 0, 0}}, ""});
  return m;
}

// Half the bytes in each of a behaviour and a resource pack: 512 KiB textures and 24 KiB JSON.
void make_large_addon(const std::string& path) {
  std::vector<packs::PackDraft> drafts(2);
  drafts[0].manifest = manifest("Bench Behaviour", packs::ModuleType::Data);
  drafts[0].folder = "bench_bp";
  drafts[1].manifest = manifest("Bench Resources", packs::ModuleType::Resources);
  drafts[1].folder = "bench_rp";
  std::size_t total = 0;
  for (int n = 0; total < kArchiveMiB * kMiB; ++n) {
    packs::PackDraft& d = drafts[static_cast<std::size_t>(n) % 2];
    if (n % 8 == 0) {
      std::string text = json_text(kJsonBytes, n);
      total += text.size() / 8;  // about what it deflates to
      d.add_text("data/" + std::to_string(n / 100) + "/thing_" + std::to_string(n) + ".json", text);
    } else {
      d.add_file("textures/" + std::to_string(n / 100) + "/tex_" + std::to_string(n) + ".png",
                 pseudo_random(kTextureBytes, static_cast<std::uint32_t>(n)));
      total += kTextureBytes;
    }
  }
  if (auto written = packs::write_mcaddon(path, drafts); !written) {
    bench::die(kProgram, written.error().message);
  }
}

// A resource pack shaped like the game's vanilla one: 18,000 files in about 450 folders two to
// four deep; 62% textures (PNG, 0.2-20 KiB, most of them small), 30% JSON (entities, models,
// animations, particles, UI: 0.2-12 KiB), 8% sounds and texts (2-20 KiB). Sizes are
// log-uniform in their ranges.
void make_vanilla_pack(const std::string& path) {
  packs::PackDraft d;
  d.manifest = manifest("Vanilla Shaped", packs::ModuleType::Resources);
  std::mt19937 random(20260101);
  auto log_uniform = [&random](double low, double high) {
    std::uniform_real_distribution<double> u(std::log(low), std::log(high));
    return static_cast<std::size_t>(std::exp(u(random)));
  };
  const char* texture_roots[] = {"textures/blocks", "textures/items",    "textures/entity",
                                 "textures/ui",     "textures/particle", "textures/environment"};
  const char* json_roots[] = {"entity",      "models/entity",
                              "animations",  "animation_controllers",
                              "particles",   "render_controllers",
                              "attachables", "ui",
                              "materials",   "fogs"};
  const char* other_roots[] = {"sounds/mob", "sounds/block", "sounds/ambient", "texts"};
  for (int n = 0; n < kVanillaFiles; ++n) {
    const int kind = n % 50;
    const std::string sub = std::to_string((n / 7) % 40);
    if (kind < 31) {
      const std::string root = texture_roots[n % 6];
      const std::string folder =
          (n % 3 == 0) ? root + "/" + sub + "/" + std::to_string(n % 5) : root + "/" + sub;
      d.add_file(folder + "/t" + std::to_string(n) + ".png",
                 png_like(log_uniform(200, 20 * 1024), static_cast<std::uint32_t>(n)));
    } else if (kind < 46) {
      const std::string folder = std::string(json_roots[n % 10]) + "/" + sub;
      d.add_text(folder + "/j" + std::to_string(n) + ".json",
                 json_text(log_uniform(200, 12 * 1024), n));
    } else {
      const std::string folder = std::string(other_roots[n % 4]) + "/" + sub;
      d.add_file(folder + "/s" + std::to_string(n) + ".ogg",
                 pseudo_random(log_uniform(2 * 1024, 20 * 1024), static_cast<std::uint32_t>(n)));
    }
  }
  if (auto written = packs::write_mcpack(path, d); !written) {
    bench::die(kProgram, written.error().message);
  }
}

// Made in a child process, so the memory it holds while writing never counts in this one.
void make_in_child(void (*make)(const std::string&), const std::string& path) {
  const pid_t maker = ::fork();
  if (maker == 0) {
    make(path);
    std::_Exit(0);
  }
  int made = 0;
  ::waitpid(maker, &made, 0);
  if (maker < 0 || !WIFEXITED(made) || WEXITSTATUS(made) != 0) {
    bench::die(kProgram, "cannot make " + path);
  }
}

struct Series {
  std::vector<double> seconds;
  std::vector<double> sync_seconds;  // the part spent making the files durable
  double median() const { return bench::median(seconds); }
  double low() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double high() const { return *std::max_element(seconds.begin(), seconds.end()); }
};

// `unzip -q archive -d folder` and then `sync -f folder`: the archive unpacked and on the device,
// as the import leaves it. False when either failed.
bool time_unzip_synced(const std::string& archive, const std::string& folder, Series& into) {
  const auto start = bench::Clock::now();
  const bool unzipped = bench::run_program({"unzip", "-q", archive, "-d", folder});
  const auto between = bench::Clock::now();
  const bool synced = unzipped && bench::run_program({"sync", "-f", folder});
  const auto end = bench::Clock::now();
  into.seconds.push_back(std::chrono::duration<double>(end - start).count());
  into.sync_seconds.push_back(std::chrono::duration<double>(end - between).count());
  return synced;
}

struct Figures {
  std::string input;
  double archive_mib = 0;
  Series unzip;
  Series syncfs;
  Series fdatasync;
  double peak_mib = 0;
};

Figures measure(const std::string& input, const fs::path& work, const std::string& archive,
                int runs) {
  Figures f;
  f.input = input;
  f.archive_mib = static_cast<double>(fs::file_size(archive)) / kMiB;
  bench::read_through(archive);
  const fs::path game = work / "com.mojang";
  const fs::path unzipped = work / "unzipped";
  auto fresh = [&] {
    fs::remove_all(game);
    fs::remove_all(unzipped);
    fs::create_directories(game);
    bench::settle(work.string());
  };
  auto import = [&](packs::SyncMethod method, Series& into) {
    fresh();
    const long idle_kib = bench::status_kib("VmRSS");
    if (!bench::reset_peak_rss()) {
      bench::die(kProgram, "cannot reset the peak resident size (/proc/self/clear_refs)");
    }
    packs::ImportOptions options;
    options.sync = method;
    // The time from the last pack staged to every file durable: the sync alone.
    bench::Clock::time_point staged;
    bench::Clock::time_point durable;
    options.on_step = [&staged, &durable](packs::ImportStep step, std::size_t) {
      if (step == packs::ImportStep::Staged) {
        staged = bench::Clock::now();
      } else if (step == packs::ImportStep::Durable) {
        durable = bench::Clock::now();
      }
    };
    const auto start = bench::Clock::now();
    packs::Checked<packs::ImportReport> report =
        packs::import_addon(archive, fs::path(archive).filename().string(), game, options);
    into.seconds.push_back(std::chrono::duration<double>(bench::Clock::now() - start).count());
    into.sync_seconds.push_back(std::chrono::duration<double>(durable - staged).count());
    if (!report) {
      bench::die(kProgram, report.error().message());
    }
    f.peak_mib =
        std::max(f.peak_mib, static_cast<double>(bench::status_kib("VmHWM") - idle_kib) / 1024);
  };
  for (int run = 0; run < runs; ++run) {
    // The order turns each run, so neither way always follows the other.
    for (int k = 0; k < 3; ++k) {
      switch ((run + k) % 3) {
        case 0:
          import(packs::SyncMethod::FileSystem, f.syncfs);
          break;
        case 1:
          import(packs::SyncMethod::EachFile, f.fdatasync);
          break;
        default: {
          fresh();
          if (!time_unzip_synced(archive, unzipped.string(), f.unzip)) {
            bench::die(kProgram,
                       "unzip failed (is Debian's unzip installed? scripts/setup.sh does it)");
          }
        }
      }
    }
  }
  fresh();
  return f;
}

void print(const Figures& f, int runs) {
  std::printf("%s: archive %.0f MiB, %d runs (median, low-high)\n", f.input.c_str(), f.archive_mib,
              runs);
  auto line = [](const char* what, const Series& s) {
    std::printf("  %-28s %8.0f ms  (%.0f-%.0f)", what, s.median() * 1000, s.low() * 1000,
                s.high() * 1000);
    if (!s.sync_seconds.empty()) {
      std::printf(", of it syncing %.0f ms", bench::median(s.sync_seconds) * 1000);
    }
    std::printf("\n");
  };
  line("unzip -q + sync -f", f.unzip);
  line("import, syncfs", f.syncfs);
  line("import, fdatasync each file", f.fdatasync);
  std::printf(
      "  speed vs unzip: syncfs %.2fx, fdatasync %.2fx (goal >= %.1fx); peak RSS above "
      "idle %.1f MiB (goal < %.0f)\n",
      f.unzip.median() / f.syncfs.median(), f.unzip.median() / f.fdatasync.median(), kGoalRatio,
      f.peak_mib, kGoalRssMiB);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::RunOptions options =
      bench::read_run_options(argc, argv, kProgram, {.runs = 5, .flags = {"--keep"}});
  const fs::path work = fs::path(options.dir) / "import_bench.tmp";
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string vanilla = (work / "vanilla_shaped.mcpack").string();
  const std::string large = (work / "large.mcaddon").string();
  make_in_child(make_vanilla_pack, vanilla);
  make_in_child(make_large_addon, large);

  const Figures figures[] = {
      measure("vanilla-shaped resource pack (18,000 files)", work, vanilla, options.runs),
      measure("256 MiB add-on (600 files)", work, large, options.runs),
  };
  if (!options.has("--keep")) {
    fs::remove_all(work);
  }
  bool met = true;
  for (const Figures& f : figures) {
    print(f, options.runs);
    met = met && f.unzip.median() / f.syncfs.median() >= kGoalRatio && f.peak_mib < kGoalRssMiB;
  }
  // The default way (syncfs) is what the goal is judged on.
  return met ? 0 : 1;
}
