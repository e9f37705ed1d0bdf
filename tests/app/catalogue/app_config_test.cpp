// Checks that every build setting and catalogue field has the shape that its readers rely on:
// colours, keys, addresses, file names, the by-language layout of the texts and the field list.
#include "app/catalogue/app_config.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/catalogue/settings_shape.hpp"
#include "build_settings.hpp"
#include "engine/core/utf8.hpp"

namespace app {
namespace {

// Field addresses are constants, so these tables are ready before any field is initialised.
enum Language : std::size_t { kEnglish, kRussian, kSpanish, kPortuguese, kArabic, kLanguageCount };
// Indexed by Language, so the order must follow the enum. These names appear only in failure
// traces. With fewer names than languages the array would still compile and hold null pointers at
// its end.
constexpr std::array<const char*, kLanguageCount> kLanguageNames{"English", "Russian", "Spanish",
                                                                 "Portuguese", "Arabic"};
using ByLanguage = std::array<const std::string*, kLanguageCount>;

// One add-on's texts, held as pointers to the AppConfig fields rather than copies, so a test reads
// the live value when it dereferences. Each ByLanguage is indexed by Language. The number counts
// from 1, so add-on n sits at index n - 1 of kAddOns.
struct AddOn {
  int number;
  ByLanguage name;
  ByLanguage first;
  ByLanguage second;
};

// Inside each brace the fields run English, Russian, Spanish, Portuguese, Arabic, as in the enum.
// The compiler cannot catch two swapped entries, since all have the same type. Tests also pick
// add-ons by position (kAddOns[1] is add-on 2, kAddOns[3] is add-on 4), so rows must stay in
// number order.
const std::array<AddOn, 4> kAddOns{{
    {1,
     {&AppConfig::ModName1EN, &AppConfig::ModName1RU, &AppConfig::ModName1ESP,
      &AppConfig::ModName1POR, &AppConfig::ModName1ARA},
     {&AppConfig::AboutModeEN1, &AppConfig::AboutModeRU1, &AppConfig::AboutModeSpanish1,
      &AppConfig::AboutModePortuguese1, &AppConfig::AboutModeArabic1},
     {&AppConfig::AboutModeEN1_2, &AppConfig::AboutModeRU1_2, &AppConfig::AboutModeSpanish1_2,
      &AppConfig::AboutModePortuguese1_2, &AppConfig::AboutModeArabic1_2}},
    {2,
     {&AppConfig::ModName2EN, &AppConfig::ModName2RU, &AppConfig::ModName2ESP,
      &AppConfig::ModName2POR, &AppConfig::ModName2ARA},
     {&AppConfig::AboutModeEN2, &AppConfig::AboutModeRU2, &AppConfig::AboutModeSpanish2,
      &AppConfig::AboutModePortuguese2, &AppConfig::AboutModeArabic2},
     {&AppConfig::AboutModeEN2_2, &AppConfig::AboutModeRU2_2, &AppConfig::AboutModeSpanish2_2,
      &AppConfig::AboutModePortuguese2_2, &AppConfig::AboutModeArabic2_2}},
    {3,
     {&AppConfig::ModName3EN, &AppConfig::ModName3RU, &AppConfig::ModName3ESP,
      &AppConfig::ModName3POR, &AppConfig::ModName3ARA},
     {&AppConfig::AboutModeEN3, &AppConfig::AboutModeRU3, &AppConfig::AboutModeSpanish3,
      &AppConfig::AboutModePortuguese3, &AppConfig::AboutModeArabic3},
     {&AppConfig::AboutModeEN3_2, &AppConfig::AboutModeRU3_2, &AppConfig::AboutModeSpanish3_2,
      &AppConfig::AboutModePortuguese3_2, &AppConfig::AboutModeArabic3_2}},
    {4,
     {&AppConfig::ModName4EN, &AppConfig::ModName4RU, &AppConfig::ModName4ESP,
      &AppConfig::ModName4POR, &AppConfig::ModName4ARA},
     {&AppConfig::AboutModeEN4, &AppConfig::AboutModeRU4, &AppConfig::AboutModeSpanish4,
      &AppConfig::AboutModePortuguese4, &AppConfig::AboutModeArabic4},
     {&AppConfig::AboutModeEN4_2, &AppConfig::AboutModeRU4_2, &AppConfig::AboutModeSpanish4_2,
      &AppConfig::AboutModePortuguese4_2, &AppConfig::AboutModeArabic4_2}},
}};

// True if at least one code point lies between first and last, both ends included. The text is
// decoded first because a single byte of a multi-byte character says nothing about its script.
// Empty text gives false.
bool contains_range(std::string_view text, char32_t first, char32_t last) {
  const std::u32string code_points = engine::decode_utf8(text);
  return std::any_of(code_points.begin(), code_points.end(),
                     [&](char32_t cp) { return cp >= first && cp <= last; });
}
// Tests the Unicode Cyrillic block. One letter is enough, so Russian text that also holds Latin
// product names still counts.
bool contains_cyrillic(std::string_view text) {
  return contains_range(text, 0x0400, 0x04FF);
}
// Tests the Unicode Arabic block, which holds Arabic punctuation as well as letters: a text whose
// only Arabic character is the question mark U+061F would count too.
bool contains_arabic(std::string_view text) {
  return contains_range(text, 0x0600, 0x06FF);
}

// A sentence ends at '.', '!', '?' or the Arabic question mark, followed by a space or the end.
int count_sentences(std::string_view text) {
  // For example, "Version 1.2 is out. Go!" gives 2: the dot in "1.2" is followed by a digit and is
  // skipped, the dot after "out" is followed by a space, and the "!" ends the text. A run such as
  // "Wait..." counts once, because only its last dot meets the end.
  int count = 0;
  // Walks bytes, not characters. That works in UTF-8 because the ASCII marks never occur inside a
  // multi-byte character, and the Arabic mark is matched only from its first byte.
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t end = std::string_view::npos;
    if (text[i] == '.' || text[i] == '!' || text[i] == '?') {
      end = i + 1;
    } else if (text.substr(i).starts_with("\u061F")) {
      // The Arabic question mark takes two bytes in UTF-8, so the position after it is i + 2, not
      // i + 1.
      end = i + std::string_view("\u061F").size();
    }
    // The order of the tests matters: npos and the end of the text must be ruled out before
    // text[end] is read.
    if (end != std::string_view::npos && (end == text.size() || text[end] == ' ')) {
      ++count;
    }
  }
  return count;
}

TEST(AppConfig, theme_colours_are_the_builds_hash_and_six_hex_digit_values) {
  struct Case {
    const char* field;
    const std::string& value;
    const char* expected;
  };
  const Case cases[] = {
      {"ButtonColor", AppConfig::ButtonColor, "#06723E"},
      {"TitleColor", AppConfig::TitleColor, "#D9412A"},
      {"ButtonTextColor", AppConfig::ButtonTextColor, "#9DFBCF"},
  };
  for (const Case& c : cases) {
    // Checked apart from the exact value, so that changing a setting and its expected literal
    // together to something malformed still fails.
    EXPECT_TRUE(is_rrggbb_colour(c.value)) << c.field << " = \"" << c.value << "\"";
    EXPECT_EQ(c.value, c.expected) << c.field;
  }
}

TEST(BuildSettings, have_the_shapes_that_their_readers_expect) {
  struct Case {
    const char* setting;
    std::string_view value;
    // A plain function pointer: the shape helpers fit as they are, and a lambda without captures
    // converts to it. The lambdas fix the required length (48 or 20) that those helpers take as a
    // second argument.
    bool (*valid)(std::string_view);
  };
  const Case cases[] = {
      {"ironsourse (advertising key)", AppConfig::ironsourse,
       [](std::string_view v) { return is_lower_hex(v, 48); }},
      {"kAnalyticsApiKey", build_settings::kAnalyticsApiKey,
       [](std::string_view v) { return is_upper_alnum(v, 20); }},
      {"privacyPolicyURL", AppConfig::privacyPolicyURL, is_web_address},
      {"kPackageId", build_settings::kPackageId, is_java_package_name},
      {"kContentOpenerClass", build_settings::kContentOpenerClass, is_java_class_name},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.valid(c.value)) << c.setting << " is malformed: \"" << c.value << "\"";
  }
}

