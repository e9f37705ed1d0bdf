// The language rule, asked afresh of the device every time.
#include <gtest/gtest.h>

#include "app/catalogue/language.hpp"
#include "platform/services.hpp"
#include "tests/support/fake_device.hpp"

namespace {

// One device language and the text it should select.
struct Row {
  const char* language;
  const char* expected;
};

class LanguageRule : public testing::TestWithParam<Row> {};

// Installs a fake device for the length of one row. The installation is declared last and so
// undone first, while the services and the device still exist.
TEST_P(LanguageRule, picks_the_text_for_the_device_language) {
  testing_support::FakeDevice device;
  platform::Services services;
  services.device = &device;
  platform::ScopedServices installed(services);
  device.language = GetParam().language;
  // Each text is its own language code, so the result names the field that was picked.
  const app::LocalisedTexts texts{"en", "ru", "es", "pt", "ar"};
  EXPECT_EQ(app::pick_by_language(texts), GetParam().expected);
}

// A region suffix after a hyphen or underscore and upper case are accepted, but "rus" is not taken
// for "ru": it falls back to English, as does an empty language.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageRule,
                         testing::Values(Row{"ru", "ru"}, Row{"es", "es"}, Row{"pt", "pt"},
                                         Row{"ar", "ar"}, Row{"en", "en"}, Row{"de", "en"},
                                         Row{"fr", "en"}, Row{"pt-BR", "pt"}, Row{"es_MX", "es"},
                                         Row{"RU", "ru"}, Row{"", "en"}, Row{"rus", "en"}));

TEST(LanguageRuleTest, asks_the_device_again_for_every_text) {
  testing_support::FakeDevice device;
  platform::Services services;
  services.device = &device;
  platform::ScopedServices installed(services);
  const app::LocalisedTexts texts{"en", "ru", "es", "pt", "ar"};
  device.language = "ru";
  EXPECT_EQ(app::pick_by_language(texts), "ru");
  // Only the device changes between the two calls, so a remembered language would give "ru" again.
  device.language = "ar";
  EXPECT_EQ(app::pick_by_language(texts), "ar");
}

}  // namespace
