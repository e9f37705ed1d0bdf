// The desktop's outcome sheets: their words in each language, what each button does, and the
// sheets drawn (saved as pictures, checked by their pixels): the outcome's colour band, the
// buttons where the hit test finds them, the title's glyphs.
#include "hosts/sdl/outcome_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/render/text_script.hpp"
#include "hosts/sdl/sheet_texts.hpp"
#include "tests/engine/render/scene_fixture.hpp"

namespace {

using desktop::OutcomeControl;
using desktop::OutcomeSheet;
using engine::Vec2;

// Builds import reports by hand and checks the desktop's outcome sheets from their words to their
// pixels. Text functions turn a report or a refusal into a sentence in a given language;
// OutcomeSheet keeps the open sheet's state, and its picture() gives named, placed parts. Tests
// find a part by name and press its centre, or add the parts to a scene, draw it and read pixels
// back. Callbacks stand in for the clipboard and the file manager, so the lists they fill show
// what a button did.
packs::ImportReport dragons() {
  packs::ImportReport report;
  report.file = "dragon_mounts.mcaddon";
  // Both packs have the same name, so the sentences name it once and list the two kinds after it:
  // "a behaviour pack and a resource pack".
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
  // U+2068 and U+2069 open and close an isolate around the name, so that its direction can't
  // disturb the sentence around it. They are part of the returned string and count in the
  // comparisons and indexes of these tests.
  EXPECT_EQ(desktop::installed_text("en", dragons()),
            "\u2068Dragon Mounts\u2069 is in Minecraft: a behaviour pack and a resource pack. In a "
            "world's settings, turn both on.");
  EXPECT_EQ(desktop::installed_text("ru", dragons()),
            "\u2068Dragon Mounts\u2069 теперь в Minecraft: набор параметров поведения и набор "
            "ресурсов. Включите оба в настройках мира.");
  // A world is in the game's list of worlds: no hint to turn anything on.
  packs::ImportReport world;
  world.file = "castle.mcworld";
  world.packs = {{"Castle",
                  packs::PackKind::World,
                  {},
                  "minecraftWorlds/AbCdEfGhIjK=",
                  packs::ImportedPack::State::Installed,
                  {}}};
  EXPECT_EQ(desktop::installed_text("en", world), "\u2068Castle\u2069 is in Minecraft: a world.");
  EXPECT_NE(desktop::installed_text("ar", world).find("عالم"), std::string::npos);
  packs::ImportReport again = dragons();
  for (auto& p : again.packs) {
    p.state = packs::ImportedPack::State::AlreadyInstalled;
  }
  // The version {1, 0, 0} is written 1.0.0 in an isolate of its own. Both packs have it, and it is
  // given once, like the name.
  EXPECT_EQ(desktop::already_text("es", again),
            "\u2068Dragon Mounts\u2069 \u20681.0.0\u2069 ya está en Minecraft. No se cambió nada.");
  const packs::Refusal refusal{packs::Reason::Damaged, "x.mcaddon", "\"a.png\": CRC error"};
  EXPECT_EQ(desktop::refused_text("pt", refusal),
            "Não foi possível instalar \u2068x.mcaddon\u2069: o arquivo está danificado ou "
            "incompleto (\u2068\"a.png\": CRC error\u2069)");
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
    const desktop::GameTexts& g = desktop::game_texts(language);
    for (const std::string* text : {&g.choose_title, &g.choose_body, &g.start_launcher, &g.where,
                                    &g.native, &g.flatpak, &g.given, &g.profile}) {
      EXPECT_FALSE(text->empty()) << language;
    }
    // A translation that lost its placeholder would still be non-empty, but the file, install or
    // profile could no longer be put in, so each placeholder is looked for by name.
    EXPECT_NE(g.choose_body.find("{file}"), std::string::npos) << language;
    EXPECT_NE(g.where.find("{install}"), std::string::npos) << language;
    EXPECT_NE(g.profile.find("{name}"), std::string::npos) << language;
    titles.insert(g.choose_title);
  }
  // One refused title and one chooser title per language go into the set, 5 x 2 = 10. A language
  // that borrowed another's title would add a duplicate, which a set drops, and the size would
  // fall below 10.
  EXPECT_EQ(titles.size(), 10u);
  EXPECT_EQ(desktop::outcome_texts("de").close, "Close");
}

