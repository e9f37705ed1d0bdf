// Importing a 256 MiB .mcaddon into a game folder with the pack library, against `unzip -q` of
// the same archive into the same disk, alternating, warm cache: the speed ratio and the peak
// resident memory of the import above the idle process.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "packs/importer.hpp"
#include "packs/pack_writer.hpp"

namespace {

namespace fs = std::filesystem;
using bench::kMiB;

constexpr const char* kProgram = "import_bench";
constexpr std::size_t kArchiveMiB = 256;
// Most of a big add-on is its textures (PNG, stored as they are); the rest is JSON, deflated.
constexpr std::size_t kTextureBytes = 512 * 1024;
constexpr std::size_t kJsonBytes = 24 * 1024;
constexpr double kGoalRatio = 1.0;
constexpr double kGoalRssMiB = 16.0;

std::vector<std::uint8_t> pseudo_random(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> out(size);
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& b : out) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(x >> 24);
  }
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

// Half the bytes in each of a behaviour and a resource pack.
void make_addon(const std::string& path) {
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

double cpu_seconds(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double time_unzip(const std::string& archive, const std::string& folder) {
  std::vector<std::string> args = {"unzip", "-q", archive, "-d", folder};
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  const auto start = bench::Clock::now();
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "unzip", nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto seconds = std::chrono::duration<double>(bench::Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::RunOptions options =
      bench::read_run_options(argc, argv, kProgram, {.runs = 7, .flags = {"--keep"}});
  const int runs = options.runs;
  const std::string& dir = options.dir;
  const bool keep = options.has("--keep");
  const fs::path work = fs::path(dir) / "import_bench.tmp";
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string archive = (work / "bench.mcaddon").string();
  // Made in a child process, so the 256 MiB it holds while writing never counts in this one.
  const pid_t maker = ::fork();
  if (maker == 0) {
    make_addon(archive);
    std::_Exit(0);
  }
  int made = 0;
  ::waitpid(maker, &made, 0);
  if (maker < 0 || !WIFEXITED(made) || WEXITSTATUS(made) != 0) {
    bench::die(kProgram, "cannot make the archive");
  }
  bench::read_through(archive);
  const double archive_mib = static_cast<double>(fs::file_size(archive)) / kMiB;

  std::vector<double> ours;
  std::vector<double> theirs;
  // Processor time too: on a loaded machine wall times scatter, the work done does not.
  std::vector<double> our_cpu;
  std::vector<double> their_cpu;
  double peak_mib = 0;
  for (int run = 0; run < runs; ++run) {
    const fs::path game = work / "com.mojang";
    const fs::path unzipped = work / "unzipped";
    fs::remove_all(game);
    fs::remove_all(unzipped);
    fs::create_directories(game);
    bench::settle(work.string());

    const long idle_kib = bench::status_kib("VmRSS");
    if (!bench::reset_peak_rss()) {
      bench::die(kProgram, "cannot reset the peak resident size (/proc/self/clear_refs)");
    }
    const double cpu_before = cpu_seconds(RUSAGE_SELF);
    const auto start = bench::Clock::now();
    packs::Checked<packs::ImportReport> report =
        packs::import_addon(archive, "bench.mcaddon", game);
    ours.push_back(std::chrono::duration<double>(bench::Clock::now() - start).count());
    our_cpu.push_back(cpu_seconds(RUSAGE_SELF) - cpu_before);
    if (!report) {
      bench::die(kProgram, report.refusal().message());
    }
    peak_mib =
        std::max(peak_mib, static_cast<double>(bench::status_kib("VmHWM") - idle_kib) / 1024);
    bench::settle(work.string());

    const double children_before = cpu_seconds(RUSAGE_CHILDREN);
    const double unzip_seconds = time_unzip(archive, unzipped.string());
    their_cpu.push_back(cpu_seconds(RUSAGE_CHILDREN) - children_before);
    if (unzip_seconds < 0) {
      bench::die(kProgram, "unzip failed (is Debian's unzip installed? scripts/setup.sh does it)");
    }
    theirs.push_back(unzip_seconds);
    bench::settle(work.string());
  }
  if (!keep) {
    fs::remove_all(work);
  }

  const double our_median = bench::median(ours);
  const double their_median = bench::median(theirs);
  const double ratio = their_median / our_median;
  std::printf("archive %.0f MiB, %d runs\n", archive_mib, runs);
  std::printf("unzip -q    %8.1f ms wall, %8.1f ms processor\n", their_median * 1000,
              bench::median(their_cpu) * 1000);
  std::printf("import      %8.1f ms wall, %8.1f ms processor\n", our_median * 1000,
              bench::median(our_cpu) * 1000);
  std::printf("speed vs unzip %.2fx (goal >= %.1fx), peak RSS above idle %.1f MiB (goal < %.0f)\n",
              ratio, kGoalRatio, peak_mib, kGoalRssMiB);
  return ratio >= kGoalRatio && peak_mib < kGoalRssMiB ? 0 : 1;
}
