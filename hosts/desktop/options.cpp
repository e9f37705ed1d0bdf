// Command-line parsing for the desktop host.
#include "hosts/desktop/options.hpp"

#include <climits>
#include <cstdint>

#include "hosts/core/numbers.hpp"

namespace desktop {
namespace {

// Turns the words of the command line into a ParsedOptions and holds the help text. parse_options
// walks the words once from left to right, splits off an inline value, and hands each value to a
// small checker that answers nothing when it does not fit. The first word that fails ends the walk
// with an error, while help and version end it with their own outcome. This text is written by
// hand, so a change to an option, default or range below must be repeated here.
constexpr const char* kUsage =
    "usage: addon_desktop [OPTION]... [FILE]\n"
    "Runs the app in a window shaped like a phone. With FILE (a .mcpack, .mcaddon, .mcworld\n"
    "or .mctemplate), installs it into the game instead and says how that went in a small\n"
    "window.\n"
    "  --scene N              build index of the first scene (default 0)\n"
    "  --platform NAME        the running platform the app sees: android (default),\n"
    "                         windows-editor, linux, ios, windows\n"
    "  --language CODE        the system language the app sees, ISO 639-1 (en, ru, es, pt,\n"
    "                         ar, ...); default: the desktop's locale\n"
    "  --assets DIR           the packaged assets folder (default: assets/ next to the\n"
    "                         program, else share/<package id>/assets of its prefix, else\n"
    "                         the build's package folder)\n"
    "  --data DIR             the app's private data folder (default: the user's preference\n"
    "                         folder for the app)\n"
    "  --size WxH             the window's size in pixels (default 540x960)\n"
    "  --consent-zone ZONE    what the consent manager answers: gdpr (default: the person\n"
    "                         is asked with the consent form) or none (no form needed)\n"
    "  --game-dir DIR         the game's data folder (com.mojang) to install add-ons into\n"
    "                         (default: the Bedrock launcher's, under the XDG data home\n"
    "                         or its Flatpak; none found: the desktop's handler opens them)\n"
    "  --quit-after-frames N  close the window after N frames (for smoke tests)\n"
    "  --help                 show this text\n"
    "  --version              show the program's version\n"
    "Keys: Escape is the phone's back key.\n";

// A whole number from `low` to `high`, the whole word (hosts/core/numbers.hpp).
std::optional<std::int64_t> parse_whole(const std::string& text, std::int64_t low,
                                        std::int64_t high) {
  // Drops the reader's own error, since each caller words a message that names its option.
  auto value = hosts::read_whole(text, low, high);
  return value ? std::optional<std::int64_t>(value.value()) : std::nullopt;
}

// Checks only the form, two or three lower-case letters: "en" passes, "EN" and "pt-BR" do not.
// Whether such a language exists is not looked up.
bool is_language_code(const std::string& code) {
  if (code.size() < 2 || code.size() > 3) {
    return false;
  }
  for (const char c : code) {
    if (c < 'a' || c > 'z') {
      return false;
    }
  }
  return true;
}

// Starts from a fresh ParsedOptions, so options read before the mistake are not carried along with
// the message.
ParsedOptions error(std::string message) {
  ParsedOptions parsed;
  parsed.outcome = ParsedOptions::Outcome::Error;
  parsed.message = std::move(message);
  return parsed;
}

}  // namespace

const char* usage() {
  return kUsage;
}

// The match is exact and case-sensitive. A name added here also belongs in the help text and in
// the error message for --platform.
std::optional<platform::RuntimePlatform> parse_platform(const std::string& name) {
  using P = platform::RuntimePlatform;
  if (name == "android") {
    return P::Android;
  }
  if (name == "windows-editor") {
    return P::WindowsEditor;
  }
  if (name == "linux") {
    return P::Linux;
  }
  if (name == "ios") {
    return P::IPhone;
  }
  if (name == "windows") {
    return P::Windows;
  }
  return std::nullopt;
}

// A repeated option overwrites the earlier value, but a second file is an error. Options that are
// not given keep the defaults of the Options struct.
ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  bool options_ended = false;
  // Shared by plain words and by words after "--", so both follow the same rule of one non-empty
  // name. A returned value means failure; nothing means the file was taken.
  const auto take_file = [&](const std::string& word) -> std::optional<ParsedOptions> {
    if (word.empty()) {
      return error("the file to install is an empty name");
    }
    if (!o.file.empty()) {
      return error("unexpected argument " + word + " (one file at a time; " + o.file +
                   " is already given)");
    }
    o.file = word;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    // After "--" each word is a file name, even one that starts with a dash.
    if (options_ended) {
      if (auto failed = take_file(args[i])) {
        return *failed;
      }
      continue;
    }
    std::string name = args[i];
    if (name == "--") {
      options_ended = true;
      continue;
    }
    std::optional<std::string> inline_value;
    // Only words that start with "--" are split, and at the first '=': "--data=/a=b" gives the
    // name "--data" and the value "/a=b", while a file called "a=b.mcpack" stays whole.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Returns at once, so later words are not checked; a mistake in an earlier word has already
    // been reported.
    if (name == "--help" || name == "-h") {
      parsed.outcome = ParsedOptions::Outcome::Help;
      return parsed;
    }
    if (name == "--version") {
      parsed.outcome = ParsedOptions::Outcome::Version;
      return parsed;
    }
    // This list and the chain of branches below must agree. A name missing here is refused as
    // unknown, and one without a branch would have its value read and dropped.
    const bool takes_value = name == "--scene" || name == "--platform" || name == "--language" ||
                             name == "--assets" || name == "--data" || name == "--size" ||
                             name == "--quit-after-frames" || name == "--consent-zone" ||
                             name == "--game-dir";
    if (!takes_value) {
      // The test for an empty name comes first because name[0] is read next. An empty word goes on
      // to take_file, which refuses it.
      if (!name.empty() && name[0] == '-') {
        return error("unknown option " + name + " (see --help)");
      }
      if (auto failed = take_file(name)) {
        return *failed;
      }
      continue;
    }
    std::string value;
    if (inline_value) {
      value = *inline_value;
    } else if (i + 1 < args.size()) {
      // Steps i past the value, so the loop does not read it again as a word of its own.
      value = args[++i];
    } else {
      return error(name + " needs a value");
    }

    if (name == "--scene") {
      // The upper bound is INT_MAX so that the cast to int below keeps the number.
      const auto n = parse_whole(value, 0, INT_MAX);
      if (!n) {
        return error("--scene takes a build index (0 or more), not \"" + value + "\"");
      }
      o.scene = static_cast<int>(*n);
    } else if (name == "--platform") {
      const auto p = parse_platform(value);
      if (!p) {
        return error("--platform takes android, windows-editor, linux, ios or windows, not \"" +
                     value + "\"");
      }
      o.platform = *p;
    } else if (name == "--language") {
      if (!is_language_code(value)) {
        return error("--language takes an ISO 639-1 code in lower case (en, ru, ar), not \"" +
                     value + "\"");
      }
      o.language = value;
    } else if (name == "--assets" || name == "--data") {
      if (value.empty()) {
        return error(name + " needs a folder");
      }
      (name == "--assets" ? o.assets : o.data) = value;
    } else if (name == "--game-dir") {
      if (value.empty()) {
        return error("--game-dir needs a folder");
      }
      o.game_dir = value;
    } else if (name == "--size") {
      // "540x960" splits at index 3 into "540" and "960". Without an 'x' both sides stay unset,
      // and in "1x2x3" the height would be "2x3", which is not a whole number.
      const auto x = value.find('x');
      const auto w =
          x == std::string::npos ? std::nullopt : parse_whole(value.substr(0, x), 90, 8192);
      const auto h =
          x == std::string::npos ? std::nullopt : parse_whole(value.substr(x + 1), 160, 8192);
      if (!w || !h) {
        return error("--size takes WIDTHxHEIGHT from 90x160 to 8192x8192, not \"" + value + "\"");
      }
      o.width = static_cast<int>(*w);
      o.height = static_cast<int>(*h);
    } else if (name == "--consent-zone") {
      if (value == "gdpr") {
        o.consent_zone = platform::ConsentZone::GDPR;
      } else if (value == "none") {
        o.consent_zone = platform::ConsentZone::None;
      } else {
        return error("--consent-zone takes gdpr or none, not \"" + value + "\"");
      }
    } else if (name == "--quit-after-frames") {
      // Starts at 1, so zero frames is refused; the positive range also fits the unsigned field.
      const auto n = parse_whole(value, 1, INT64_MAX);
      if (!n) {
        return error("--quit-after-frames takes a number of frames (1 or more), not \"" + value +
                     "\"");
      }
      o.quit_after_frames = static_cast<std::uint64_t>(*n);
    }
  }
  // The outcome is still Run here, since every other outcome has returned earlier.
  return parsed;
}

}  // namespace desktop
