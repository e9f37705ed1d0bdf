// The flow script's lexical layer.
#include "hosts/headless/flow_script.hpp"

namespace headless {

// Scans left to right with `i` as a 0-based byte index; errors add 1, so columns count bytes from
// 1. A quoted word may be empty: `say ""` gives two words, the second of them empty.
engine::Result<std::vector<std::string>> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // '#' starts a comment at the start of a line or as a word of its own ("# note"); inside
    // a word it is text, so colours read as written (#RRGGBB).
    if (c == '#' &&
        (words.empty() || i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) {
      break;
    }
    std::string word;
    if (c == '"') {
      // Keeps the position of the opening quote, because an unclosed text is noticed only at the
      // end of the line, when `i` has moved past it.
      const std::size_t open = i++;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i];
        if (d == '\\') {
          // A backslash that ends the line fails here too; the size test comes first so that
          // line[i + 1] is not read past the end.
          if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
            return engine::make_error("column " + std::to_string(i + 1) +
                                      ": unknown escape (only \\\" and \\\\ are allowed)");
          }
          word += line[i + 1];
          i += 2;
          continue;
        }
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        word += d;
        ++i;
      }
      if (!closed) {
        return engine::make_error("column " + std::to_string(open + 1) +
                                  ": text is not closed with a double quote");
      }
      // Without this test `"a"b` would quietly become two words, a and b.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        return engine::make_error("column " + std::to_string(i + 1) +
                                  ": a closing quote must be followed by a space");
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          return engine::make_error("column " + std::to_string(i + 1) +
                                    ": a quote inside a word (put the whole text in quotes)");
        }
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

engine::Result<std::vector<FlowLine>> read_flow(std::string_view text) {
  std::vector<FlowLine> lines;
  int number = 0;
  std::size_t start = 0;
  // The test is <= because start may equal the size: for "a\n" the size is 2 and the second pass
  // starts at 2, reading an empty last line that gives no words and is dropped.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string_view raw =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++number;
    // split_words skips a '\r' between words anyway; removing it here keeps it out of
    // FlowLine::text.
    if (!raw.empty() && raw.back() == '\r') {
      raw.remove_suffix(1);
    }
    auto words = split_words(raw);
    if (!words) {
      return engine::make_error("line " + std::to_string(number) + ", " + words.error().message);
    }
    if (!words.value().empty()) {
      lines.push_back({number, std::string(raw), std::move(words.value())});
    }
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace headless
