// The headless `screenshot` command draws the current frame at the device's resolution.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"
#include "hosts/headless/headless_host.hpp"
#include "tests/support/png_files.hpp"

namespace {

namespace fs = std::filesystem;

// Runs a flow on a headless host that takes two pictures of scene 90, one before and one after a
// `resolution` command, then loads both PNG files and checks their sizes and one pixel of the
// larger. The flow has to return 0 before the files are read.
TEST(HeadlessScreenshot, writes_the_scene_at_the_devices_resolution) {
  const fs::path dir = fs::temp_directory_path() / ("headless-shots-" + std::to_string(getpid()));
  headless::HeadlessHost::Options options;
  options.scene = 90;
  options.screenshots_dir = dir.string();
  options.assets_source = ADDON_PACKAGE_DIR "/assets";
  std::ostringstream out;
  headless::HeadlessHost host(options, out);
  ASSERT_EQ(
      host.run_text("wait 1.1\nscreenshot full.png\nresolution 90x160\nscreenshot small.png\n",
                    "shots.flow"),
      0)
      << out.str();

  const engine::render::SurfacePtr full = testing_support::load_png_surface(dir / "full.png");
  const engine::render::SurfacePtr small = testing_support::load_png_surface(dir / "small.png");
  ASSERT_TRUE(full && small);
  EXPECT_EQ(full->w, 1080);
  EXPECT_EQ(full->h, 1920);
  EXPECT_EQ(small->w, 90);
  EXPECT_EQ(small->h, 160);
  // The filled bar, at the canvas point (540, 960 + 150), is drawn in its colour.
  Uint8 r = 0, g = 0, b = 0, a = 0;
  // Canvas y counts up from the bottom and surface rows count down from the top, so y 1110 is row
  // 1920 - 1110 = 810, which is 960 - 150. Rows are stepped by pitch, in bytes, since they may be
  // padded.
  const auto* row = static_cast<const Uint8*>(full->pixels) + (960 - 150) * full->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + 540 * full->format->BytesPerPixel, full->format->BytesPerPixel);
  SDL_GetRGBA(value, full->format, &r, &g, &b, &a);
  EXPECT_EQ((engine::render::Rgba{r, g, b, a}), (engine::render::Rgba{0x3C, 0xA0, 0x46, 255}));
  fs::remove_all(dir);
}

}  // namespace
