// The link check every host applies before it hands a URL to the system.
#include "platform/url.hpp"

#include <array>
#include <cctype>

#include "engine/core/log.hpp"

namespace platform {
namespace {

// The schemes of the links the app opens: its web pages and the store page link.
constexpr std::array<std::string_view, 3> kOpenableSchemes{"https", "http", "market"};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Control characters and spaces are shown as \xNN, so the log line stays one line.
std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string why_url_is_refused(std::string_view url) {
  const auto colon = url.find(':');
  if (url.empty() || colon == std::string_view::npos || colon == 0) {
    return "it has no scheme";
  }
  const std::string scheme = lower(url.substr(0, colon));
  bool known = false;
  for (const std::string_view openable : kOpenableSchemes) {
    known = known || scheme == openable;
  }
  if (!known) {
    return "scheme \"" + printable(url.substr(0, colon)) +
           "\" is not one the app opens (https, http, market)";
  }
  if (colon + 1 == url.size()) {
    return "nothing follows the scheme";
  }
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      return "it holds a space or a control character";
    }
  }
  return {};
}

bool check_url_to_open(std::string_view url) {
  const std::string why = why_url_is_refused(url);
  if (why.empty()) {
    return true;
  }
  engine::log::error("not opening \"" + printable(url) + "\": " + why);
  return false;
}

}  // namespace platform
