// Validators for the shapes of build settings and catalogue values.
// Character tests are written out for ASCII so that the locale never changes a verdict.
#include "app/catalogue/settings_shape.hpp"

#include "engine/core/hex.hpp"

namespace app {
namespace {

// Decides whether a text has a required form by scanning its characters and giving up at the first
// one that does not fit. The small character tests feed the public validators, while all_segments
// does the splitting for dotted names: hosts, packages and classes each pass it their own check
// and minimum count. Nothing is stored between calls, and a true result speaks of the form alone,
// not of whether the named thing exists.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool is_lower(char c) {
  return c >= 'a' && c <= 'z';
}
bool is_letter(char c) {
  return is_upper(c) || is_lower(c);
}
bool is_hex_digit(char c) {
  return engine::hex_digit_value(c).has_value();
}
bool is_control(char c) {
  // Plain char may be signed; without the conversion, bytes from 0x80 up could compare as negative
  // and be taken for control characters.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Calls `check` on each dot-separated segment; false when there are fewer than `min_segments`,
// when a segment is empty, or when `check` rejects one. `check` also gets whether it is the last.
template <typename Check>
bool all_segments(std::string_view text, std::size_t min_segments, Check check) {
  std::size_t count = 0;
  while (true) {
    const std::size_t dot = text.find('.');
    // With no dot left, find returns npos and substr takes the whole remainder, which becomes the
    // last segment.
    const std::string_view segment = text.substr(0, dot);
    const bool last = dot == std::string_view::npos;
    // The empty test must come first, since checks call front() on the segment. It also rejects
    // leading, trailing and doubled dots: "a..b" gives "a", then an empty segment.
    if (segment.empty() || !check(segment, last)) {
      return false;
    }
    ++count;
    if (last) {
      return count >= min_segments;
    }
    text.remove_prefix(dot + 1);
  }
}

bool is_java_identifier(std::string_view segment) {
  const auto starts = [](char c) { return is_letter(c) || c == '_' || c == '$'; };
  if (segment.empty() || !starts(segment.front())) {
    return false;
  }
  for (const char c : segment) {
    if (!starts(c) && !is_digit(c)) {
      return false;
    }
  }
  return true;
}

bool is_host_label(std::string_view label) {
  if (label.empty() || label.front() == '-' || label.back() == '-') {
    return false;
  }
  for (const char c : label) {
    if (!is_letter(c) && !is_digit(c) && c != '-') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool is_rrggbb_colour(std::string_view text) {
  // Testing the size first guarantees that front() and substr(1) have something to read, even for
  // empty input.
  if (text.size() != 7 || text.front() != '#') {
    return false;
  }
  for (const char c : text.substr(1)) {
    if (!is_hex_digit(c)) {
      return false;
    }
  }
  return true;
}

bool is_lower_hex(std::string_view text, std::size_t length) {
  if (text.size() != length) {
    return false;
  }
  for (const char c : text) {
    if (!is_digit(c) && !(c >= 'a' && c <= 'f')) {
      return false;
    }
  }
  return true;
}

bool is_upper_alnum(std::string_view text, std::size_t length) {
  if (text.size() != length) {
    return false;
  }
  for (const char c : text) {
    if (!is_upper(c) && !is_digit(c)) {
      return false;
    }
  }
  return true;
}

bool is_web_address(std::string_view text) {
  std::string_view rest;
  if (text.starts_with("https://")) {
    rest = text.substr(8);
  } else if (text.starts_with("http://")) {
    rest = text.substr(7);
  } else {
    return false;
  }
  // This scan covers everything after the scheme, because the path, query and fragment get no
  // other check below.
  for (const char c : rest) {
    if (c == ' ' || is_control(c)) {
      return false;
    }
  }
  // For "a.com:80/x" after the scheme, host_end is 5, the host is "a.com" and the port below is
  // "80". An address with no host yields an empty segment and fails.
  const std::size_t host_end = rest.find_first_of(":/?#");
  const std::string_view host = rest.substr(0, host_end);
  if (!all_segments(host, 1, [](std::string_view label, bool) { return is_host_label(label); })) {
    return false;
  }
  if (host_end != std::string_view::npos && rest[host_end] == ':') {
    const std::string_view after = rest.substr(host_end + 1);
    const std::string_view port = after.substr(0, after.find_first_of("/?#"));
    if (port.empty() || port.size() > 5) {
      return false;
    }
    for (const char c : port) {
      if (!is_digit(c)) {
        return false;
      }
    }
  }
  return true;
}

bool is_java_package_name(std::string_view text) {
  return all_segments(text, 2, [](std::string_view segment, bool) {
    if (!is_letter(segment.front())) {
      return false;
    }
    for (const char c : segment) {
      if (!is_letter(c) && !is_digit(c) && c != '_') {
        return false;
      }
    }
    return true;
  });
}

bool is_java_class_name(std::string_view text) {
  return all_segments(text, 2, [](std::string_view segment, bool last) {
    // The capital is demanded of the last segment only: "com.example.Main" passes,
    // "com.example.main" does not.
    return is_java_identifier(segment) && (!last || is_upper(segment.front()));
  });
}

bool is_plain_file_name(std::string_view text) {
  if (text.empty() || text == "." || text == "..") {
    return false;
  }
  for (const char c : text) {
    if (c == '/' || c == '\\' || is_control(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace app