// The shape test looks at these two values through AppConfig. Equality here ties the build
// settings to the same values, so the shapes proved there hold for both.
TEST(AppConfig, takes_the_advertising_key_and_policy_address_from_the_build_settings) {
  EXPECT_EQ(AppConfig::ironsourse, build_settings::kAdsAppKey);
  EXPECT_EQ(AppConfig::privacyPolicyURL, build_settings::kPrivacyPolicyUrl);
}

TEST(AppConfig, writes_every_add_on_name_and_keeps_test_adverts_off) {
  // Fixes the declared type at compile time. The field table below relies on it: TESTADS is the
  // one row without a string pointer.
  static_assert(std::is_same_v<decltype(AppConfig::TESTADS), const bool>);
  EXPECT_FALSE(AppConfig::TESTADS);
  for (const std::string* name_switch :
       {&AppConfig::ModName1, &AppConfig::ModName2, &AppConfig::ModName3, &AppConfig::ModName4}) {
    // The switches are strings, not flags, so the comparison is exact: "true" or "01" would fail.
    EXPECT_EQ(*name_switch, "1");
  }
}

TEST(AppConfig, add_on_files_are_plain_file_names_with_their_package_extension) {
  struct Case {
    const char* field;
    const std::string& value;
    std::string_view extension;
  };
  const Case cases[] = {
      {"FileName1", AppConfig::FileName1, ".mcaddon"},
      {"FileName2", AppConfig::FileName2, ".mcaddon"},
      {"FileName3", AppConfig::FileName3, ".mcpack"},
      {"FileName4", AppConfig::FileName4, ".mcaddon"},
  };
  // The set drops duplicates, so its size falls below the number of cases as soon as two add-ons
  // name the same file.
  std::set<std::string> distinct;
  for (const Case& c : cases) {
    EXPECT_TRUE(is_plain_file_name(c.value)) << c.field << " = \"" << c.value << "\"";
    EXPECT_TRUE(c.value.ends_with(c.extension)) << c.field << " = \"" << c.value << "\"";
    // A name that is nothing but its extension also passes ends_with. ".mcpack" is 7 characters
    // against an extension of 7 and fails here, while "a.mcpack" has 8 and passes.
    EXPECT_GT(c.value.size(), c.extension.size()) << c.field << " has no base name";
    distinct.insert(c.value);
  }
  EXPECT_EQ(distinct.size(), std::size(cases)) << "two add-ons share one file";
}