// The visual order of each Arabic sheet text, laid out right to left as the sheet lays it out, is
// what GNU FriBidi's own command prints for it (`fribidi --rtl --nobreak --vtol`). The command
// puts an Arabic mark after its base letter (its default --reordernsm) where the shaper takes
// marks in logical order, so the comparison moves marks the command's way.
std::vector<std::size_t> command_order(const std::u32string& text,
                                       std::vector<std::size_t> visual) {
  // The vowel signs and other marks from U+064B to U+065F and the small alef U+0670, which follow
  // their letter in the text.
  const auto is_mark = [&](std::size_t i) {
    return (text[i] >= U'\u064B' && text[i] <= U'\u065F') || text[i] == U'\u0670';
  };
  // visual holds logical indexes from left to right, so in a right-to-left run a mark comes just
  // before its letter, with an index one higher. From i, j moves on while it stands on a mark
  // followed by the next lower index, and stops on the letter. With a mark at 61, the indexes 62,
  // 61, 60, 59 have the stretch 61, 60, and reversing it gives 62, 60, 61, 59. Two marks work
  // alike: 70, 69, 68 becomes 68, 69, 70.
  for (std::size_t i = 0; i < visual.size();) {
    std::size_t j = i;
    while (j + 1 < visual.size() && visual[j] == visual[j + 1] + 1 && is_mark(visual[j])) {
      ++j;
    }
    std::reverse(visual.begin() + static_cast<std::ptrdiff_t>(i),
                 visual.begin() + static_cast<std::ptrdiff_t>(j + 1));
    i = j + 1;
  }
  return visual;
}

