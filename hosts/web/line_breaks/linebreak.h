// libunibreak's <linebreak.h>, as far as engine/render/text_layout.cpp uses it, over the
// browser build's own line breaking (line_breaks.hpp). Found before any system header by the
// browser build alone (cmake/Web.cmake).
#pragma once

#include <cstddef>

#include "line_breaks.hpp"

#define LINEBREAK_MUSTBREAK 0
#define LINEBREAK_ALLOWBREAK 1
#define LINEBREAK_NOBREAK 2
#define LINEBREAK_INSIDEACHAR 3

typedef unsigned int utf32_t;

inline void init_linebreak() {}

inline void set_linebreaks_utf32(const utf32_t* text, std::size_t length, const char* /*lang*/,
                                 char* breaks) {
  static_assert(sizeof(utf32_t) == sizeof(char32_t));
  web::line_breaks(reinterpret_cast<const char32_t*>(text), length, breaks);
}
