// Which script and writing direction a text is shaped with: taken from its first letter that
// belongs to a script, so Arabic is shaped right to left and joined by HarfBuzz, as stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct TextScript {
  const char* iso15924;  // "Latn", "Cyrl", "Arab", "Hebr": what SDL_ttf's HarfBuzz wants
  bool right_to_left;
  friend bool operator==(const TextScript& a, const TextScript& b) {
    return std::string_view(a.iso15924) == b.iso15924 && a.right_to_left == b.right_to_left;
  }
};

// The text's code points; a malformed sequence becomes U+FFFD, never a read past the end.
std::u32string decode_utf8(std::string_view utf8);

// Latin, left to right, when no letter names a script (digits, punctuation, empty text).
TextScript script_of(std::string_view utf8);

// One line of a right-to-left text cut where the direction changes, word by word: a word with a
// right-to-left letter, or a word of left-to-right letters (a Latin name inside Arabic), starts
// or continues a run of its direction; digits and punctuation stay with the run they follow.
// The runs come in reading order, so the first is drawn rightmost; the spaces between runs are
// not part of them.
struct TextRun {
  std::string text;
  bool right_to_left = true;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};
std::vector<TextRun> right_to_left_runs(std::string_view line);

}  // namespace engine::render
