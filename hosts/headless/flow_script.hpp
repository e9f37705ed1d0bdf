// Reading a flow script: one command per line, '#' comments, double-quoted texts with \" and
// \\ escapes. Only the lexical layer lives here; what each command means lives in the runner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace headless {

struct FlowLine {
  int number = 0;                  // 1-based line number in the file
  std::string text;                // the line as written, without the newline
  std::vector<std::string> words;  // command words and arguments, quotes removed
};

// Splits a line into words. A '#' outside quotes starts a comment when it begins the line or
// stands alone as a word; "#RRGGBB" is a word. Errors name the column.
engine::Result<std::vector<std::string>> split_words(std::string_view line);

// Every non-blank, non-comment line of the text.
engine::Result<std::vector<FlowLine>> read_flow(std::string_view text);

}  // namespace headless
