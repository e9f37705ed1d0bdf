// Which script and writing direction a text is shaped with: taken from its first letter that
// belongs to a script, so Arabic is shaped right to left and joined by HarfBuzz, as stored.
#pragma once

#include "engine/core/utf8.hpp"

#include <string>
#include <string_view>

namespace engine::render {

struct TextScript {
  const char* iso15924;  // "Latn", "Cyrl", "Arab", "Hebr": what SDL_ttf's HarfBuzz wants
  bool right_to_left;
  friend bool operator==(const TextScript& a, const TextScript& b) {
    return std::string_view(a.iso15924) == b.iso15924 && a.right_to_left == b.right_to_left;
  }
};

// The text's code points; a malformed sequence becomes U+FFFD, never a read past the end.
using engine::decode_utf8;

// Latin, left to right, when no letter names a script (digits, punctuation, empty text).
TextScript script_of(std::string_view utf8);

}  // namespace engine::render
