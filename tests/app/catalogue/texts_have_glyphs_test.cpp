// Every text of the build's configuration can be drawn: the packaged font has a glyph for each
// of its characters, in all five languages, so no screen shows boxes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/catalogue/app_config.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/skins/save_skin.hpp"
#include "engine/render/renderer.hpp"

namespace {

std::string code_points(const std::u32string& missing) {
  std::string out;
  for (const char32_t cp : missing) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(cp));
    out += buffer;
  }
  return out;
}

TEST(AppConfigTexts, have_a_glyph_for_every_character_in_the_packaged_font) {
  const std::string assets = ADDON_PACKAGE_DIR "/assets";
  for (const auto& field : app::AppConfig::fields()) {
    for (const bool bold : {false, true}) {
      const auto missing = engine::render::glyphs_missing_from_font(field.value, assets, bold);
      EXPECT_TRUE(missing.empty()) << "AppConfig." << field.name << (bold ? " (bold)" : "")
                                   << " lacks" << code_points(missing);
    }
  }
}

TEST(SceneTexts, have_a_glyph_for_every_character_in_every_language_in_the_packaged_font) {
  const std::string assets = ADDON_PACKAGE_DIR "/assets";
  std::vector<const app::LocalisedTexts*> every = app::scene_texts::all();
  every.push_back(&app::save_failed_notice_texts());  // set by the skin saves, not a layout
  for (const app::LocalisedTexts* texts : every) {
    for (const std::string* text :
         {&texts->english, &texts->russian, &texts->spanish, &texts->portuguese, &texts->arabic}) {
      // Titles and labels are bold, captions regular.
      for (const bool bold : {false, true}) {
        const auto missing = engine::render::glyphs_missing_from_font(*text, assets, bold);
        EXPECT_TRUE(missing.empty())
            << '"' << *text << '"' << (bold ? " (bold)" : "") << " lacks" << code_points(missing);
      }
    }
  }
}

}  // namespace
