// The browser build's line breaking against libunibreak's (what the native hosts use): the same
// break opportunities on every text the app shows, in all five languages, so a wrapped line
// falls in the same place on the web as in the headless host's screenshots.
#include "hosts/web/line_breaks/line_breaks.hpp"

#include <gtest/gtest.h>
#include <linebreak.h>

#include <string>
#include <vector>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/language.hpp"
#include "app/scenes/scene_texts.hpp"

namespace {

std::u32string utf32(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// "after which characters a line may end", as positions, from either implementation.
std::vector<std::size_t> breaks_of(const std::u32string& text, bool web) {
  std::vector<char> breaks(text.size());
  if (web) {
    web::line_breaks(text.data(), text.size(), breaks.data());
  } else {
    init_linebreak();
    std::vector<utf32_t> chars(text.begin(), text.end());
    set_linebreaks_utf32(chars.data(), chars.size(), nullptr, breaks.data());
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < breaks.size(); ++i) {
    if (breaks[i] == LINEBREAK_MUSTBREAK || breaks[i] == LINEBREAK_ALLOWBREAK) {
      out.push_back(i + 1);
    }
  }
  return out;
}

void expect_same_breaks(const std::string& text) {
  const std::u32string chars = utf32(text);
  EXPECT_EQ(breaks_of(chars, true), breaks_of(chars, false)) << "in \"" << text << "\"";
}

TEST(WebLineBreaks, every_text_of_the_scenes_breaks_where_libunibreak_breaks_it) {
  for (const app::LocalisedTexts* texts : app::scene_texts::all()) {
    for (const std::string* text :
         {&texts->english, &texts->russian, &texts->spanish, &texts->portuguese, &texts->arabic}) {
      expect_same_breaks(*text);
    }
  }
}

TEST(WebLineBreaks, every_text_of_the_catalogue_breaks_where_libunibreak_breaks_it) {
  for (const app::AppConfigField& field : app::AppConfig::fields()) {
    expect_same_breaks(field.value);
  }
}

TEST(WebLineBreaks, the_rules_the_texts_meet_agree_with_libunibreak) {
  for (const char* text :
       {"two words", "a  run of   spaces", "ends with a space ", "line\nnext", "crlf\r\nnext",
        "well-known words", "a - dash", "x -5", "Hello !", "(inside brackets) out",
        "« guillemets » too", "¿Qué tal? ¡Hola!", "no\u00A0break here", "50 % off",
        "Sí, señor: 3.5 km; ok.", "مرحبا، كيف حالك؟", "Привет, мир — снова"}) {
    expect_same_breaks(text);
  }
}

}  // namespace
