// The JSON files of a pack read as the game reads them: `//` and `/* */` comments allowed,
// nesting bounded, every failure of the parser a message with its line and column (never an
// exception); and values quoted in messages short, flat and without walking into them.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace packs {

// Deeper than this, a manifest or skins.json is hostile: the real ones nest five levels at most.
// NOTE: nlohmann's parser and destructor keep their own stacks, but copying, comparing and
// dump() recurse, so a document deeper than this is never built at all.
constexpr int kMaxJsonDepth = 64;
// A text quoted in a message keeps at most this many characters.
constexpr std::size_t kQuoteChars = 80;

struct JsonProblem {
  std::string what;  // "line 3, column 12: ..." in plain words
};

// Parses `text`. `Numbers::Lenient` reads a number too large for a double as 0 instead of
// refusing the file (for files already in the game folder, read only to be recognised).
enum class Numbers { Strict, Lenient };
std::optional<nlohmann::json> parse_json(std::string_view text, JsonProblem& problem,
                                         Numbers numbers = Numbers::Strict);

// `text` in double quotes, cut to kQuoteChars characters (marked with "..."), control
// characters and line breaks shown as spaces.
std::string quote(std::string_view text);
// A value as a message names it: a text quoted, a number or flag as written, a list or an
// object by its kind alone.
std::string describe(const nlohmann::json& value);

}  // namespace packs
