// The browser build's line-break opportunities (linebreak.h).
#include "linebreak.h"

namespace {

bool is_mandatory(utf32_t c) {
  return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
         c == 0x2029;
}

// Breakable spaces (a no-break space, U+00A0, U+202F, U+2007, U+2060, is not one).
bool is_space(utf32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A && c != 0x2007);
}

bool is_zero_width_space(utf32_t c) {
  return c == 0x200B;
}

// No line starts with these: closing brackets and quotes, and the marks that end a phrase.
bool is_closing(utf32_t c) {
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
    case 0xBB:
    case 0x203A:
    case 0x2026:
    case 0x061F:
    case 0x060C:
    case 0x061B:
    case U'%':
    case 0x2019:
    case 0x201D:
      return true;
    default:
      return false;
  }
}

// No line ends with these: opening brackets and quotes.
bool is_opening(utf32_t c) {
  switch (c) {
    case U'(':
    case U'[':
    case U'{':
    case 0xAB:
    case 0x2039:
    case 0xBF:
    case 0xA1:
    case 0x201C:
    case 0x2018:
    case 0x201E:
      return true;
    default:
      return false;
  }
}

bool is_hyphen(utf32_t c) {
  return c == U'-' || c == 0x2010 || c == 0x2013 || c == 0x2014;
}

bool is_letter(utf32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0x24F) ||
         (c >= 0x370 && c <= 0x52F) ||
         (c >= 0x600 && c <= 0x6FF && c != 0x060C && c != 0x061B && c != 0x061F);
}

}  // namespace

void init_linebreak() {}

void set_linebreaks_utf32(const utf32_t* s, std::size_t len, const char* /*lang*/, char* brks) {
  for (std::size_t i = 0; i < len; ++i) {
    const utf32_t c = s[i];
    const utf32_t next = i + 1 < len ? s[i + 1] : 0;
    char b = LINEBREAK_NOBREAK;
    if (i + 1 == len) {
      b = LINEBREAK_MUSTBREAK;
    } else if (c == U'\r' && next == U'\n') {
      b = LINEBREAK_NOBREAK;
    } else if (is_mandatory(c)) {
      b = LINEBREAK_MUSTBREAK;
    } else if (is_zero_width_space(c)) {
      b = LINEBREAK_ALLOWBREAK;
    } else if (is_space(c)) {
      // After the last of a run of spaces, unless what follows may not start a line or what
      // came before them may not end one.
      std::size_t before = i;
      while (before > 0 && is_space(s[before - 1])) {
        --before;
      }
      const bool after_opening = before > 0 && is_opening(s[before - 1]);
      if (!is_space(next) && !is_mandatory(next) && !is_closing(next) && !after_opening) {
        b = LINEBREAK_ALLOWBREAK;
      }
    } else if (is_hyphen(c) && i > 0 && is_letter(s[i - 1]) && is_letter(next)) {
      b = LINEBREAK_ALLOWBREAK;
    }
    brks[i] = b;
  }
}