TEST(AppConfig, skin_files_are_one_base_word_then_their_number_then_png) {
  const std::array<const std::string*, 5> skins{&AppConfig::Skin1, &AppConfig::Skin2,
                                                &AppConfig::Skin3, &AppConfig::Skin4,
                                                &AppConfig::Skin5};
  const std::string suffix1 = "1.png";
  // Must stop the test on failure: the next line subtracts the suffix length from the name's
  // length, and with a name shorter than five characters that unsigned subtraction would wrap.
  ASSERT_TRUE(AppConfig::Skin1.ends_with(suffix1)) << AppConfig::Skin1;
  // The base word comes from Skin1 and the other names are built from it, so renaming the whole
  // set together needs no change here. "word1.png" has 9 characters, less 5 for "1.png", which
  // leaves "word".
  const std::string base = AppConfig::Skin1.substr(0, AppConfig::Skin1.size() - suffix1.size());
  EXPECT_FALSE(base.empty());
  // Letters only, so that the number is unambiguous. "skin11.png" would otherwise pass as base
  // "skin1" with number 1.
  for (const char c : base) {
    EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        << "base word \"" << base << "\" is not a single word";
  }
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const std::string& skin = *skins[i];
    EXPECT_EQ(skin, base + std::to_string(i + 1) + ".png") << "Skin" << i + 1;
    EXPECT_TRUE(is_plain_file_name(skin)) << skin;
  }
  // Skin6 is an extension with neither base word nor number, so it stays out of the array above
  // and is pinned by itself.
  EXPECT_EQ(AppConfig::Skin6, ".png");
}

TEST(AppConfig, only_the_first_paragraphs_of_add_ons_one_to_three_end_in_a_space) {
  // Exactly one trailing space: a text ending in two fails, and so does an empty text.
  const auto ends_in_one_space = [](const std::string& text) {
    return text.ends_with(' ') && !text.ends_with("  ");
  };
  for (const AddOn& add_on : kAddOns) {
    for (std::size_t lang = 0; lang < kLanguageCount; ++lang) {
      SCOPED_TRACE(testing::Message()
                   << "add-on " << add_on.number << ", " << kLanguageNames[lang]);
      const std::string& first = *add_on.first[lang];
      // Add-on 4 is the exception: its first paragraph must not end in a space in any language.
      if (add_on.number <= 3) {
        EXPECT_TRUE(ends_in_one_space(first)) << "first paragraph: \"" << first << "\"";
      } else {
        EXPECT_FALSE(first.ends_with(' ')) << "first paragraph: \"" << first << "\"";
      }
      EXPECT_FALSE(add_on.second[lang]->ends_with(' ')) << "second paragraph";
      EXPECT_FALSE(add_on.name[lang]->ends_with(' ')) << "name: \"" << *add_on.name[lang] << "\"";
      for (const std::string* text : {add_on.name[lang], add_on.first[lang], add_on.second[lang]}) {
        // Needed beside the space checks, because an empty string neither starts nor ends with a
        // space and would pass them.
        EXPECT_FALSE(text->empty());
        EXPECT_FALSE(text->starts_with(' ')) << "\"" << *text << "\"";
      }
    }
  }
}

