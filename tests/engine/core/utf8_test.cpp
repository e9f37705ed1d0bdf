// The one UTF-8 decoder: well-formed text decodes to its code points; every kind of malformed
// sequence becomes one U+FFFD, says what is wrong and where, and is stepped over without reading
// past the end; encoding gives the same bytes back.
#include "engine/core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Utf8Fault;

TEST(Utf8, decodes_by_the_strict_rules_and_steps_over_what_is_malformed) {
  struct Row {
    const char* what;
    std::string text;
    std::u32string code_points;
    Utf8Fault first_fault;
    std::size_t fault_at;  // the byte the error names, from the text's start
  };
  const Row rows[] = {
      {"ASCII", "ok", U"ok", Utf8Fault::None, 0},
      {"two, three and four bytes", "\xD0\x96\xE2\x82\xAC\xF0\x9D\x84\x9E",
       U"\u0416\u20AC\U0001D11E", Utf8Fault::None, 0},
      {"the largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", Utf8Fault::None, 0},
      {"a lone continuation byte", "a\x80z", U"a\uFFFDz", Utf8Fault::BadByte, 1},
      {"a byte that leads nothing",
       "\xFF"
       "a",
       U"\uFFFDa", Utf8Fault::BadByte, 0},
      {"a missing continuation byte", "ok \xC3(", U"ok \uFFFD(", Utf8Fault::BadByte, 4},
      {"a sequence cut by the end", "a\xE2\x82", U"a\uFFFD", Utf8Fault::CutShort, 1},
      {"an overlong form",
       "\xC0\xAF"
       "a",
       U"\uFFFDa", Utf8Fault::OutOfRange, 0},
      {"an overlong three-byte form", "\xE0\x80\xAF", U"\uFFFD", Utf8Fault::OutOfRange, 0},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD", Utf8Fault::OutOfRange, 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD", Utf8Fault::OutOfRange, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(engine::decode_utf8(row.text), row.code_points);
    EXPECT_EQ(engine::is_utf8(row.text), row.first_fault == Utf8Fault::None);
    Utf8Fault fault = Utf8Fault::None;
    std::size_t at = 0;
    for (std::size_t i = 0; i < row.text.size();) {
      const engine::Utf8Char c = engine::decode_utf8_at(row.text, i);
      ASSERT_GE(c.length, 1u);
      ASSERT_LE(i + c.length, row.text.size());
      if (c.fault != Utf8Fault::None && fault == Utf8Fault::None) {
        fault = c.fault;
        at = c.fault == Utf8Fault::CutShort ? i : i + c.fault_at;
      }
      i += c.length;
    }
    EXPECT_EQ(fault, row.first_fault);
    EXPECT_EQ(at, row.fault_at);
    if (row.first_fault == Utf8Fault::None) {
      std::string back;
      for (const char32_t cp : row.code_points) {
        engine::append_utf8(back, cp);
      }
      EXPECT_EQ(back, row.text);
    }
  }
}

}  // namespace
