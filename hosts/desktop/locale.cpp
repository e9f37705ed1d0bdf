// Reads the desktop's language.
#include "hosts/desktop/locale.hpp"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace desktop {

// Finds the two- or three-letter language code to run in. One function cuts the code out of a
// locale name; the other feeds it candidates, SDL's list first and then the environment, and stops
// at the first that yields a code.
std::optional<std::string> language_of_locale(std::string_view name) {
  const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::size_t n = 0;
  while (n < name.size() && is_letter(name[n])) {
    ++n;
  }
  // "ru_RU" stops at n = 2 and passes; "C" gives 1 and "POSIX" gives 5, so both are refused.
  if (n < 2 || n > 3) {
    return std::nullopt;
  }
  if (n < name.size() && name[n] != '_' && name[n] != '-' && name[n] != '.' && name[n] != '@') {
    return std::nullopt;
  }
  std::string code(name.substr(0, n));
  for (char& c : code) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return code;
}

std::string desktop_language() {
  const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locales(SDL_GetPreferredLocales(),
                                                                 &SDL_free);
  if (locales) {
    // SDL ends the list with an entry whose language is null.
    for (const SDL_Locale* l = locales.get(); l->language != nullptr; ++l) {
      if (auto code = language_of_locale(l->language)) {
        return *code;
      }
    }
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, and LC_ALL=C yields no code, so the search moves on to
    // the next name.
    if (value != nullptr && *value != '\0') {
      if (auto code = language_of_locale(value)) {
        return *code;
      }
    }
  }
  return "en";
}

}  // namespace desktop