TEST(AppConfig, add_ons_one_to_three_keep_their_english_name_in_every_language) {
  for (const AddOn& add_on : kAddOns) {
    if (add_on.number == 4) {
      continue;
    }
    for (std::size_t lang = 0; lang < kLanguageCount; ++lang) {
      // The English round compares the field with itself; the other four do the work.
      EXPECT_EQ(*add_on.name[lang], *add_on.name[kEnglish])
          << "add-on " << add_on.number << ", " << kLanguageNames[lang];
    }
  }
}

TEST(AppConfig, add_on_four_has_its_own_name_in_every_language) {
  const ByLanguage& name = kAddOns[3].name;
  std::set<std::string> distinct;
  for (const std::string* text : name) {
    distinct.insert(*text);
  }
  // Five entries in the set mean that no two languages share a name.
  EXPECT_EQ(distinct.size(), kLanguageCount);
  // Distinct names alone would not notice the Russian and Arabic texts in each other's place; the
  // script checks do.
  EXPECT_TRUE(contains_cyrillic(*name[kRussian])) << *name[kRussian];
  EXPECT_TRUE(contains_arabic(*name[kArabic])) << *name[kArabic];
}

TEST(AppConfig, paragraphs_are_translated_except_the_arabic_of_add_ons_one_and_three) {
  for (const AddOn& add_on : kAddOns) {
    // Goes through pointers to the add-on's own members, so the trace below can tell the first
    // paragraph from the second by address.
    for (const ByLanguage* paragraph : {&add_on.first, &add_on.second}) {
      const ByLanguage& text = *paragraph;
      SCOPED_TRACE(testing::Message()
                   << "add-on " << add_on.number << ", "
                   << (paragraph == &add_on.first ? "first" : "second") << " paragraph");
      EXPECT_FALSE(contains_arabic(*text[kEnglish]) || contains_cyrillic(*text[kEnglish]));
      EXPECT_TRUE(contains_cyrillic(*text[kRussian])) << *text[kRussian];
      // Spanish, Portuguese and English share the Latin script, so a script check cannot tell them
      // apart. Being different from one another is all that is tested.
      EXPECT_NE(*text[kSpanish], *text[kEnglish]);
      EXPECT_NE(*text[kPortuguese], *text[kEnglish]);
      EXPECT_NE(*text[kPortuguese], *text[kSpanish]);
      // Add-ons 1 and 3 must repeat the English text exactly in Arabic. Translating them means
      // changing this condition as well.
      if (add_on.number == 1 || add_on.number == 3) {
        EXPECT_EQ(*text[kArabic], *text[kEnglish]);
      } else {
        EXPECT_TRUE(contains_arabic(*text[kArabic])) << *text[kArabic];
      }
    }
  }
}

TEST(AppConfig, arabic_text_of_add_on_two_breaks_one_sentence_later) {
  const AddOn& add_on = kAddOns[1];
  const int english_first = count_sentences(*add_on.first[kEnglish]);
  // Stops before Arabic, which works because kArabic is the last language in the enum. A language
  // added after it would be left out of this loop.
  for (std::size_t lang = 0; lang < kArabic; ++lang) {
    SCOPED_TRACE(kLanguageNames[lang]);
    EXPECT_EQ(count_sentences(*add_on.first[lang]), english_first);
    EXPECT_EQ(count_sentences(*add_on.second[lang]), 2);
  }
  EXPECT_TRUE(contains_arabic(*add_on.first[kArabic]));
  // The total stays the same and only the break moves. If the English first paragraph had 3
  // sentences, the other languages would split 3 + 2 and Arabic 4 + 1.
  EXPECT_EQ(count_sentences(*add_on.first[kArabic]), english_first + 1);
  EXPECT_EQ(count_sentences(*add_on.second[kArabic]), 1);
}

