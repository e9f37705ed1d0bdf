// Validators for the shapes of build settings and catalogue values (colours, keys, addresses,
// Java names, file names). Pure functions over text; they depend on nothing else.
#pragma once

#include <cstddef>
#include <string_view>

namespace app {

// "#" followed by exactly six hexadecimal digits (either case), as the theme colours are written.
bool is_rrggbb_colour(std::string_view text);

// Exactly `length` characters, each 0-9 or a-f.
bool is_lower_hex(std::string_view text, std::size_t length);

// Exactly `length` characters, each A-Z or 0-9.
bool is_upper_alnum(std::string_view text, std::size_t length);

// "http://" or "https://", then a host of dot-separated labels (letters, digits, inner hyphens),
// then optionally ":port" and a path, query or fragment. No spaces or control characters anywhere.
bool is_web_address(std::string_view text);

// At least two dot-separated segments, each a letter followed by letters, digits or underscores
// (the form an Android package identifier must take).
bool is_java_package_name(std::string_view text);

// At least two dot-separated Java identifiers; the last one, the class itself, starts with an
// upper-case letter so that a package name given by mistake is rejected.
bool is_java_class_name(std::string_view text);

// A single file-name component: not empty, not "." or "..", and free of '/', '\\' and control
// characters, so that joining it to a folder's path never leaves that folder.
bool is_plain_file_name(std::string_view text);

}  // namespace app
