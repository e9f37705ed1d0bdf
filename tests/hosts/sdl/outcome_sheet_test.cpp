// The desktop's outcome sheets: their words in each language, what each button does, and the
// sheets drawn (saved as pictures, checked by their pixels): the outcome's colour band, the
// buttons where the hit test finds them, the title's glyphs.
#include "hosts/sdl/outcome_sheet.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"
#include "tests/engine/render/scene_fixture.hpp"

namespace {

using desktop::OutcomeControl;
using desktop::OutcomeSheet;
using engine::Vec2;

packs::ImportReport dragons() {
  packs::ImportReport report;
  report.file = "dragon_mounts.mcaddon";
  report.packs = {{"Dragon Mounts",
                   packs::PackKind::Behavior,
                   {{1, 0, 0}},
                   "behavior_packs/Dragon_Mounts",
                   packs::ImportedPack::State::Installed,
                   {}},
                  {"Dragon Mounts",
                   packs::PackKind::Resource,
                   {{1, 0, 0}},
                   "resource_packs/Dragon_Mounts",
                   packs::ImportedPack::State::Installed,
                   {}}};
  return report;
}

TEST(OutcomeTexts, say_what_happened_in_each_language) {
  EXPECT_EQ(desktop::installed_text("en", dragons()),
            "Dragon Mounts is in Minecraft: a behaviour pack and a resource pack. In a world's "
            "settings, turn both on.");
  EXPECT_EQ(desktop::installed_text("ru", dragons()),
            "Dragon Mounts теперь в Minecraft: набор параметров поведения и набор ресурсов. "
            "Включите оба в настройках мира.");
  packs::ImportReport again = dragons();
  for (auto& p : again.packs) {
    p.state = packs::ImportedPack::State::AlreadyInstalled;
  }
  EXPECT_EQ(desktop::already_text("es", again),
            "Dragon Mounts 1.0.0 ya está en Minecraft. No se cambió nada.");
  const packs::Refusal refusal{packs::Reason::Damaged, "x.mcaddon", "\"a.png\": CRC error"};
  EXPECT_EQ(desktop::refused_text("pt", refusal),
            "Não foi possível instalar x.mcaddon: o arquivo está danificado ou incompleto "
            "(\"a.png\": CRC error)");
  // Every language has its own words for every sheet; others fall back to English.
  std::set<std::string> titles;
  for (const char* language : {"en", "ru", "es", "pt", "ar"}) {
    const desktop::OutcomeTexts& t = desktop::outcome_texts(language);
    for (const std::string* text :
         {&t.installed_title, &t.refused_title, &t.no_game_title, &t.link_title, &t.copy_link,
          &t.copy_path, &t.open_folder, &t.no_game, &t.saved_here, &t.no_handler}) {
      EXPECT_FALSE(text->empty()) << language;
    }
    titles.insert(t.refused_title);
  }
  EXPECT_EQ(titles.size(), 5u);
  EXPECT_EQ(desktop::outcome_texts("de").close, "Close");
}

class OutcomeSheetTest : public ::testing::Test {
 protected:
  OutcomeSheetTest() {
    sheet.on_answer = [this](const std::string& a) { answers.push_back(a); };
  }
  void tap(const char* name) {
    const desktop::OutcomeSheetPicture picture = sheet.picture();
    const auto* part = desktop::find_part(picture, name);
    ASSERT_NE(part, nullptr) << name;
    const Vec2 centre = part->centre;
    EXPECT_TRUE(sheet.press(centre));
    EXPECT_TRUE(sheet.release(centre));
  }

