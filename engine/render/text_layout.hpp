// How a text is cut into lines and ordered for drawing, without SDL: the Unicode bidirectional
// algorithm (GNU FriBidi) orders each line's runs, the Unicode line-breaking rules (libunibreak)
// say where a line may end, and a greedy wrap fills lines with a width the caller measures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text_direction.hpp"

namespace engine::render {

// A piece of one line that is drawn in one direction: its characters in logical order (the
// shaper lays a right-to-left run out from the right) and where they lie in the paragraph.
struct TextRun {
  std::u32string text;
  bool right_to_left = false;
  std::size_t begin = 0;  // in the paragraph
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// One paragraph (a text between line breaks) resolved by the bidirectional algorithm once;
// each line cut from it is then ordered with the paragraph's direction and levels, as the
// algorithm says a wrapped paragraph must be.
class BidiParagraph {
 public:
  // `direction`: the paragraph's base direction, or FirstStrong to take its first strong letter's.
  explicit BidiParagraph(std::u32string text, TextDirection direction = TextDirection::FirstStrong);

  const std::u32string& text() const { return text_; }
  // The paragraph's base direction: the one given, else the first strong letter's (left to
  // right when there is none).
  bool right_to_left() const { return right_to_left_; }
  // The runs of the line [begin, end) of the paragraph, leftmost first.
  std::vector<TextRun> visual_runs(std::size_t begin, std::size_t end) const;
  // The same line as positions from its start, leftmost character first.
  std::vector<std::size_t> visual_to_logical(std::size_t begin, std::size_t end) const;

 private:
  struct LineOrder {
    std::vector<std::size_t> logical;  // paragraph positions, leftmost first
    std::vector<signed char> levels;   // the line's levels with its rule L1 applied
    std::size_t begin = 0;             // the line's first position in the paragraph
    // The level of a paragraph position inside the line.
    signed char level(std::size_t position) const { return levels[position - begin]; }
  };
  LineOrder order_line(std::size_t begin, std::size_t end) const;

  std::u32string text_;
  std::vector<std::uint32_t> types_;
  std::vector<signed char> levels_;
  bool right_to_left_ = false;
};

// Where a line of the paragraph may end by the Unicode line-breaking rules: every position p
// (1..size) such that a line may break between text[p-1] and text[p]; the end of the text is
// always one. Never inside a word, nor between a word and the punctuation that closes it.
std::vector<std::size_t> break_positions(std::u32string_view paragraph);

// Whether the character is a space that a line drops where it ends.
bool is_collapsible_space(char32_t cp);

// A line of a paragraph: [begin, end), trailing spaces left out.
struct LineRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const LineRange&, const LineRange&) = default;
};

// Fills lines greedily: each takes as many words as fit in `width` by `measure(begin, end)`;
// a word wider than the width alone stays whole on its line (the caller shrinks the font).
std::vector<LineRange> wrap_paragraph(
    std::u32string_view paragraph, float width,
    const std::function<float(std::size_t begin, std::size_t end)>& measure);

// The text cut at its line breaks ("\n", "\r\n"), one entry per paragraph.
std::vector<std::u32string> split_paragraphs(std::u32string_view text);

std::string encode_utf8(std::u32string_view text);

}  // namespace engine::render
