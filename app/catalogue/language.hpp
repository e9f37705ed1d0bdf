// The language rule: the device's system language picks one of five texts. The device is asked
// afresh every time; only the language counts, not region or script.
#pragma once

#include <string>

namespace app {

struct LocalisedTexts {
  std::string english;
  std::string russian;
  std::string spanish;
  std::string portuguese;
  std::string arabic;
};

// Russian, else Spanish, else Portuguese, else Arabic, else English.
const std::string& pick_by_language(const std::string& english, const std::string& russian,
                                    const std::string& spanish, const std::string& portuguese,
                                    const std::string& arabic);
const std::string& pick_by_language(const LocalisedTexts& texts);
// The same rule for a given system language ("ru", "pt-BR", "ar_EG"), not the device's: what
// the hosts' own screens use to speak the phone's language too.
const std::string& pick_by_language(const LocalisedTexts& texts,
                                    const std::string& system_language);

// Whether the language the rule picks reads right to left (Arabic): the device's, or a given
// system language's.
bool reads_right_to_left();
bool reads_right_to_left(const std::string& system_language);

}  // namespace app
