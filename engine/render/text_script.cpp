// First-letter script detection over UTF-8; malformed bytes are skipped, never read past.
#include "engine/render/text_script.hpp"

#include <cstdint>

namespace engine::render {
namespace {

// Decodes one code point at s[i], advancing i; returns 0xFFFD for a malformed sequence.
std::uint32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  int extra = 0;
  std::uint32_t cp = 0;
  if (lead < 0x80) {
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      return 0xFFFD;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

bool in(char32_t cp, std::uint32_t first, std::uint32_t last) {
  return cp >= first && cp <= last;
}

}  // namespace

std::u32string decode_utf8(std::string_view utf8) {
  std::u32string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    out.push_back(next_code_point(utf8, i));
  }
  return out;
}

TextScript script_of(std::string_view utf8) {
  for (const char32_t cp : decode_utf8(utf8)) {
    if (in(cp, 0x0600, 0x06FF) || in(cp, 0x0750, 0x077F) || in(cp, 0x08A0, 0x08FF) ||
        in(cp, 0xFB50, 0xFDFF) || in(cp, 0xFE70, 0xFEFF)) {
      return {"Arab", true};
    }
    if (in(cp, 0x0590, 0x05FF) || in(cp, 0xFB1D, 0xFB4F)) {
      return {"Hebr", true};
    }
    if (in(cp, 0x0400, 0x052F)) {
      return {"Cyrl", false};
    }
    if (in(cp, 'A', 'Z') || in(cp, 'a', 'z') || in(cp, 0x00C0, 0x024F)) {
      return {"Latn", false};
    }
  }
  return {"Latn", false};
}

}  // namespace engine::render
