// The browser build's line-break opportunities.
#include "hosts/web/line_breaks/line_breaks.hpp"

namespace web {
namespace {

bool is_mandatory(char32_t c) {
  return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
         c == 0x2029;
}

// Breakable spaces (a no-break space, U+00A0, U+202F, U+2007, U+2060, is not one).
bool is_space(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007);
}

bool is_zero_width_space(char32_t c) {
  return c == 0x200B;
}

// No line starts with these: closing brackets, and the marks that end a phrase (the quotation
// marks « » “ ” ‘ ’ are neither opening nor closing to these rules: a space beside them breaks).
bool is_closing(char32_t c) {
  switch (c) {
    case U')':
    case U']':
    case U'}':
    case U'!':
    case U'?':
    case U',':
    case U'.':
    case U':':
    case U';':
    case U'/':
    case 0x2026:  // …
    case 0x061F:  // Arabic question mark
    case 0x060C:  // Arabic comma
    case 0x061B:  // Arabic semicolon
      return true;
    default:
      return false;
  }
}

bool is_closing_bracket(char32_t c) {
  return c == U')' || c == U']' || c == U'}';
}

// No line ends with these: opening brackets, and the inverted marks that open a phrase.
bool is_opening(char32_t c) {
  switch (c) {
    case U'(':
    case U'[':
    case U'{':
    case 0xBF:    // ¿
    case 0xA1:    // ¡
    case 0x201E:  // „
      return true;
    default:
      return false;
  }
}

bool is_hyphen(char32_t c) {
  return c == U'-' || c == 0x2010 || c == 0x2013 || c == 0x2014;
}

bool is_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0x24F) ||
         (c >= 0x370 && c <= 0x52F) ||
         (c >= 0x600 && c <= 0x6FF && c != 0x060C && c != 0x061B && c != 0x061F);
}

}  // namespace

void line_breaks(const char32_t* s, std::size_t len, char* brks) {
  for (std::size_t i = 0; i < len; ++i) {
    const char32_t c = s[i];
    const char32_t next = i + 1 < len ? s[i + 1] : 0;
    char b = kNoBreak;
    if (i + 1 == len) {
      b = kMustBreak;
    } else if (c == U'\r' && next == U'\n') {
      b = kNoBreak;
    } else if (is_mandatory(c)) {
      b = kMustBreak;
    } else if (is_zero_width_space(c)) {
      b = kAllowBreak;
    } else if (is_space(c)) {
      // After the last of a run of spaces, unless what follows may not start a line or what
      // came before them may not end one.
      std::size_t before = i;
      while (before > 0 && is_space(s[before - 1])) {
        --before;
      }
      const bool after_opening = before > 0 && is_opening(s[before - 1]);
      if (!is_space(next) && !is_mandatory(next) && !is_closing(next) && !after_opening) {
        b = kAllowBreak;
      }
    } else if (is_hyphen(c) && i > 0 && is_letter(s[i - 1]) && is_letter(next)) {
      b = kAllowBreak;
    } else if (c == U'/' && is_letter(next)) {
      b = kAllowBreak;  // a slash before a word, as in an address's path
    } else if (is_closing_bracket(c) && next == 0x2026) {
      b = kAllowBreak;  // the rules keep "…" only to a word or a number, not to a bracket
    }
    brks[i] = b;
  }
}

}  // namespace web
