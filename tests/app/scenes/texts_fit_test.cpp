// Every label, title and paragraph of every screen fits its box in all five languages: the
// tour runs in each language, and at each of its screenshots every shown text is laid out as
// the renderer draws it, on a phone-sized and on a small window. Nothing runs out of its box,
// no line breaks inside a word, no label or title shrinks below its floor on one line, and no
// title takes a second line under its bar. The screenshots stay in <build>/tour_languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/render/layout.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/render/text_script.hpp"
#include "hosts/headless/headless_host.hpp"

namespace {

namespace fs = std::filesystem;
using engine::render::decode_utf8;

const std::string kAssets = ADDON_PACKAGE_DIR "/assets";

// The Arabic half of the tour, for any language: its screens and steps without the checks of
// Arabic texts.
std::string tour_in(const std::string& language) {
  std::ifstream in(ADDON_SOURCE_DIR "/tests/flows/tour.flow");
  std::string line;
  std::ostringstream out;
  bool arabic = false;
  while (std::getline(in, line)) {
    if (line == "language ar") {
      arabic = true;
      out << "language " << language << '\n';
      continue;
    }
    if (!arabic || line.rfind("expect text", 0) == 0) {
      continue;
    }
    const auto at = line.find(" ar_");
    if (line.rfind("screenshot", 0) == 0 && at != std::string::npos) {
      line.replace(at + 1, 2, language);
    }
    out << line << '\n';
  }
  return out.str();
}

bool is_space(char32_t cp) {
  return cp == U' ' || cp == U'\n' || cp == U'\r' || cp == U'\t';
}

// Whether the lines are the text cut only where a line may end between words: at spaces or a
// line break, or after a hyphen or a slash. Empty when so, else what is wrong.
std::string cut_between_words(const std::string& text, const std::vector<std::string>& lines) {
  const std::u32string all = decode_utf8(text);
  std::size_t at = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u32string line = decode_utf8(lines[i]);
    while (i > 0 && at < all.size() && is_space(all[at])) {
      ++at;
    }
    if (all.compare(at, line.size(), line) != 0) {
      return "line " + std::to_string(i + 1) + " \"" + lines[i] + "\" is not the text's next part";
    }
    at += line.size();
    const bool last = i + 1 == lines.size();
    const bool ends_well = line.empty() || at == all.size() || is_space(all[at]) ||
                           line.back() == U'-' || line.back() == U'/' || line.back() == U'\u2010';
    if (!last && !ends_well) {
      return "line " + std::to_string(i + 1) + " \"" + lines[i] + "\" ends inside a word";
    }
  }
  while (at < all.size() && is_space(all[at])) {
    ++at;
  }
  return at == all.size() ? "" : "the lines leave out the end of the text";
}

bool is_title(const engine::ScreenObject& o) {
  const engine::ScreenObject* parent = o.parent();
  if (!parent) {
    return false;
  }
  for (const auto& sibling : parent->children()) {
    if (sibling->name() == o.name() + "Bar") {
      return true;
    }
  }
  return false;
}

class TextsFit : public ::testing::TestWithParam<const char*> {};

TEST_P(TextsFit, on_every_screen_of_the_tour) {
  const std::string language = GetParam();
  const fs::path shots = fs::path(ADDON_PACKAGE_DIR).parent_path() / "tour_languages";
  std::ostringstream out;
  headless::HeadlessHost::Options options;
  options.scene = 2;
  options.assets_source = kAssets;
  options.screenshots_dir = shots.string();
  headless::HeadlessHost host(options, out);

  int screens = 0;
  int texts = 0;
  std::vector<std::string> faults;
  host.screenshot = [&](const std::string& path) -> engine::Result<void> {
    ++screens;
    const std::string shot = fs::path(path).filename().string();
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{450, 800}}) {
      engine::render::OffscreenTarget target(w, h);
      engine::render::Renderer renderer(target.renderer(), host.assets_folder());
      renderer.draw(host.scene());
      const engine::render::Viewport vp(w, h);
      for (const engine::ScreenObject* o : engine::render::draw_order(*host.scene())) {
        if (!o->text() || o->text()->text().empty()) {
          continue;
        }
        ++texts;
        const auto laid = renderer.text_lines(*o);
        const auto box = engine::render::screen_rect(*o, vp);
        const std::string where = shot + " at " + std::to_string(w) + "x" + std::to_string(h) +
                                  ": " + o->name() + " \"" + o->text()->text() + "\": ";
        if (!laid.fits) {
          faults.push_back(where + "runs out of its box (" + std::to_string(laid.width) + "x" +
                           std::to_string(laid.height) + " in " + std::to_string(box.w) + "x" +
                           std::to_string(box.h) + ")");
        }
        const auto& canvas = vp.canvas();
        if (box.x < canvas.x - 0.5f || box.y < canvas.y - 0.5f ||
            box.x + box.w > canvas.x + canvas.w + 0.5f ||
            box.y + box.h > canvas.y + canvas.h + 0.5f) {
          faults.push_back(where + "its box leaves the screen");
        }
        if (const std::string cut = cut_between_words(o->text()->text(), laid.lines);
            !cut.empty()) {
          faults.push_back(where + cut);
        }
        const int floor_size =
            static_cast<int>(laid.asked_pixel_size * engine::render::kShrinkFloor) - 1;
        if (laid.lines.size() == 1 && laid.pixel_size < floor_size) {
          faults.push_back(where + "one line shrunk below its floor");
        }
        if (is_title(*o) && laid.lines.size() != 1) {
          faults.push_back(where + "a title on " + std::to_string(laid.lines.size()) +
                           " lines, under its bar");
        }
      }
      if (w == 1080) {
        if (auto saved = target.save_png(path); !saved) {
          return saved;
        }
      }
    }
    return {};
  };
  ASSERT_EQ(host.run_text(tour_in(language), "tour_" + language + ".flow"), 0) << out.str();
  EXPECT_GE(screens, 20);
  EXPECT_GT(texts, 200);
  for (const std::string& fault : faults) {
    ADD_FAILURE() << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFit, ::testing::Values("en", "ru", "es", "pt", "ar"));

TEST(TextsFit, are_checked_for_breaks_inside_words) {
  EXPECT_EQ(cut_between_words("Download now", {"Download", "now"}), "");
  EXPECT_EQ(cut_between_words("add-on pack", {"add-", "on pack"}), "");
  EXPECT_NE(cut_between_words("Download", {"Downloa", "d"}), "");
  EXPECT_NE(cut_between_words("Download now", {"Download"}), "");
}

}  // namespace
