// UTF-8, written once for the tree: decoding one code point by the strict rules (no overlong
// forms, no surrogates, nothing beyond U+10FFFF), for the text layout, the JNI bridge and the
// tests; and encoding one, for the text layout (code points back to UTF-8 for the font) and the
// JNI bridge (UTF-16 from Java back to UTF-8).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class Utf8Fault {
  None,
  BadByte,    // a byte that cannot lead a sequence, or a missing continuation byte
  CutShort,   // the text ends inside the sequence
  OutOfRange  // an overlong form, a surrogate or a value beyond U+10FFFF
};

struct Utf8Char {
  char32_t code_point = 0xFFFD;  // U+FFFD for a malformed sequence
  // The bytes it takes; for a malformed sequence the bytes to step over: its lead and the
  // continuation bytes that belong to it (so the next byte is read afresh), at least one.
  std::size_t length = 1;
  Utf8Fault fault = Utf8Fault::None;
  std::size_t fault_at = 0;  // for BadByte: the offending byte's offset from the sequence's start
};

// The code point that starts at text[at] (at < text.size()).
inline Utf8Char decode_utf8_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    return {lead, 1, Utf8Fault::None, 0};
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {0xFFFD, 1, Utf8Fault::BadByte, 0};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= text.size()) {
      return {0xFFFD, k, Utf8Fault::CutShort, k};
    }
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) {
      return {0xFFFD, k, Utf8Fault::BadByte, k};
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return {0xFFFD, length, Utf8Fault::OutOfRange, 0};
  }
  return {cp, length, Utf8Fault::None, 0};
}

// Every code point of the text, a malformed sequence as U+FFFD.
inline std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8_at(text, at);
    out.push_back(c.code_point);
    at += c.length;
  }
  return out;
}

// Whether the whole text is well-formed UTF-8.
inline bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8_at(text, at);
    if (c.fault != Utf8Fault::None) {
      return false;
    }
    at += c.length;
  }
  return true;
}

// Appends `cp` as UTF-8; a surrogate or a value beyond U+10FFFF, which UTF-8 cannot carry,
// becomes U+FFFD.
inline void append_utf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    cp = 0xFFFD;
  }
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace engine
