// The build's configuration and content catalogue: theme colours, the four add-ons' names and
// paragraphs in five languages, packaged file names, the policy address and the advertising key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// One field of AppConfig as text, for tools that look fields up by name (the flow runner).
struct AppConfigField {
  std::string_view name;
  std::string value;
};

// Read-only values, fixed when the app is built; read them as AppConfig::<Field>. The fields keep
// the names and order they have across the app's configuration, language suffixes included.
// NOTE: the text fields are initialised before main() starts, in an order relative to other
// source files that C++ leaves open; do not read them from another file's static initialiser.
struct AppConfig {
  AppConfig() = delete;

  // Theme colours, "#RRGGBB".
  static const std::string ButtonColor;
  static const std::string TitleColor;
  static const std::string ButtonTextColor;

  // Name switches: the add-on list writes add-on N's name only while its switch is "1".
  static const std::string ModName1;
  static const std::string ModName2;
  static const std::string ModName3;
  static const std::string ModName4;

  // The advertising SDK's test-mode switch.
  static constexpr bool TESTADS = false;

  // Add-on names, in the language order English, Russian, Spanish, Portuguese, Arabic.
  static const std::string ModName1EN;
  static const std::string ModName1RU;
  static const std::string ModName1ESP;
  static const std::string ModName1POR;
  static const std::string ModName1ARA;
  static const std::string ModName2EN;
  static const std::string ModName2RU;
  static const std::string ModName2ESP;
  static const std::string ModName2POR;
  static const std::string ModName2ARA;
  static const std::string ModName3EN;
  static const std::string ModName3RU;
  static const std::string ModName3ESP;
  static const std::string ModName3POR;
  static const std::string ModName3ARA;
  static const std::string ModName4EN;
  static const std::string ModName4RU;
  static const std::string ModName4ESP;
  static const std::string ModName4POR;
  static const std::string ModName4ARA;

  // Description paragraphs: the first, then the second ("_2"), of each add-on, same language
  // order.
  static const std::string AboutModeEN1;
  static const std::string AboutModeRU1;
  static const std::string AboutModeSpanish1;
  static const std::string AboutModePortuguese1;
  static const std::string AboutModeArabic1;
  static const std::string AboutModeEN1_2;
  static const std::string AboutModeRU1_2;
  static const std::string AboutModeSpanish1_2;
  static const std::string AboutModePortuguese1_2;
  static const std::string AboutModeArabic1_2;
  static const std::string AboutModeEN2;
  static const std::string AboutModeRU2;
  static const std::string AboutModeSpanish2;
  static const std::string AboutModePortuguese2;
  static const std::string AboutModeArabic2;
  static const std::string AboutModeEN2_2;
  static const std::string AboutModeRU2_2;
  static const std::string AboutModeSpanish2_2;
  static const std::string AboutModePortuguese2_2;
  static const std::string AboutModeArabic2_2;
  static const std::string AboutModeEN3;
  static const std::string AboutModeRU3;
  static const std::string AboutModeSpanish3;
  static const std::string AboutModePortuguese3;
  static const std::string AboutModeArabic3;
  static const std::string AboutModeEN3_2;
  static const std::string AboutModeRU3_2;
  static const std::string AboutModeSpanish3_2;
  static const std::string AboutModePortuguese3_2;
  static const std::string AboutModeArabic3_2;
  static const std::string AboutModeEN4;
  static const std::string AboutModeRU4;
  static const std::string AboutModeSpanish4;
  static const std::string AboutModePortuguese4;
  static const std::string AboutModeArabic4;
  static const std::string AboutModeEN4_2;
  static const std::string AboutModeRU4_2;
  static const std::string AboutModeSpanish4_2;
  static const std::string AboutModePortuguese4_2;
  static const std::string AboutModeArabic4_2;

  // The advertising network's application key.
  static const std::string ironsourse;

  // The privacy-policy page, opened with the system.
  static const std::string privacyPolicyURL;

  // Add-on files in the packaged assets folder.
  static const std::string FileName1;
  static const std::string FileName2;
  static const std::string FileName3;
  static const std::string FileName4;

  // Skin images in the packaged assets folder; the gallery copy takes the same name.
  static const std::string Skin1;
  static const std::string Skin2;
  static const std::string Skin3;
  static const std::string Skin4;
  static const std::string Skin5;
  static const std::string Skin6;

