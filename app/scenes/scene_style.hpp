// The look every layout shares: colours, the themed buttons and titles, and the lists that
// SetGameName paints with the build's theme colours when the scene starts. The colours given
// here are only what shows if a theme colour of the build does not parse.
#pragma once

#include <string>
#include <vector>

#include "engine/core/elements.hpp"
#include "engine/core/math.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

class SetGameName;

namespace style {

inline constexpr engine::Color kBackground = engine::Color::rgb(0x1B, 0x2A, 0x23);
inline constexpr engine::Color kHeader = engine::Color::rgb(0x12, 0x1E, 0x19);
inline constexpr engine::Color kCard = engine::Color::rgb(0x2E, 0x46, 0x3B);
inline constexpr engine::Color kBodyText = engine::Color::rgb(0xE8, 0xF0, 0xEC);
inline constexpr engine::Color kCaptionText = engine::Color::rgb(0xB4, 0xC8, 0xBE);
inline constexpr engine::Color kTrack = engine::Color::rgb(0x0E, 0x17, 0x13);
// Before the theme is applied (or when a theme colour does not parse).
inline constexpr engine::Color kPlainButton = engine::Color::rgb(0x55, 0x5F, 0x5A);
inline constexpr engine::Color kPlainLabel = engine::Color::white();
inline constexpr engine::Color kPlainTitle = engine::Color::white();

inline constexpr float kTitleY = 710.0f;
inline constexpr float kTitleBarY = 638.0f;
inline constexpr float kLabelFontSize = 52.0f;
inline constexpr float kBodyFontSize = 40.0f;

}  // namespace style

// What SetGameName paints, collected while a layout is built.
struct ThemeLists {
  engine::Image* Loading = nullptr;
  std::vector<engine::Image*> buttons;
  std::vector<engine::Text*> buttonsText;
  std::vector<engine::Text*> Title;
  std::vector<engine::ScreenObject*> Title1;
};

// A button object `name` with a face and a child text `label_name` (default "<name>Label"),
// both added to the theme lists.
engine::ScreenObject& add_themed_button(ThemeLists& theme, engine::ScreenObject& parent,
                                        const std::string& name, std::string label,
                                        engine::Vec3 position, engine::Vec2 size,
                                        std::string label_name = {});
// A title text `name` at `y` with a short bar `<name>Bar` under it, coloured as titles.
engine::ScreenObject& add_themed_title(ThemeLists& theme, engine::ScreenObject& parent,
                                       const std::string& name, std::string title, float y,
                                       float font_size = 68.0f);
// A plain text object: body text, wrapped in its rectangle.
engine::Text& add_body_text(engine::ScreenObject& parent, const std::string& name, std::string text,
                            engine::Vec3 position, engine::Vec2 size,
                            float font_size = style::kBodyFontSize,
                            engine::Color color = style::kBodyText);
// A plain rectangle (or a packaged picture) that only decorates: it still stops the pointer.
engine::ScreenObject& add_panel(engine::ScreenObject& parent, const std::string& name,
                                engine::Vec3 position, engine::Vec2 size, engine::Color color,
                                const std::string& sprite = {});
// Lays a built tree out for the device's reading direction: every text takes the paragraph
// direction of the language (unless its builder set one), and for a language read right to left
// (Arabic) every x position is mirrored about its parent's centre, left and right alignment swap
// and partial fills grow from the right. Every y and size stays. A builder calls it once, on its
// finished tree.
void apply_reading_direction(engine::ScreenObject& root);

// The small "In Minecraft ✓" badge `name` (hidden; InMinecraft shows it): a green plate with the
// words, of `size`.
engine::ScreenObject& add_in_minecraft_badge(engine::ScreenObject& parent, const std::string& name,
                                             engine::Vec3 position,
                                             engine::Vec2 size = {300.0f, 50.0f});

// SetGameName on `holder`, given the lists collected so far.
SetGameName& add_theme(engine::ScreenObject& holder, const ThemeLists& theme);

// The rating dialogs' row of five stars at height `y` on `panel`: for each, a grey star
// ("button1" ... "button5") with a lit one of the same place over it ("button11" ... "button55"),
// each a button with a star glyph on its face. The caller binds them.
struct StarRow {
  engine::Button* empty[5] = {};
  engine::Button* lit[5] = {};
};
StarRow add_star_row(engine::ScreenObject& panel, float y);

}  // namespace app
