// The desktop's share sheet: what it shows, what a tap on each part does, the clipboard's
// answers, and that the drawn layer puts each control where the hit test finds it.
#include "hosts/sdl/share_sheet.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/renderer.hpp"
#include "tests/engine/render/scene_fixture.hpp"

namespace {

using desktop::ShareSheet;
using desktop::ShareSheetControl;
using engine::Vec2;

const std::string kLink = "market://details?id=org.example.shared";

// A missing part fails the test but yields the origin, so the caller runs on without touching a
// null pointer. The centre is returned by value because callers pass a temporary picture, and the
// part found in it is gone once their statement ends.
Vec2 centre_of(const desktop::ShareSheetPicture& picture, const char* name) {
  const auto* part = desktop::find_part(picture, name);
  EXPECT_NE(part, nullptr) << name;
  return part ? part->centre : Vec2{};
}

// Holds one sheet and records what it sends out: copied texts go to clipboard, and answers
// collects the strings given to on_answer in the order they were given. The tests compare these
// lists, so the sheet needs no window and no real clipboard.
class ShareSheetTest : public ::testing::Test {
 protected:
  ShareSheetTest() {
    sheet.on_answer = [this](const std::string& a) { answers.push_back(a); };
  }
  // Presses and releases at the same point, the centre of the named part, and expects the sheet to
  // take both events. The picture is read afresh on each call, since opening or copying changes
  // what is shown.
  void tap(const char* part) {
    const Vec2 p = centre_of(sheet.picture(), part);
    EXPECT_TRUE(sheet.press(p)) << part;
    EXPECT_TRUE(sheet.release(p)) << part;
  }