  // Every field in declaration order, flags written "true" or "false".
  static const std::vector<AppConfigField>& fields();

  // The value of the field called `name` as fields() gives it, or nullptr when there is none.
  static const std::string* find(std::string_view name);
};

}  // namespace app

// Every field of AppConfig, in the order fields() lists them: TEXT(name) for a text field,
// FLAG(name) for the flag. Its test writes the list out on its own, to compare.
#define ADDON_APP_CONFIG_FIELDS(TEXT, FLAG) \
  TEXT(ButtonColor)                         \
  TEXT(TitleColor)                          \
  TEXT(ButtonTextColor)                     \
  TEXT(ModName1)                            \
  TEXT(ModName2)                            \
  TEXT(ModName3)                            \
  TEXT(ModName4)                            \
  FLAG(TESTADS)                             \
  TEXT(ModName1EN)                          \
  TEXT(ModName1RU)                          \
  TEXT(ModName1ESP)                         \
  TEXT(ModName1POR)                         \
  TEXT(ModName1ARA)                         \
  TEXT(ModName2EN)                          \
  TEXT(ModName2RU)                          \
  TEXT(ModName2ESP)                         \
  TEXT(ModName2POR)                         \
  TEXT(ModName2ARA)                         \
  TEXT(ModName3EN)                          \
  TEXT(ModName3RU)                          \
  TEXT(ModName3ESP)                         \
  TEXT(ModName3POR)                         \
  TEXT(ModName3ARA)                         \
  TEXT(ModName4EN)                          \
  TEXT(ModName4RU)                          \
  TEXT(ModName4ESP)                         \
  TEXT(ModName4POR)                         \
  TEXT(ModName4ARA)                         \
  TEXT(AboutModeEN1)                        \
  TEXT(AboutModeRU1)                        \
  TEXT(AboutModeSpanish1)                   \
  TEXT(AboutModePortuguese1)                \
  TEXT(AboutModeArabic1)                    \
  TEXT(AboutModeEN1_2)                      \
  TEXT(AboutModeRU1_2)                      \
  TEXT(AboutModeSpanish1_2)                 \
  TEXT(AboutModePortuguese1_2)              \
  TEXT(AboutModeArabic1_2)                  \
  TEXT(AboutModeEN2)                        \
  TEXT(AboutModeRU2)                        \
  TEXT(AboutModeSpanish2)                   \
  TEXT(AboutModePortuguese2)                \
  TEXT(AboutModeArabic2)                    \
  TEXT(AboutModeEN2_2)                      \
  TEXT(AboutModeRU2_2)                      \
  TEXT(AboutModeSpanish2_2)                 \
  TEXT(AboutModePortuguese2_2)              \
  TEXT(AboutModeArabic2_2)                  \
  TEXT(AboutModeEN3)                        \
  TEXT(AboutModeRU3)                        \
  TEXT(AboutModeSpanish3)                   \
  TEXT(AboutModePortuguese3)                \
  TEXT(AboutModeArabic3)                    \
  TEXT(AboutModeEN3_2)                      \
  TEXT(AboutModeRU3_2)                      \
  TEXT(AboutModeSpanish3_2)                 \
  TEXT(AboutModePortuguese3_2)              \
  TEXT(AboutModeArabic3_2)                  \
  TEXT(AboutModeEN4)                        \
  TEXT(AboutModeRU4)                        \
  TEXT(AboutModeSpanish4)                   \
  TEXT(AboutModePortuguese4)                \
  TEXT(AboutModeArabic4)                    \
  TEXT(AboutModeEN4_2)                      \
  TEXT(AboutModeRU4_2)                      \
  TEXT(AboutModeSpanish4_2)                 \
  TEXT(AboutModePortuguese4_2)              \
  TEXT(AboutModeArabic4_2)                  \
  TEXT(ironsourse)                          \
  TEXT(privacyPolicyURL)                    \
  TEXT(FileName1)                           \
  TEXT(FileName2)                           \
  TEXT(FileName3)                           \
  TEXT(FileName4)                           \
  TEXT(Skin1)                               \
  TEXT(Skin2)                               \
  TEXT(Skin3)                               \
  TEXT(Skin4)                               \
  TEXT(Skin5)                               \
  TEXT(Skin6)
