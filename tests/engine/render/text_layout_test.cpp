// Line order and line breaks without a font: the visual order of each case is what GNU FriBidi's
// own command (`fribidi --vtol`, `--rtl` for the lines of a right-to-left paragraph) prints for
// it, and a line is one code point per unit wide.
#include "engine/render/text_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_script.hpp"

namespace {

using engine::render::BidiParagraph;
using engine::render::decode_utf8;
using engine::render::encode_utf8;
using engine::render::LineRange;
using engine::render::TextRun;

std::vector<std::string> wrapped(const std::string& text, float width) {
  const std::u32string p = decode_utf8(text);
  std::vector<std::string> out;
  for (const LineRange& line : engine::render::wrap_paragraph(
           p, width, [](std::size_t b, std::size_t e) { return static_cast<float>(e - b); })) {
    out.push_back(encode_utf8(std::u32string_view(p).substr(line.begin, line.end - line.begin)));
  }
  return out;
}

TEST(Bidi, orders_each_line_as_the_reference_algorithm_does) {
  struct Case {
    const char* text;
    std::vector<std::size_t> visual;  // logical positions, leftmost first
  };
  const Case cases[] = {
      // A Latin name inside Arabic reads left to right, placed where the sentence has it.
      {"يضيف Furniture Plus إلى مبانيك", {29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 5, 6, 7, 8,
                                          9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 4,  3, 2, 1, 0}},
      // The punctuation after a name at the end of an Arabic sentence goes to its left end.
      {"العب مع Dragon Mounts!",
       {21, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 7, 6, 5, 4, 3, 2, 1, 0}},
      // Numbers keep their digits in order: "سكن 123", never "321".
      {"سكن 123", {4, 5, 6, 3, 2, 1, 0}},
      {"الإصدار 1.20.5 متاح", {18, 17, 16, 15, 14, 8, 9, 10, 11, 12, 13, 7, 6, 5, 4, 3, 2, 1, 0}},
      // Parentheses around a name, and around Arabic with a number.
      {"افتح (Minecraft) الآن",
       {20, 19, 18, 17, 16, 15, 6, 7, 8, 9, 10, 11, 12, 13, 14, 5, 4, 3, 2, 1, 0}},
      {"اللعبة (النسخة 25)", {17, 15, 16, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      // Quotation marks stay around what they quote.
      {"«العصي السحرية» إضافة",
       {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      // A left-to-right sentence with an Arabic word and a number after it.
      {"Install سكن 12 now.", {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 11, 10, 9, 8, 14, 15, 16, 17, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const BidiParagraph p(decode_utf8(c.text));
    EXPECT_EQ(p.visual_to_logical(0, p.text().size()), c.visual);
  }
}

TEST(Bidi, wraps_a_right_to_left_paragraph_on_its_logical_text_and_orders_each_line) {
  // The second and third lines open with Latin letters, yet stay lines of a right-to-left
  // paragraph: their runs are placed from the right.
  const std::string text = "ثبت إضافة Dragon Mounts (الإصدار 25) في Minecraft الآن!";
  const std::u32string p = decode_utf8(text);
  const BidiParagraph bidi(p);
  EXPECT_TRUE(bidi.right_to_left());
  const auto lines = engine::render::wrap_paragraph(
      p, 20.0f, [](std::size_t b, std::size_t e) { return static_cast<float>(e - b); });
  struct Expected {
    const char* text;
    std::vector<std::size_t> visual;
  };
  const Expected expected[] = {
      {"ثبت إضافة Dragon", {10, 11, 12, 13, 14, 15, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"Mounts (الإصدار 25)", {18, 16, 17, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 0, 1, 2, 3, 4, 5}},
      {"في Minecraft الآن!", {17, 16, 15, 14, 13, 12, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 1, 0}},
  };
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(
        encode_utf8(std::u32string_view(p).substr(lines[i].begin, lines[i].end - lines[i].begin)),
        expected[i].text);
    EXPECT_EQ(bidi.visual_to_logical(lines[i].begin, lines[i].end), expected[i].visual);
  }
  // The runs the shaper gets: each in logical order, with its direction, leftmost first.
  const auto runs = bidi.visual_runs(lines[2].begin, lines[2].end);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(encode_utf8(runs[0].text), " الآن!");
  EXPECT_TRUE(runs[0].right_to_left);
  EXPECT_EQ(encode_utf8(runs[1].text), "Minecraft");
  EXPECT_FALSE(runs[1].right_to_left);
  EXPECT_EQ(encode_utf8(runs[2].text), "في ");
  EXPECT_TRUE(runs[2].right_to_left);
}

TEST(LineBreaks, fall_between_words_in_every_language) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Download the add-on", 10, {"Download", "the add-on"}},
      {"Download the add-on", 7, {"Download", "the", "add-on"}},
      // A word longer than the line stays whole: the renderer shrinks the font instead.
      {"Поделиться с друзьями", 12, {"Поделиться с", "друзьями"}},
      {"Поделиться", 5, {"Поделиться"}},
      {"Instalar el complemento ahora", 14, {"Instalar el", "complemento", "ahora"}},
      {"Compartilhar o aplicativo", 8, {"Compartilhar", "o", "aplicativo"}},
      // Closing punctuation stays with its word; guillemets with what they quote.
      {"¿Te gusta? ¡Califícanos!", 11, {"¿Te gusta?", "¡Califícanos!"}},
      {"ثبت «العصي السحرية» الآن!", 10, {"ثبت «العصي", "السحرية»", "الآن!"}},
      {"Hello, world!", 6, {"Hello,", "world!"}},
      // Spaces where a line ends are dropped; a no-break space holds its words together.
      {"Nivel   3", 6, {"Nivel", "3"}},
      {"Скин\u00A03 готов", 6, {"Скин\u00A03", "готов"}},
      {"", 10, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrapped(c.text, c.width), c.lines);
  }
}

TEST(LineBreaks, cut_a_text_into_paragraphs_at_its_line_breaks) {
  const auto parts = engine::render::split_paragraphs(U"one\ntwo\r\nthree\n");
  const std::vector<std::u32string> expected{U"one", U"two", U"three", U""};
  EXPECT_EQ(parts, expected);
  EXPECT_EQ(encode_utf8(U"a\u0635\U0001F600"), "a\xD8\xB5\xF0\x9F\x98\x80");
  EXPECT_EQ(decode_utf8(encode_utf8(U"\U0010FFFF")), U"\U0010FFFF");
}

}  // namespace
