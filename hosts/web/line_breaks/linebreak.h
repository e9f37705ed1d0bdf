// Line-break opportunities for the browser build, under the interface of libunibreak's
// <linebreak.h> that engine/render/text_layout.cpp uses (libunibreak has no WebAssembly build
// here). The native hosts keep libunibreak. This is the part of the Unicode line-breaking rules
// that the app's five languages meet: breaks after spaces and after a hyphen between letters,
// none before closing punctuation or after opening punctuation, none at no-break spaces, and
// mandatory breaks at line ends.
#pragma once

#include <cstddef>

#define LINEBREAK_MUSTBREAK 0
#define LINEBREAK_ALLOWBREAK 1
#define LINEBREAK_NOBREAK 2
#define LINEBREAK_INSIDEACHAR 3

typedef unsigned int utf32_t;

void init_linebreak();
// breaks[i] tells whether a line may end after s[i]; the last character ends one.
void set_linebreaks_utf32(const utf32_t* s, std::size_t len, const char* lang, char* brks);