TEST(OutcomeTexts, arabic_sentences_read_right_to_left_with_names_isolated) {
  packs::ImportReport again = dragons();
  for (auto& p : again.packs) {
    p.state = packs::ImportedPack::State::AlreadyInstalled;
  }
  packs::ImportReport updated = dragons();
  for (auto& p : updated.packs) {
    // Upgraded packs get a sentence of their own, which names the version they were brought to,
    // here 1.1.0.
    p.state = packs::ImportedPack::State::Upgraded;
    p.version = {{1, 1, 0}};
  }
  const packs::Refusal refusal{packs::Reason::Damaged, "dragon_mounts.mcaddon",
                               "\"a.png\": CRC error"};
  const desktop::OutcomeTexts& t = desktop::outcome_texts("ar");
  struct Case {
    std::string text;
    const char* expected;  // the text as the function must give it
    // Logical indexes, counted in code points, from the left edge to the right. Arabic runs count
    // down and Latin ones count up. In the first case the name is at 1 to 13 between its isolate
    // marks at 0 and 14, and the version at 17 to 21 between 16 and 22, so the list ends 22, 17 to
    // 21, 16, 15, 14, 1 to 13, 0.
    std::vector<std::size_t> visual;
  };
  const Case cases[] = {
      {desktop::already_text("ar", again),
       "\u2068Dragon Mounts\u2069 \u20681.0.0\u2069 موجودة في Minecraft من قبل. لم يتغير شيء.",
       {64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43,
        34, 35, 36, 37, 38, 39, 40, 41, 42, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 17,
        18, 19, 20, 21, 16, 15, 14, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 0}},
      {desktop::installed_text("ar", dragons()),
       "أصبحت \u2068Dragon Mounts\u2069 في Minecraft: حزمة سلوك وحزمة موارد. فعّل الحزمتين في "
       "إعدادات العالم.",
       {90, 89, 88, 87, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 76, 75, 74, 73, 72, 71, 70, 69, 68,
        67, 66, 65, 64, 63, 62, 60, 61, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45,
        44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 25, 26, 27, 28, 29, 30, 31, 32, 33, 24, 23, 22,
        21, 20, 7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 6,  5,  4,  3,  2,  1,  0}},
      {desktop::installed_text("ar", updated),
       "تم تحديث \u2068Dragon Mounts\u2069 إلى الإصدار \u20681.1.0\u2069 في Minecraft: حزمة سلوك "
       "وحزمة موارد. فعّل الحزمتين في إعدادات العالم.",
       {113, 112, 111, 110, 109, 108, 107, 106, 105, 104, 103, 102, 101, 100, 99, 98, 97, 96, 95,
        94,  93,  92,  91,  90,  89,  88,  87,  86,  85,  83,  84,  82,  81,  80, 79, 78, 77, 76,
        75,  74,  73,  72,  71,  70,  69,  68,  67,  66,  65,  64,  63,  62,  61, 60, 59, 58, 57,
        48,  49,  50,  51,  52,  53,  54,  55,  56,  47,  46,  45,  44,  43,  38, 39, 40, 41, 42,
        37,  36,  35,  34,  33,  32,  31,  30,  29,  28,  27,  26,  25,  24,  23, 10, 11, 12, 13,
        14,  15,  16,  17,  18,  19,  20,  21,  22,  9,   8,   7,   6,   5,   4,  3,  2,  1,  0}},
      // The file name and the detail keep their places; the brackets close around the detail.
      {desktop::refused_text("ar", refusal),
       "تعذر تثبيت \u2068dragon_mounts.mcaddon\u2069: الملف تالف أو غير مكتمل (\u2068\"a.png\": "
       "CRC "
       "error\u2069)",
       {81, 80, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 61,
        60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
        39, 38, 37, 36, 35, 34, 33, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
        26, 27, 28, 29, 30, 31, 32, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0}},
      // The host's other sheets: a reason inside a sentence is isolated too (a number needs
      // no isolate).
      {desktop::sheet_text(desktop::SheetText::CopyFailed, "ar",
                           desktop::isolated("the clipboard is not available")),
       "تعذّر نسخ الرابط: \u2068the clipboard is not available\u2069",
       {49, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
        35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 18, 17, 16,
        15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  2,  3,  1,  0}},
      {desktop::sheet_text(desktop::SheetText::CloseCountdown, "ar", "5"),
       "يمكنك الإغلاق بعد 5 ث",
       {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {t.no_game + " " + t.no_handler + " " + t.saved_here,
       "لم يتم العثور على مجلد بيانات Minecraft على هذا الحاسوب، لذلك لم تُثبَّت الإضافة. لا يوجد على "
       "هذا الحاسوب برنامج يفتح هذا النوع من الملفات. حُفظت الإضافة هنا:",
       {157, 156, 155, 154, 153, 152, 151, 150, 149, 148, 147, 146, 145, 144, 143, 142, 140, 141,
        139, 138, 137, 136, 135, 134, 133, 132, 131, 130, 129, 128, 127, 126, 125, 124, 123, 122,
        121, 120, 119, 118, 117, 116, 115, 114, 113, 112, 111, 110, 109, 108, 107, 106, 105, 104,
        103, 102, 101, 100, 99,  98,  97,  96,  95,  94,  93,  92,  91,  90,  89,  88,  87,  86,
        85,  84,  83,  82,  81,  80,  79,  78,  77,  76,  75,  74,  73,  72,  71,  68,  69,  70,
        67,  65,  66,  64,  63,  62,  61,  60,  59,  58,  57,  56,  55,  54,  53,  52,  51,  50,
        49,  48,  47,  46,  45,  44,  43,  42,  41,  40,  39,  30,  31,  32,  33,  34,  35,  36,
        37,  38,  29,  28,  27,  26,  25,  24,  23,  22,  21,  20,  19,  18,  17,  16,  15,  14,
        13,  12,  11,  10,  9,   8,   7,   6,   5,   4,   3,   2,   1,   0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Ends the test at the first text that differs, since the expected indexes belong to exactly
    // that text.
    ASSERT_EQ(c.text, c.expected);
    const std::u32string text = engine::render::decode_utf8(c.text);
    const engine::render::BidiParagraph rtl(text, engine::TextDirection::RightToLeft);
    EXPECT_EQ(command_order(text, rtl.visual_to_logical(0, text.size())), c.visual);
  }
  // Taken from its first strong letter, the sentence that opens with a Latin name would read
  // left to right, the fault the sheet's direction mends.
  const std::u32string plain =
      engine::render::decode_utf8("Dragon Mounts 1.0.0 موجودة في Minecraft من قبل. لم يتغير شيء.");
  EXPECT_FALSE(engine::render::BidiParagraph(plain).right_to_left());
  // The sheet lays its sentences out in the phone's direction, and a path left to right.
  desktop::OutcomeSheetState state;
  state.language = "ar";
  state.kind = desktop::OutcomeSheetState::Kind::NoGame;
  state.body = t.no_game;
  state.boxed = "/home/p/dragon_mounts.mcaddon";
  const auto picture = desktop::outcome_sheet_picture(state);
  EXPECT_EQ(desktop::find_part(picture, "outcomeBody")->direction,
            engine::TextDirection::RightToLeft);
  EXPECT_EQ(desktop::find_part(picture, "outcomeBoxed")->direction,
            engine::TextDirection::LeftToRight);
  state.language = "en";
  // Only the language was changed; the body still holds the Arabic sentence. The direction
  // therefore has to come from the language and not from the letters.
  EXPECT_EQ(desktop::find_part(desktop::outcome_sheet_picture(state), "outcomeBody")->direction,
            engine::TextDirection::LeftToRight);
}

// Holds a sheet whose two outside actions are replaced: copying records the text and succeeds,
// opening a folder records it and fails at once. A tap on Open folder here therefore takes the
// failing path. answers keeps what the sheet reports through on_answer, in order.
class OutcomeSheetTest : public ::testing::Test {
 protected:
  OutcomeSheetTest() {
    // Set in the body, where every member exists: answers is declared after sheet, so it is built
    // later.
    sheet.on_answer = [this](const std::string& a) { answers.push_back(a); };
  }
  void tap(const char* name) {
    // The centre is copied out before the press, because the tap may change or close the sheet. A
    // part that isn't found ends only this helper; the test itself goes on.
    const desktop::OutcomeSheetPicture picture = sheet.picture();
    const auto* part = desktop::find_part(picture, name);
    ASSERT_NE(part, nullptr) << name;
    const Vec2 centre = part->centre;
    // Both calls return true when the sheet takes the event, and that holds for the bare panel
    // too, which does nothing else with it.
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
  // The last argument affects the body: with true it is expected to say that no program opens the
  // file, while the chooser test passes false and looks for the advice to start Minecraft once.
  sheet.show_no_game("en", "/home/p/.local/share/app/dragon_mounts.mcaddon", true);
  ASSERT_TRUE(sheet.is_open());
  EXPECT_NE(sheet.state()->body.find("No program on this computer opens"), std::string::npos);
  tap("outcomeCopyPath");
  EXPECT_EQ(clipboard, std::vector<std::string>{"/home/p/.local/share/app/dragon_mounts.mcaddon"});
  EXPECT_EQ(sheet.state()->status, "Copied");
  tap("outcomeOpenFolder");
  // The file's parent folder, without a slash at the end, is what gets opened, while Copy path
  // hands over the whole path.
  EXPECT_EQ(folders, std::vector<std::string>{"/home/p/.local/share/app"});
  // No file manager: the sheet becomes the Copy path sheet and says so.
  EXPECT_EQ(sheet.state()->status,
            "No program on this computer opens folders: copy the path instead.");
  EXPECT_TRUE(sheet.state()->status_failed);
  EXPECT_EQ(sheet.state()->buttons,
            (std::vector<OutcomeControl>{OutcomeControl::CopyPath, OutcomeControl::Close}));
  EXPECT_EQ(desktop::find_part(sheet.picture(), "outcomeOpenFolder"), nullptr);
  EXPECT_EQ(answers.back(), "outcome.open-folder /home/p/.local/share/app failed: no file manager");
  tap("outcomePanel");  // the panel itself does nothing
  EXPECT_TRUE(sheet.is_open());
  EXPECT_TRUE(sheet.back_key());
  EXPECT_FALSE(sheet.is_open());
  EXPECT_FALSE(sheet.back_key());
  EXPECT_EQ(answers.back(), "outcome.close");
}

TEST_F(OutcomeSheetTest, a_folder_that_fails_to_open_later_turns_the_sheet_to_copy_path) {
  sheet.folder_not_opened();  // no sheet: nothing to change
  EXPECT_FALSE(sheet.is_open());
  sheet.show_no_game("ru", "/home/p/x.mcaddon", false);
  // Stands for an error that arrives after the attempt to open the folder has returned, so no tap
  // comes before it here. The buttons end up the same as when the callback fails at once.
  sheet.folder_not_opened();
  EXPECT_EQ(sheet.state()->buttons,
            (std::vector<OutcomeControl>{OutcomeControl::CopyPath, OutcomeControl::Close}));
  EXPECT_EQ(sheet.state()->status, desktop::outcome_texts("ru").no_file_manager);
  tap("outcomeCopyPath");
  EXPECT_EQ(clipboard, std::vector<std::string>{"/home/p/x.mcaddon"});
  // Takes the place of the open sheet without a close in between; a late folder error for the
  // earlier sheet then finds one that has no Open folder button.
  sheet.show_link_failed("en", "https://example.org");
  sheet.folder_not_opened();  // another sheet keeps its buttons
  EXPECT_EQ(sheet.state()->buttons,
            (std::vector<OutcomeControl>{OutcomeControl::CopyLink, OutcomeControl::Close}));
}

TEST_F(OutcomeSheetTest, the_chooser_lists_the_installs_and_hands_on_the_one_picked) {
  using hosts::GameInstall;
  const std::vector<hosts::GameInstall> installs = {
      {hosts::GameInstall::Kind::Native, "", "/home/p/.local/share/mcpelauncher/games/com.mojang"},
      {hosts::GameInstall::Kind::Flatpak, "Modded", "/srv/mc/games/com.mojang"}};
  std::vector<std::pair<std::string, hosts::GameInstall>> picked;
  sheet.on_choose = [&picked](const std::string& file, const hosts::GameInstall& install) {
    picked.emplace_back(file, install);
  };
  sheet.show_choose_game("en", "/home/p/Downloads/dragon_mounts.mcaddon", installs);
  EXPECT_EQ(sheet.state()->title, "Which Minecraft?");
  EXPECT_NE(sheet.state()->body.find("Choose where dragon_mounts.mcaddon goes"), std::string::npos);
  const auto picture = sheet.picture();
  // Choices are numbered from 0 in the order of installs, so outcomeChoose1 is the second, Modded,
  // and with two installs there is no outcomeChoose2.
  ASSERT_NE(desktop::find_part(picture, "outcomeChoose1"), nullptr);
  EXPECT_EQ(desktop::find_part(picture, "outcomeChoose1")->text,
            "Flatpak launcher, profile “Modded”: /srv/mc/games/com.mojang");
  EXPECT_EQ(desktop::find_part(picture, "outcomeChoose2"), nullptr);
  tap("outcomeChoose1");
  EXPECT_FALSE(sheet.is_open());
  ASSERT_EQ(picked.size(), 1u);
  // The sentence shows only the file name, but the callback gets the full path given to
  // show_choose_game.
  EXPECT_EQ(picked[0].first, "/home/p/Downloads/dragon_mounts.mcaddon");
  EXPECT_EQ(picked[0].second, installs[1]);
  EXPECT_EQ(answers.back(), "outcome.choose /srv/mc/games/com.mojang");

  // The installed sheet then says which install got it, in the person's language.
  sheet.show_installed("ru", dragons(), installs[1]);
  // The launcher's name and the profile `Modded` are joined first, and the result stands where the
  // sentence names the install. The folder is kept out of it and goes into the box.
  EXPECT_NE(sheet.state()->body.find("Куда: Лаунчер Flatpak, профиль «Modded»."), std::string::npos)
      << sheet.state()->body;
  EXPECT_EQ(sheet.state()->boxed, "/srv/mc/games/com.mojang");
  // With no game at all, the person is told to start the launcher once.
  sheet.show_no_game("es", "/home/p/Downloads/x.mcpack", false);
  EXPECT_NE(sheet.state()->body.find("Inicia Minecraft una vez"), std::string::npos);
  EXPECT_EQ(sheet.state()->buttons.front(), OutcomeControl::OpenFolder);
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
    // Green for installed, red for refused, and one orange shared by the no-game and link sheets.
    // The title is looked for in the same colour further down.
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
  // Half the canvas's 1080 x 1920 each way, so to_target halves lengths: the 8 units used below
  // become 4 pixels.
  constexpr int kWidth = 540;
  constexpr int kHeight = 960;
  for (const Shot& shot : shots_to_take) {
    SCOPED_TRACE(shot.file);
    OutcomeSheet sheet(nullptr, nullptr);
    shot.show(sheet);
    const auto picture = sheet.picture();
    // The parts become scene objects that keep their names, so the one scene can be drawn,
    // hit-tested and searched by name.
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
      // A point 8 units in from the left edge at half height, where the bare fill is expected and
      // not the label. Names listed in buttons must belong to parts with a fill, because it is
      // dereferenced below.
      const Vec2 face =
          viewport.to_target({part->centre.x - part->size.x / 2.0f + 8.0f, part->centre.y});
      EXPECT_EQ(target.pixel(static_cast<int>(face.x), static_cast<int>(face.y)),
                engine::render::to_rgba(*part->fill))
          << name;
      // The pixel just read also goes through the hit test, so a button drawn in one place and
      // tapped in another would fail. Comparing addresses asks for that very object, and not one
      // lying over it.
      EXPECT_EQ(engine::render::tap_target(layer.scene(), viewport, face),
                &layer.scene().get(name));
    }
    // The title is drawn: some pixels in its box carry the band's colour.
    const auto* title = desktop::find_part(picture, "outcomeTitle");
    // Steps of 2 units are 1 pixel at this scale, over the title's full width and 30 units above
    // and below its centre. Only exact matches count, so the blended edges of glyphs are left out.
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
    // The exact count depends on the words and the font, so the check asks only for more than a
    // few.
    EXPECT_GT(inked, 10) << "no glyphs in the title";
  }
}

}  // namespace
