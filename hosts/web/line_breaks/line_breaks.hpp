// Line-break opportunities for the browser build, where libunibreak has no WebAssembly build
// (its source package is not served). The native hosts keep libunibreak; a test checks these
// against it on every text of the app. This is the part of the Unicode line-breaking rules that
// the app's five languages meet: breaks after spaces, after a hyphen between letters and after a
// slash before a word, none before closing punctuation or after opening punctuation, none at
// no-break spaces, and mandatory breaks at line ends.
#pragma once

#include <cstddef>

namespace web {

// The values libunibreak gives.
inline constexpr char kMustBreak = 0;
inline constexpr char kAllowBreak = 1;
inline constexpr char kNoBreak = 2;

// breaks[i] tells whether a line may end after text[i]; the last character ends one.
void line_breaks(const char32_t* text, std::size_t length, char* breaks);

}  // namespace web