TEST(AppConfig, every_text_is_well_formed_utf8_without_control_characters) {
  // Goes through fields() rather than kAddOns, so colours, file names, addresses and the flag's
  // text are covered along with the translations.
  for (const AppConfigField& field : AppConfig::fields()) {
    bool has_control = false;
    for (const char32_t cp : engine::decode_utf8(field.value)) {
      // Covers the controls below U+0020 (tab and line breaks among them), DEL at U+007F and
      // U+0080 to U+009F. The no-break space U+00A0 is just outside and allowed.
      has_control = has_control || cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    }
    EXPECT_TRUE(engine::is_utf8(field.value)) << field.name;
    EXPECT_FALSE(has_control) << field.name;
  }
}

TEST(AppConfig, fields_lists_all_eighty_in_order_with_their_values) {
  struct Row {
    std::string_view name;
    const std::string* field;  // nullptr for the flag
  };
  // Written out here in declaration order, apart from the list fields() expands, so a field
  // left out of that list, listed twice, out of order or under another member's name fails.
  const Row rows[] = {
      {"ButtonColor", &AppConfig::ButtonColor},
      {"TitleColor", &AppConfig::TitleColor},
      {"ButtonTextColor", &AppConfig::ButtonTextColor},
      {"ModName1", &AppConfig::ModName1},
      {"ModName2", &AppConfig::ModName2},
      {"ModName3", &AppConfig::ModName3},
      {"ModName4", &AppConfig::ModName4},
      {"TESTADS", nullptr},
      {"ModName1EN", &AppConfig::ModName1EN},
      {"ModName1RU", &AppConfig::ModName1RU},
      {"ModName1ESP", &AppConfig::ModName1ESP},
      {"ModName1POR", &AppConfig::ModName1POR},
      {"ModName1ARA", &AppConfig::ModName1ARA},
      {"ModName2EN", &AppConfig::ModName2EN},
      {"ModName2RU", &AppConfig::ModName2RU},
      {"ModName2ESP", &AppConfig::ModName2ESP},
      {"ModName2POR", &AppConfig::ModName2POR},
      {"ModName2ARA", &AppConfig::ModName2ARA},
      {"ModName3EN", &AppConfig::ModName3EN},
      {"ModName3RU", &AppConfig::ModName3RU},
      {"ModName3ESP", &AppConfig::ModName3ESP},
      {"ModName3POR", &AppConfig::ModName3POR},
      {"ModName3ARA", &AppConfig::ModName3ARA},
      {"ModName4EN", &AppConfig::ModName4EN},
      {"ModName4RU", &AppConfig::ModName4RU},
      {"ModName4ESP", &AppConfig::ModName4ESP},
      {"ModName4POR", &AppConfig::ModName4POR},
      {"ModName4ARA", &AppConfig::ModName4ARA},
      {"AboutModeEN1", &AppConfig::AboutModeEN1},
      {"AboutModeRU1", &AppConfig::AboutModeRU1},
      {"AboutModeSpanish1", &AppConfig::AboutModeSpanish1},
      {"AboutModePortuguese1", &AppConfig::AboutModePortuguese1},
      {"AboutModeArabic1", &AppConfig::AboutModeArabic1},
      {"AboutModeEN1_2", &AppConfig::AboutModeEN1_2},
      {"AboutModeRU1_2", &AppConfig::AboutModeRU1_2},
      {"AboutModeSpanish1_2", &AppConfig::AboutModeSpanish1_2},
      {"AboutModePortuguese1_2", &AppConfig::AboutModePortuguese1_2},
      {"AboutModeArabic1_2", &AppConfig::AboutModeArabic1_2},
      {"AboutModeEN2", &AppConfig::AboutModeEN2},
      {"AboutModeRU2", &AppConfig::AboutModeRU2},
      {"AboutModeSpanish2", &AppConfig::AboutModeSpanish2},
      {"AboutModePortuguese2", &AppConfig::AboutModePortuguese2},
      {"AboutModeArabic2", &AppConfig::AboutModeArabic2},
      {"AboutModeEN2_2", &AppConfig::AboutModeEN2_2},
      {"AboutModeRU2_2", &AppConfig::AboutModeRU2_2},
      {"AboutModeSpanish2_2", &AppConfig::AboutModeSpanish2_2},
      {"AboutModePortuguese2_2", &AppConfig::AboutModePortuguese2_2},
      {"AboutModeArabic2_2", &AppConfig::AboutModeArabic2_2},
      {"AboutModeEN3", &AppConfig::AboutModeEN3},
      {"AboutModeRU3", &AppConfig::AboutModeRU3},
      {"AboutModeSpanish3", &AppConfig::AboutModeSpanish3},
      {"AboutModePortuguese3", &AppConfig::AboutModePortuguese3},
      {"AboutModeArabic3", &AppConfig::AboutModeArabic3},
      {"AboutModeEN3_2", &AppConfig::AboutModeEN3_2},
      {"AboutModeRU3_2", &AppConfig::AboutModeRU3_2},
      {"AboutModeSpanish3_2", &AppConfig::AboutModeSpanish3_2},
      {"AboutModePortuguese3_2", &AppConfig::AboutModePortuguese3_2},
      {"AboutModeArabic3_2", &AppConfig::AboutModeArabic3_2},
      {"AboutModeEN4", &AppConfig::AboutModeEN4},
      {"AboutModeRU4", &AppConfig::AboutModeRU4},
      {"AboutModeSpanish4", &AppConfig::AboutModeSpanish4},
      {"AboutModePortuguese4", &AppConfig::AboutModePortuguese4},
      {"AboutModeArabic4", &AppConfig::AboutModeArabic4},
      {"AboutModeEN4_2", &AppConfig::AboutModeEN4_2},
      {"AboutModeRU4_2", &AppConfig::AboutModeRU4_2},
      {"AboutModeSpanish4_2", &AppConfig::AboutModeSpanish4_2},
      {"AboutModePortuguese4_2", &AppConfig::AboutModePortuguese4_2},
      {"AboutModeArabic4_2", &AppConfig::AboutModeArabic4_2},
      {"ironsourse", &AppConfig::ironsourse},
      {"privacyPolicyURL", &AppConfig::privacyPolicyURL},
      {"FileName1", &AppConfig::FileName1},
      {"FileName2", &AppConfig::FileName2},
      {"FileName3", &AppConfig::FileName3},
      {"FileName4", &AppConfig::FileName4},
      {"Skin1", &AppConfig::Skin1},
      {"Skin2", &AppConfig::Skin2},
      {"Skin3", &AppConfig::Skin3},
      {"Skin4", &AppConfig::Skin4},
      {"Skin5", &AppConfig::Skin5},
      {"Skin6", &AppConfig::Skin6},
  };
  // Guards the table itself: a row lost or added by mistake stops the build before the comparison
  // with fields() can run.
  static_assert(std::size(rows) == 80);

  const auto& fields = AppConfig::fields();
  // Must stop the test on failure, because the loop runs to fields.size() and indexes rows with
  // the same i; a longer field list would read past the table.
  ASSERT_EQ(fields.size(), std::size(rows));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "field " << i + 1);
    EXPECT_EQ(fields[i].name, rows[i].name);
    // The flag has no string to point at, so its entry must hold the word "true" or "false". The
    // std::string around the literal gives both branches one type.
    EXPECT_EQ(fields[i].value,
              rows[i].field ? *rows[i].field : std::string(AppConfig::TESTADS ? "true" : "false"));
    // find() must hand back the same value, which also proves every name is unique.
    const std::string* found = AppConfig::find(rows[i].name);
    ASSERT_NE(found, nullptr);
    // Compares addresses, not text: find() must point into the same list that fields() returns, so
    // that list has to be one lasting object. With a name listed twice, find() could match only
    // one of the entries, and the other would fail here.
    EXPECT_EQ(found, &fields[i].value);
  }
}

TEST(AppConfig, find_returns_null_for_names_that_are_not_fields) {
  // A known name first, so that the nulls below cannot come from a find() that never matches.
  EXPECT_EQ(*AppConfig::find("Skin3"), AppConfig::Skin3);
  // The lookup is exact: case, a trailing space and a class prefix all count. "Skin7",
  // "ModName5EN" and "AboutModeEN1_3" follow the naming pattern but go one past its last member.
  for (std::string_view unknown :
       {"", "Skin7", "skin3", "Skin3 ", "AppConfig.Skin3", "ModName5EN", "AboutModeEN1_3"}) {
    EXPECT_EQ(AppConfig::find(unknown), nullptr) << "\"" << unknown << "\"";
  }
}

}  // namespace
}  // namespace app
