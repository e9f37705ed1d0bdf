// The system language as the app wants it (ISO 639-1, language only), from the desktop's
// preferred locales, else the POSIX locale variables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// "ru_RU.UTF-8" -> "ru", "pt-BR" -> "pt", "ar" -> "ar"; nothing for "C", "POSIX" or a name
// that does not start with a language code.
std::optional<std::string> language_of_locale(std::string_view locale_name);

// The first of: SDL's preferred locales, LC_ALL, LC_MESSAGES, LANG; "en" when none names a
// language.
std::string desktop_language();

}  // namespace desktop
