// First-letter script detection over UTF-8; malformed bytes read as U+FFFD, never read past.
#include "engine/render/text_script.hpp"

#include <cstdint>

namespace engine::render {
namespace {

bool in(char32_t cp, std::uint32_t first, std::uint32_t last) {
  return cp >= first && cp <= last;
}

}  // namespace

TextScript script_of(std::string_view utf8) {
  for (const char32_t cp : decode_utf8(utf8)) {
    // Whole ranges are tested, not letters alone, so an Arabic comma (U+060C) decides the text as
    // well.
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
    // The first match ends the search: "12 Abc" skips the digits and the space, then returns Latn
    // at 'A', whatever script follows.
    if (in(cp, 'A', 'Z') || in(cp, 'a', 'z') || in(cp, 0x00C0, 0x024F)) {
      return {"Latn", false};
    }
  }
  return {"Latn", false};
}

}  // namespace engine::render
