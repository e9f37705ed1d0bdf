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
  // Stays empty for an empty code or one that begins with a separator; slot_for then falls through
  // to English.
  std::string out;
  for (char c : code) {
    if (c == '-' || c == '_' || c == '.' || c == '@') {
      break;
    }
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast.
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Which of the five texts a system language picks.
enum class Slot { English, Russian, Spanish, Portuguese, Arabic };
// The reduced code must match in full: "pt-BR" becomes "pt" and picks Portuguese, while a
// three-letter "rus" picks English.
Slot slot_for(const std::string& system_language) {
  const std::string language = language_only(system_language);
  if (language == "ru") {
    return Slot::Russian;
  }
  if (language == "es") {
    return Slot::Spanish;
  }
  if (language == "pt") {
    return Slot::Portuguese;
  }
  if (language == "ar") {
    return Slot::Arabic;
  }
  return Slot::English;
}

}  // namespace

// Returns a reference to one of the arguments, so a temporary passed here is gone after the
// calling statement; copy the result or pass strings that outlive it.
const std::string& pick_by_language(const std::string& english, const std::string& russian,
                                    const std::string& spanish, const std::string& portuguese,
                                    const std::string& arabic) {
  switch (slot_for(platform::device().system_language())) {
    case Slot::Russian:
      return russian;
    case Slot::Spanish:
      return spanish;
    case Slot::Portuguese:
      return portuguese;
    case Slot::Arabic:
      return arabic;
    case Slot::English:
      break;
  }
  return english;
}

const std::string& pick_by_language(const LocalisedTexts& t) {
  return pick_by_language(t.english, t.russian, t.spanish, t.portuguese, t.arabic);
}

// Does not ask the device, and the result refers into `t`, which must outlive it.
const std::string& pick_by_language(const LocalisedTexts& t, const std::string& system_language) {
  switch (slot_for(system_language)) {
    case Slot::Russian:
      return t.russian;
    case Slot::Spanish:
      return t.spanish;
    case Slot::Portuguese:
      return t.portuguese;
    case Slot::Arabic:
      return t.arabic;
    case Slot::English:
      break;
  }
  return t.english;
}

bool reads_right_to_left() {
  return reads_right_to_left(platform::device().system_language());
}

// Follows the text picked, not the script of the language: "ar_EG" gives true, but "he" gives
// false because it is shown English.
bool reads_right_to_left(const std::string& system_language) {
  return slot_for(system_language) == Slot::Arabic;
}

}  // namespace app
