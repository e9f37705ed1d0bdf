// The language rule over the platform's reported system language.
#include "app/catalogue/language.hpp"

#include <cctype>

#include "platform/device.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

// "pt-BR", "sr_Latn", "RU" all reduce to their language: the letters before any separator,
// lower-cased.
std::string language_only(const std::string& code) {
  std::string out;
  for (char c : code) {
    if (c == '-' || c == '_' || c == '.' || c == '@') {
      break;
    }
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

const std::string& pick_by_language(const std::string& english, const std::string& russian,
                                    const std::string& spanish, const std::string& portuguese,
                                    const std::string& arabic) {
  const std::string language = language_only(platform::device().system_language());
  if (language == "ru") {
    return russian;
  }
  if (language == "es") {
    return spanish;
  }
  if (language == "pt") {
    return portuguese;
  }
  if (language == "ar") {
    return arabic;
  }
  return english;
}

const std::string& pick_by_language(const LocalisedTexts& t) {
  return pick_by_language(t.english, t.russian, t.spanish, t.portuguese, t.arabic);
}

}  // namespace app