  std::vector<std::string> clipboard;
  // While this is set, the clipboard callback returns it as the error and stores nothing, so a
  // test can make the next copy fail.
  std::optional<std::string> clipboard_failure;
  ShareSheet sheet{[this](const std::string& text) -> engine::Result<void> {
    if (clipboard_failure) {
      return engine::make_error(*clipboard_failure);
    }
    clipboard.push_back(text);
    return {};
  }};
  std::vector<std::string> answers;
};

TEST_F(ShareSheetTest, shows_the_title_the_text_and_both_buttons) {
  sheet.open(kLink, "Share");
  const auto picture = sheet.picture();
  EXPECT_EQ(desktop::find_part(picture, "shareTitle")->text, "Share");
  EXPECT_EQ(desktop::find_part(picture, "shareText")->text, kLink);
  EXPECT_EQ(desktop::find_part(picture, "shareCopy")->text, "Copy link");
  EXPECT_EQ(desktop::find_part(picture, "shareClose")->text, "Close");
  // The status line has no part until a copy has been tried.
  EXPECT_EQ(desktop::find_part(picture, "shareStatus"), nullptr);
}

TEST_F(ShareSheetTest, each_part_of_the_sheet_does_what_it_shows) {
  struct Row {
    const char* part;
    ShareSheetControl control;
    bool stays_open;
  };
  const Row rows[] = {
      {"shareCopy", ShareSheetControl::CopyLink, true},
      {"shareClose", ShareSheetControl::Close, false},
      {"shareText", ShareSheetControl::Blocker, true},
      {"shareTitle", ShareSheetControl::Blocker, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.part);
    // Every row opens the sheet again because the Close row before it may have shut it. Opening
    // over a sheet still open is allowed and replaces it.
    sheet.open(kLink, "Share");
    EXPECT_EQ(desktop::control_at(sheet.picture(), centre_of(sheet.picture(), row.part)),
              row.control);
    tap(row.part);
    EXPECT_EQ(sheet.is_open(), row.stays_open);
  }
  // Above the panel lies the dimmed app: a tap there dismisses the sheet, as on a phone.
  sheet.open(kLink, "Share");
  // The point is in the scene's units, not in pixels of a target; the layer test below passes the
  // same point through the viewport before it reads a pixel.
  const Vec2 above{540.0f, 1500.0f};
  EXPECT_EQ(desktop::control_at(sheet.picture(), above), ShareSheetControl::Dismiss);
  EXPECT_TRUE(sheet.press(above));
  EXPECT_TRUE(sheet.release(above));
  EXPECT_FALSE(sheet.is_open());
  // Five taps give three answers: the copy, the Close button and the tap on the dimmed app. The
  // title and the text are Blocker, which takes the tap and answers nothing, and Dismiss reports
  // the same share.close as the button.
  EXPECT_EQ(answers, (std::vector<std::string>{"share.copy", "share.close", "share.close"}));
}

TEST_F(ShareSheetTest, copy_puts_the_whole_text_on_the_clipboard_and_says_whether_it_worked) {
  const std::string long_text(400, 'a');
  sheet.open(long_text, "Share");
  tap("shareCopy");
  EXPECT_EQ(clipboard, std::vector<std::string>{long_text});
  EXPECT_EQ(desktop::find_part(sheet.picture(), "shareStatus")->text, "Link copied");

  // The second tap fails on the sheet that already says the link was copied, so the new status has
  // to replace the old one.
  clipboard_failure = "no clipboard owner";
  tap("shareCopy");
  // This must stop the test on failure: a closed sheet has an empty picture, and the status looked
  // up next would be null.
  ASSERT_TRUE(sheet.is_open());
  // U+2068 and U+2069 isolate the inserted error, so its own writing direction cannot reorder the
  // sentence around it, which matters in Arabic. The answer checked below carries the same error
  // without them.
  EXPECT_EQ(desktop::find_part(sheet.picture(), "shareStatus")->text,
            "Could not copy the link: \u2068no clipboard owner\u2069");
  EXPECT_EQ(answers.back(), "share.copy failed: no clipboard owner");
}

TEST_F(ShareSheetTest, a_press_counts_only_where_it_is_released) {
  sheet.open(kLink, "Share");
  const auto picture = sheet.picture();
  const Vec2 copy = centre_of(picture, "shareCopy");
  const Vec2 close = centre_of(picture, "shareClose");
  sheet.press(close);
  EXPECT_EQ(sheet.pressed(), ShareSheetControl::Close);
  // Sliding off the pressed control clears the press; it does not pass to the control now under
  // the finger. The release over Copy therefore neither copies nor closes.
  sheet.move(copy);
  EXPECT_EQ(sheet.pressed(), ShareSheetControl::None);
  sheet.release(copy);
  EXPECT_TRUE(sheet.is_open());
  EXPECT_TRUE(clipboard.empty());
  // A new share replaces the one shown and drops a press made on it.
  sheet.press(close);
  // The release below lands on the very point that was pressed, so it would close the sheet if
  // open() kept the earlier press.
  sheet.open("second", "Share");
  sheet.release(close);
  EXPECT_TRUE(sheet.is_open());
  EXPECT_EQ(sheet.state()->text, "second");
  EXPECT_TRUE(answers.empty());
}

TEST_F(ShareSheetTest, the_back_key_closes_an_open_sheet_and_a_closed_one_takes_nothing) {
  // A closed sheet returns false for press, release and the back key. The back key on an open
  // sheet returns true and gives the same answer as the Close button.
  EXPECT_FALSE(sheet.press({540.0f, 110.0f}));
  EXPECT_FALSE(sheet.release({540.0f, 110.0f}));
  EXPECT_FALSE(sheet.back_key());
  EXPECT_TRUE(sheet.picture().empty());
  sheet.open(kLink, "Share");
  EXPECT_TRUE(sheet.back_key());
  EXPECT_FALSE(sheet.is_open());
  EXPECT_EQ(answers, std::vector<std::string>{"share.close"});
}

TEST(ShareSheetText, a_long_text_is_cut_on_a_character_boundary) {
  struct Row {
    std::string text;
    std::string shown;
  };
  // The limit counts bytes, not characters. A text of exactly this size is shown whole, and one
  // byte more brings the cut and the ellipsis.
  const std::string limit(desktop::kShownTextBytes, 'a');
  // A two-byte letter straddling the limit goes whole.
  const std::string straddling = std::string(desktop::kShownTextBytes - 1, 'a') + "\xD0\xB6z";
  const Row rows[] = {
      {"", ""},
      {kLink, kLink},
      {limit, limit},
      {limit + "b", limit + "\u2026"},
      {straddling, std::string(desktop::kShownTextBytes - 1, 'a') + "\u2026"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(desktop::shown_text(row.text), row.shown) << row.text.size() << " bytes";
  }
}

TEST(ShareSheetLayer, draws_each_control_where_the_hit_test_finds_it) {
  desktop::ShareSheetState state;
  state.text = kLink;
  state.title = "Share";
  const auto picture = desktop::share_sheet_picture(state);
  render_test::SceneFixture layer(
      [&](engine::Scene& scene) { desktop::add_to_layer(picture, scene); });
  constexpr int kWidth = 540;
  constexpr int kHeight = 960;
  engine::render::OffscreenTarget target(kWidth, kHeight);
  const engine::render::Viewport viewport(kWidth, kHeight);
  // The frame has to be drawn before any pixel is read below. The renderer is a temporary, and the
  // picture stays in the target after it has gone.
  engine::render::Renderer(target.renderer(), ADDON_PACKAGE_DIR "/assets").draw(&layer.scene());

  for (const char* name : {"shareCopy", "shareClose"}) {
    SCOPED_TRACE(name);
    const auto* part = desktop::find_part(picture, name);
    // Off the label, inside the button's face.
    const Vec2 face{part->centre.x - part->size.x / 2.0f + 8.0f, part->centre.y};
    const Vec2 pixel = viewport.to_target(face);
    EXPECT_EQ(target.pixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)),
              engine::render::to_rgba(*part->fill));
    // Addresses are compared, so the hit test must return the very node that was added under this
    // name, at the same pixel whose colour was just checked.
    EXPECT_EQ(engine::render::tap_target(layer.scene(), viewport, pixel), &layer.scene().get(name));
  }
  // The panel is opaque; the app above it shows through the dim.
  const Vec2 panel_centre = centre_of(picture, "sharePanel");
  // The point is 320 units off the panel's centre. The pixel must equal the panel's fill exactly,
  // and any of the app blended through would change it.
  const Vec2 panel = viewport.to_target({panel_centre.x, panel_centre.y + 320.0f});
  EXPECT_EQ(target.pixel(static_cast<int>(panel.x), static_cast<int>(panel.y)),
            engine::render::to_rgba(*desktop::find_part(picture, "sharePanel")->fill));
  const Vec2 above = viewport.to_target({540.0f, 1500.0f});
  const auto dimmed = target.pixel(static_cast<int>(above.x), static_cast<int>(above.y));
  const auto canvas = engine::render::to_rgba(engine::render::kCanvasColor);
  // The red value must lie strictly between the two ends: equal to the canvas would mean no
  // dimming, and zero would mean the app is hidden altogether.
  EXPECT_LT(dimmed.r, canvas.r);
  EXPECT_GT(dimmed.r, 0);
}

}  // namespace