  std::vector<std::string> clipboard;
  std::vector<std::string> folders;
  OutcomeSheet sheet{[this](const std::string& text) -> engine::Result<void> {
                       clipboard.push_back(text);
                       return {};
                     },
                     [this](const std::string& folder) -> engine::Result<void> {
                       folders.push_back(folder);
                       return engine::make_error("no file manager");
                     }};
  std::vector<std::string> answers;
};

TEST_F(OutcomeSheetTest, the_no_game_sheet_copies_the_path_opens_its_folder_and_closes) {
  sheet.show_no_game("en", "/home/p/.local/share/app/dragon_mounts.mcaddon", true);
  ASSERT_TRUE(sheet.is_open());
  EXPECT_NE(sheet.state()->body.find("No program on this computer opens"), std::string::npos);
  tap("outcomeCopyPath");
  EXPECT_EQ(clipboard, std::vector<std::string>{"/home/p/.local/share/app/dragon_mounts.mcaddon"});
  EXPECT_EQ(sheet.state()->status, "Copied");
  tap("outcomeOpenFolder");
  EXPECT_EQ(folders, std::vector<std::string>{"/home/p/.local/share/app"});
  EXPECT_EQ(sheet.state()->status, "Could not open the folder: no file manager");
  EXPECT_TRUE(sheet.state()->status_failed);
  tap("outcomePanel");  // the panel itself does nothing
  EXPECT_TRUE(sheet.is_open());
  EXPECT_TRUE(sheet.back_key());
  EXPECT_FALSE(sheet.is_open());
  EXPECT_FALSE(sheet.back_key());
  EXPECT_EQ(answers.back(), "outcome.close");
}

TEST_F(OutcomeSheetTest, the_link_sheet_copies_the_link) {
  sheet.show_link_failed("ar", "https://example.org/privacy");
  tap("outcomeCopyLink");
  EXPECT_EQ(clipboard, std::vector<std::string>{"https://example.org/privacy"});
  EXPECT_EQ(sheet.state()->status, "تم النسخ");
  tap("outcomeClose");
  EXPECT_FALSE(sheet.is_open());
}

// The four sheets drawn as the desktop draws them, saved where a person can look at them
// (<build>/desktop_sheets), and checked by their pixels.
TEST(OutcomeSheetPictures, show_the_outcomes_colour_the_buttons_and_the_title) {
  const std::filesystem::path shots =
      std::filesystem::path(ADDON_PACKAGE_DIR) / ".." / "desktop_sheets";
  std::filesystem::create_directories(shots);
  struct Shot {
    const char* file;
    std::function<void(OutcomeSheet&)> show;
    engine::Color band;
    std::vector<const char*> buttons;
  };
  const Shot shots_to_take[] = {
      {"installed.png",
       [](OutcomeSheet& s) { s.show_installed("en", dragons()); },
       engine::Color::rgb(0x1E, 0x8E, 0x3E),
       {"outcomeClose"}},
      {"refused.png",
       [](OutcomeSheet& s) {
         s.show_refused("ru", {packs::Reason::UnsafeName, "magic.mcaddon", "\"../../x\""});
       },
       engine::Color::rgb(0xC5, 0x22, 0x1F),
       {"outcomeClose"}},
      {"no_game.png",
       [](OutcomeSheet& s) { s.show_no_game("en", "/home/p/data/furn.mcpack", false); },
       engine::Color::rgb(0xE3, 0x74, 0x00),
       {"outcomeOpenFolder", "outcomeCopyPath", "outcomeClose"}},
      {"link_failed.png",
       [](OutcomeSheet& s) { s.show_link_failed("ar", "https://example.org"); },
       engine::Color::rgb(0xE3, 0x74, 0x00),
       {"outcomeCopyLink", "outcomeClose"}},
  };
  constexpr int kWidth = 540;
  constexpr int kHeight = 960;
  for (const Shot& shot : shots_to_take) {
    SCOPED_TRACE(shot.file);
    OutcomeSheet sheet(nullptr, nullptr);
    shot.show(sheet);
    const auto picture = sheet.picture();
    render_test::SceneFixture layer(
        [&](engine::Scene& scene) { desktop::add_to_layer(picture, scene); });
    engine::render::OffscreenTarget target(kWidth, kHeight);
    const engine::render::Viewport viewport(kWidth, kHeight);
    engine::render::Renderer(target.renderer(), ADDON_PACKAGE_DIR "/assets").draw(&layer.scene());
    ASSERT_TRUE(target.save_png((shots / shot.file).string()).ok());

    const auto* band = desktop::find_part(picture, "outcomeBand");
    const Vec2 band_pixel = viewport.to_target(band->centre);
    EXPECT_EQ(target.pixel(static_cast<int>(band_pixel.x), static_cast<int>(band_pixel.y)),
              engine::render::to_rgba(shot.band));
    for (const char* name : shot.buttons) {
      const auto* part = desktop::find_part(picture, name);
      ASSERT_NE(part, nullptr) << name;
      const Vec2 face =
          viewport.to_target({part->centre.x - part->size.x / 2.0f + 8.0f, part->centre.y});
      EXPECT_EQ(target.pixel(static_cast<int>(face.x), static_cast<int>(face.y)),
                engine::render::to_rgba(*part->fill))
          << name;
      EXPECT_EQ(engine::render::tap_target(layer.scene(), viewport, face),
                &layer.scene().get(name));
    }
    // The title is drawn: some pixels in its box carry the band's colour.
    const auto* title = desktop::find_part(picture, "outcomeTitle");
    int inked = 0;
    for (float x = title->centre.x - title->size.x / 2; x < title->centre.x + title->size.x / 2;
         x += 2) {
      for (float y = title->centre.y - 30; y < title->centre.y + 30; y += 2) {
        const Vec2 p = viewport.to_target({x, y});
        inked += target.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) ==
                         engine::render::to_rgba(shot.band)
                     ? 1
                     : 0;
      }
    }
    EXPECT_GT(inked, 10) << "no glyphs in the title";
  }
}

}  // namespace
