// Checks the tour's screenshots (written by the flow.tour_screenshots test into the folder given
// as the first argument) for proof of drawing: the theme colours where the theme puts them, the
// install bar filled as far as the progress went, and glyphs inside the titles' rectangles. The
// rectangles come from the main scene's own layout, placed on each picture's size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/render/layout.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"
#include "hosts/headless/headless_host.hpp"
#include "tests/support/png_files.hpp"

namespace {

namespace fs = std::filesystem;
using engine::render::Rgba;

// Each test takes a picture by name from this folder, asks rect() where an object lies on a
// picture of that size, and reads pixels there with at() and count(). near() then decides whether
// a colour matches. The objects come from one headless host, built and run by the fixture for each
// test, while the pictures are only read from disk. The folder must be set before the first
// Picture is made, since its constructor joins the name to it.
std::string g_folder;  // NOLINT: set once by main, before any test

constexpr Rgba kButtonColor{0x06, 0x72, 0x3E, 255};
constexpr Rgba kLabelColor{0x9D, 0xFB, 0xCF, 255};
constexpr Rgba kTitleColor{0xD9, 0x41, 0x2A, 255};

// The surface is null when the file could not be loaded, and the size and pixel methods use it
// without checking. A test must therefore assert loaded() before it calls them or passes the
// picture to rect().
class Picture {
 public:
  explicit Picture(const std::string& name) : path_((fs::path(g_folder) / name).string()) {
    surface_ = testing_support::load_png_surface(path_);
  }
  bool loaded() const { return surface_ != nullptr; }
  const std::string& path() const { return path_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

  Rgba at(float x, float y) const {
    // Rounding down before the cast matters left of and above the picture: -0.5 becomes -1 and is
    // turned away below, where a bare cast would give 0 and read the edge pixel.
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    if (px < 0 || py < 0 || px >= surface_->w || py >= surface_->h) {
      return {};
    }
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch;
    Uint32 value = 0;
    // Pixels may be narrower than 32 bits, so only the format's own byte count is copied into the
    // zeroed value. Reading a whole Uint32 could run past the last pixel of the surface or be
    // misaligned.
    std::memcpy(&value, row + px * surface_->format->BytesPerPixel,
                surface_->format->BytesPerPixel);
    Rgba out;
    SDL_GetRGBA(value, surface_->format, &out.r, &out.g, &out.b, &out.a);
    return out;
  }

  // How many pixels of the rectangle (every second one each way) satisfy `test`.
  template <typename Test>
  int count(const engine::render::Rect& r, Test test) const {
    int n = 0;
    // The result counts samples, about a quarter of the real pixels: a 100 by 40 rectangle gives
    // 50 × 20 = 1000. The limits in the tests are in the same unit. Samples outside the picture
    // still reach `test`, as a default Rgba.
    for (float y = r.y; y < r.y + r.h; y += 2.0f) {
      for (float x = r.x; x < r.x + r.w; x += 2.0f) {
        n += test(at(x, y)) ? 1 : 0;
      }
    }
    return n;
  }

 private:
  std::string path_;
  engine::render::SurfacePtr surface_;
};

bool near(Rgba a, Rgba b, int tolerance = 6) {
  // Alpha is ignored, and each channel must be within the tolerance by itself. With kButtonColor
  // and a tolerance of 1, red may be 5 to 7.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string hex(Rgba c) {
  // Exactly enough room for '#', six hex digits and the closing zero.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.r, c.g, c.b);
  return buffer;
}

// The main scene as laid out in English, for the objects' rectangles.
class TourScreenshots : public ::testing::Test {
 protected:
  TourScreenshots() {
    headless::HeadlessHost::Options options;
    options.scene = 2;
    options.assets_source = ADDON_PACKAGE_DIR "/assets";
    host_ = std::make_unique<headless::HeadlessHost>(options, out_);
  }
  // The check sits here because a gtest ASSERT cannot be used in a constructor. If it fails, the
  // test body is not run, so no test looks up objects in a scene that did not come up.
  void SetUp() override { ASSERT_EQ(host_->run_text("expect scene 2\n", "layout.flow"), 0); }

