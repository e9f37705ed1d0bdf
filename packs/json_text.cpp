// JSON reading for pack files: nlohmann's SAX parser feeding its own document builder, with a
// depth bound in between and every error turned into a message.
#include "packs/json_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace packs {
namespace {

using nlohmann::json;

// Line and column (from 1) of the byte at `offset`, counting UTF-8 characters in the line.
std::string line_and_column(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message without its "[json.exception...] parse error at ...: " prefix, kept to
// one short line (its "last read" part quotes the input).
std::string syntax_message(const std::string& what) {
  const std::size_t column = what.find("column ");
  const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
  std::string message = colon == std::string::npos ? what : what.substr(colon + 2);
  const std::size_t last_read = message.find("; last read: ");
  if (last_read != std::string::npos) {
    std::string token = message.substr(last_read + 13);
    if (token.size() >= 2 && token.front() == '\'' && token.back() == '\'') {
      token = token.substr(1, token.size() - 2);
    }
    message = message.substr(0, last_read) + "; last read: " + quote(token);
  }
  return message;
}

// The document builder of json::parse behind a depth bound and an error record.
class BoundedDocument {
 public:
  BoundedDocument(json& result, std::string_view text) : dom_(result, false), text_(text) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(json::string_t& value) { return dom_.string(value); }
  bool binary(json::binary_t& value) { return dom_.binary(value); }
  bool key(json::string_t& value) { return dom_.key(value); }
  bool start_object(std::size_t size) { return deeper() && dom_.start_object(size); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return deeper() && dom_.start_array(size); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    if (e.id == 406) {  // out_of_range: a number beyond a double
      const std::size_t start = position >= token.size() ? position - token.size() : 0;
      problem_ = line_and_column(text_, start) + ": the number " + quote(token) + " is too large";
    } else {
      problem_ = line_and_column(text_, position == 0 ? 0 : position - 1) + ": " +
                 syntax_message(e.what());
    }
    return false;
  }

  const std::string& problem() const { return problem_; }

 private:
  bool deeper() {
    if (++depth_ > kMaxJsonDepth) {
      problem_ = "it nests more than " + std::to_string(kMaxJsonDepth) + " levels deep";
      return false;
    }
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::string_view text_;
  int depth_ = 0;
  std::string problem_;
};

// `text` with every number too large for a double written as 0 (padded, so that lines and
// columns stay where they were).
std::string without_huge_numbers(std::string_view text) {
  std::string out(text);
  std::size_t i = 0;
  while (i < out.size()) {
    const char c = out[i];
    if (c == '"') {
      for (++i; i < out.size() && out[i] != '"'; ++i) {
        i += out[i] == '\\' ? 1 : 0;
      }
      ++i;
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      i = std::min(out.find('\n', i), out.size());
    } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      const std::size_t end = out.find("*/", i + 2);
      i = end == std::string::npos ? out.size() : end + 2;
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t end = i + 1;
      while (end < out.size() && (std::isdigit(static_cast<unsigned char>(out[end])) ||
                                  std::string_view("+-.eE").find(out[end]) != std::string::npos)) {
        ++end;
      }
      const std::string token = out.substr(i, end - i);
      if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
        out.replace(i, end - i, std::string(end - i, ' '));
        out[i] = '0';
      }
      i = end;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace

std::optional<json> parse_json(std::string_view text, JsonProblem& problem, Numbers numbers) {
  const std::string lenient = numbers == Numbers::Lenient ? without_huge_numbers(text) : "";
  const std::string_view input = numbers == Numbers::Lenient ? std::string_view(lenient) : text;
  json result;
  BoundedDocument document(result, input);
  bool ok = false;
  try {
    ok = json::sax_parse(input.begin(), input.end(), &document, json::input_format_t::json, true,
                         /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    // The builder is told not to throw; anything else the library throws is still a refusal.
    problem.what = syntax_message(e.what());
    return std::nullopt;
  }
  if (!ok) {
    problem.what = document.problem().empty() ? "it is not valid JSON" : document.problem();
    return std::nullopt;
  }
  return result;
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  std::size_t characters = 0;
  std::size_t i = 0;
  while (i < text.size() && characters < kQuoteChars) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A lead byte's length; a stray continuation byte counts alone.
    std::size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - i);
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
    ++characters;
  }
  if (i < text.size()) {
    out += "...";
  }
  return out + "\"";
}

std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::string:
      return quote(value.get_ref<const std::string&>());
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "a list";
    case json::value_t::null:
      return "null";
    default:
      // A number or a flag: its own short text (nlohmann prints no more than 17 digits).
      return value.dump();
  }
}

}  // namespace packs
