// The tour with its screenshots, run in this process on the headless host, as the host takes
// them now and as it took them before (a fresh renderer per screenshot, PNG at zlib's default
// level with libpng's filter choice), alternating; checks that both wrote the same pixels.
//   tour_screenshots_bench [--runs N] [--dir FOLDER] [--verbose]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "engine/png/png.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"
#include "hosts/headless/headless_host.hpp"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The lowest median speed-up that lets the program exit with 0: a ratio of 2.9 fails even when all
// the pixels match.
constexpr double kGoal = 3.0;

// The seconds cover the flow run alone; bytes and pictures count the .png files that run left in
// its folder.
struct Run {
  double seconds = 0;
  std::uintmax_t bytes = 0;
  int pictures = 0;
};

// Plays the flow once on a host of its own. The folder is deleted and made again first, so
// pictures of an earlier run can't enter the counts or the later pixel comparison. A failed flow
// ends the whole program with status 1, so a returned Run stands for a completed tour.
Run tour(const fs::path& folder, bool before) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  headless::HeadlessHost::Options options;
  options.scene = 2;
  options.screenshots_dir = folder.string();
  options.assets_source = ADDON_PACKAGE_DIR "/assets";
  std::ostringstream out;
  headless::HeadlessHost host(options, out);
  if (before) {
    // As screenshots were taken before: everything made anew for each, PNG at zlib's default
    // level with libpng's choice of filter per row.
    host.screenshot = [&host](const std::string& path) -> engine::Result<void> {
      const platform::Resolution size = host.device().current_resolution();
      engine::render::OffscreenTarget target(size.width, size.height);
      engine::render::Renderer renderer(target.renderer(), host.assets_folder());
      renderer.draw(host.scene());
      return target.save_png(path, engine::render::PngSpeed::Default);
    };
  }
  // The clock starts only after the folder is emptied and the host built, and stops before the
  // pictures are counted, so neither set-up nor directory reading enters the time.
  const auto start = Clock::now();
  const int code = host.run_file(ADDON_SOURCE_DIR "/tests/flows/tour.flow");
  Run run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (code != 0) {
    std::fprintf(stderr, "tour_screenshots_bench: the tour failed (%d):\n%s\n", code,
                 out.str().c_str());
    std::exit(1);
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") {
      run.bytes += entry.file_size();
      ++run.pictures;
    }
  }
  return run;
}

// Whether two PNG files hold the same pixels, read back as RGBA.
bool same_pixels(const fs::path& a, const fs::path& b) {
  const auto x = engine::png::read_png(a.string());
  const auto y = engine::png::read_png(b.string());
  // A file that can't be read counts as different. Width and height are compared as well as the
  // pixels, since a 2x3 and a 3x2 picture could hold the same bytes.
  return x && y && x.value().width == y.value().width && x.value().height == y.value().height &&
         x.value().pixels == y.value().pixels;
}

// Sorts its own copy, so the caller's order stays. An even count averages the middle two: 1, 2, 4,
// 10 gives 3. The list must hold at least one value.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::RunOptions options = bench::read_run_options(
      argc, argv, "tour_screenshots_bench",
      {.runs = 5,
       .dir = (fs::temp_directory_path() / "tour_screenshots_bench").string(),
       .flags = {"--verbose"}});
  const int runs = options.runs;
  const fs::path dir = options.dir;
  const bool verbose = options.has("--verbose");
  const fs::path now_folder = dir / "now";
  const fs::path before_folder = dir / "before";
  std::vector<double> now_times, before_times, ratios;
  Run now, before;
  for (int r = 0; r < runs; ++r) {
    // Both tours reuse their folders on each pass, so after the loop the files on disk, and the
    // counts in before and now, are those of the last pass.
    before = tour(before_folder, true);
    now = tour(now_folder, false);
    before_times.push_back(before.seconds);
    now_times.push_back(now.seconds);
    // Divided pass by pass, so a machine that slows down for both tours of a pass hardly moves the
    // result: 6 s over 2 s and 9 s over 3 s both give 3.
    ratios.push_back(before.seconds / now.seconds);
    if (verbose) {
      std::printf("run %d: before %.2f s, now %.2f s\n", r + 1, before.seconds, now.seconds);
    }
  }
  int differing = 0;
  // Walks only the new pictures, pairing them by file name. One that exists only in the other
  // folder is caught by the comparison of picture counts in the exit status.
  for (const auto& entry : fs::directory_iterator(now_folder)) {
    if (entry.path().extension() == ".png" &&
        !same_pixels(entry.path(), before_folder / entry.path().filename())) {
      std::printf("different pixels: %s\n", entry.path().filename().c_str());
      ++differing;
    }
  }
  const double ratio = median(ratios);
  std::printf("tour with %d screenshots, median of %d runs each, alternating:\n", now.pictures,
              runs);
  std::printf("  before: %.2f s (%.0f ms a screenshot), %.1f MiB of pictures\n",
              median(before_times), 1000 * median(before_times) / before.pictures,
              static_cast<double>(before.bytes) / (1 << 20));
  std::printf("  now:    %.2f s (%.0f ms a screenshot), %.1f MiB of pictures\n", median(now_times),
              1000 * median(now_times) / now.pictures, static_cast<double>(now.bytes) / (1 << 20));
  std::printf("  speed-up %.2fx (goal at least %.1fx); pictures with different pixels: %d\n", ratio,
              kGoal, differing);
  // Must come after the pixel comparison, which reads both sets of pictures from here.
  fs::remove_all(dir);
  return ratio >= kGoal && differing == 0 && now.pictures == before.pictures ? 0 : 1;
}