  engine::render::Rect rect(const std::string& name, const Picture& picture) {
    headless::Verdict why;
    engine::ScreenObject* object = host_->find_object(name, why);
    // Not an ASSERT, since those only work in functions returning void. The failure is recorded
    // and the test goes on with a default rectangle.
    EXPECT_NE(object, nullptr) << why.found;
    if (!object) {
      return {};
    }
    // All objects are looked up in the one main scene, even those of other screens such as
    // s3Title. Only the picture's size decides the scale.
    return engine::render::screen_rect(*object,
                                       engine::render::Viewport(picture.width(), picture.height()));
  }

  Picture open(const std::string& name) {
    Picture picture(name);
    // This only records the failure; each caller must still stop with its own ASSERT on loaded().
    EXPECT_TRUE(picture.loaded()) << picture.path()
                                  << " is missing: run the flow.tour_screenshots test first";
    return picture;
  }

  // Declared before host_, so it is destroyed after the host that was given it.
  std::ostringstream out_;
  std::unique_ptr<headless::HeadlessHost> host_;
};

TEST_F(TourScreenshots, buttons_wear_the_theme_colour_and_their_labels_the_label_colour) {
  for (const char* shot : {"en_s02_home.png", "ar_s02_home.png"}) {
    SCOPED_TRACE(shot);
    const Picture home = open(shot);
    ASSERT_TRUE(home.loaded());
    for (const char* button : {"btnAddons", "btnSkins", "btnPolicy", "btnExit"}) {
      SCOPED_TRACE(button);
      const auto r = rect(button, home);
      // Inside the face, above the label's glyphs.
      const Rgba face = home.at(r.centre().x, r.y + 6.0f);
      EXPECT_TRUE(near(face, kButtonColor, 1)) << "found " << hex(face);
      // The wide tolerance lets in the softened edges of glyphs but not the button's face: the two
      // greens are 0xFB and 0x72, 137 apart.
      const int label_pixels = home.count(r, [](Rgba c) { return near(c, kLabelColor, 40); });
      EXPECT_GT(label_pixels, 50) << "no label drawn in the label colour";
    }
  }
}

TEST_F(TourScreenshots, the_install_bar_is_filled_as_far_as_the_progress_went) {
  const Picture half = open("en_s11_progress.png");
  const Picture full = open("en_s11_installed.png");
  ASSERT_TRUE(half.loaded() && full.loaded());
  // Placed by the full picture's size and used on both, so the two shots must be equally large.
  const auto r = rect("loadingImage", full);
  // Below the highlight along the bar's top.
  const float y = r.y + r.h * 0.75f;
  for (const float along : {0.05f, 0.5f, 0.95f}) {
    const Rgba c = full.at(r.x + r.w * along, y);
    EXPECT_TRUE(near(c, kLabelColor, 1)) << "at " << along << " of the full bar: " << hex(c);
  }
  // Together with the check at 0.9, this accepts a fill that ends anywhere between 20% and 90% of
  // the bar, so the shot need not catch exactly half.
  EXPECT_TRUE(near(half.at(r.x + r.w * 0.2f, y), kLabelColor, 1));
  const Rgba unfilled = half.at(r.x + r.w * 0.9f, y);
  EXPECT_FALSE(near(unfilled, kLabelColor, 40)) << "half way, the bar's end is " << hex(unfilled);
}

TEST_F(TourScreenshots, titles_and_paragraphs_have_glyphs_inside_their_rectangles) {
  struct Row {
    const char* shot;
    const char* object;
    Rgba color;
    int tolerance;
  };
  const Row rows[] = {
      {"en_s02_home.png", "s2Title", kTitleColor, 30},
      {"ar_s02_home.png", "s2Title", kTitleColor, 30},
      {"en_s03_addons.png", "s3Title", kTitleColor, 30},
      {"ar_s09_detail.png", "s9Title", kTitleColor, 30},
      {"en_s09_detail.png", "AboutMode", {0xE8, 0xF0, 0xEC, 255}, 30},
      {"ar_s09_detail.png", "AboutMode", {0xE8, 0xF0, 0xEC, 255}, 30},
      {"en_s03_addons.png", "btnMod1Label", kLabelColor, 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.shot) + " " + row.object);
    const Picture picture = open(row.shot);
    ASSERT_TRUE(picture.loaded());
    const auto r = rect(row.object, picture);
    // The corner stands for the background, so it must be free of glyphs. Both counts are needed:
    // a rectangle filled evenly with the title's colour would pass the second one but fail the
    // first.
    const Rgba background = picture.at(r.x + 1.0f, r.y + 1.0f);
    const int drawn = picture.count(r, [&](Rgba c) { return !near(c, background, 12); });
    const int in_colour =
        picture.count(r, [&](Rgba c) { return near(c, row.color, row.tolerance); });
    EXPECT_GT(drawn, 100) << "nothing drawn over " << hex(background);
    EXPECT_GT(in_colour, 100) << "no glyph pixels in " << hex(row.color);
  }
}

TEST_F(TourScreenshots, the_saved_notice_shows_over_the_skin_screen) {
  const Picture saved = open("en_s04_saved.png");
  const Picture before = open("en_s04_skin1.png");
  ASSERT_TRUE(saved.loaded() && before.loaded());
  const auto r = rect("toast", saved);
  constexpr Rgba kScreen{0x1B, 0x2A, 0x23, 255};
  const auto bare = [&](Rgba c) { return near(c, kScreen, 2); };
  // Counting with a test that accepts everything gives the number of samples, so the shares below
  // compare like with like.
  const int all = saved.count(r, [](Rgba) { return true; });
  EXPECT_GT(before.count(r, bare), all * 9 / 10) << "the notice's place is not free before";
  EXPECT_LT(saved.count(r, bare), all / 10) << "the notice's rectangle looks like the bare screen";
  // The limit leaves out the dark screen and also kLabelColor, whose red is only 0x9D, or 157.
  const int text = saved.count(r, [](Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; });
  EXPECT_GT(text, 100) << "no white text in the notice";
}

TEST_F(TourScreenshots, the_preview_s_character_turns_inside_its_card) {
  const Picture front = open("en_s13_preview.png");
  const Picture side = open("en_s13_turning.png");
  const Picture back = open("en_s13_turned.png");
  ASSERT_TRUE(front.loaded() && side.loaded() && back.loaded());
  const auto card = rect("s13Card", front);
  // Taken near the card's corner in the first picture and used for all three, so the character
  // must not reach that spot there.
  const Rgba bare = front.at(card.x + 4.0f, card.y + 4.0f);
  const int all = front.count(card, [](Rgba) { return true; });
  for (const Picture* p : {&front, &side, &back}) {
    SCOPED_TRACE(p->path());
    // The character covers a good part of its card whichever way it faces.
    EXPECT_GT(p->count(card, [&](Rgba c) { return !near(c, bare, 4); }), all / 20);
  }
  // Turned, the card shows another picture; the screen around it stays as it was.
  const auto differs = [&](const Picture& a, const Picture& b, const engine::render::Rect& r) {
    int n = 0;
    for (float y = r.y; y < r.y + r.h; y += 2.0f) {
      for (float x = r.x; x < r.x + r.w; x += 2.0f) {
        // A sample counts as changed when one channel is off by more than 4, which passes over
        // tiny rendering differences.
        n += near(a.at(x, y), b.at(x, y), 4) ? 0 : 1;
      }
    }
    return n;
  };
  EXPECT_GT(differs(front, side, card), all / 20);
  EXPECT_GT(differs(front, back, card), all / 20);
  // The back button stands for the surroundings, and not one of its samples may differ.
  EXPECT_EQ(differs(front, back, rect("btnBackS13", front)), 0);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has already removed the gtest options from argv, so a filter can be given
  // beside the folder without upsetting this count.
  if (argc != 2) {
    std::fprintf(stderr, "usage: tour_pixels SCREENSHOT_FOLDER\n");
    return 2;
  }
  g_folder = argv[1];
  return RUN_ALL_TESTS();
}
