// The desktop host's command line, parsed into options without touching SDL, so every error
// message is tested. A bad option is exit code 2 with a message naming the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/consent.hpp"
#include "platform/device.hpp"

namespace desktop {

struct Options {
  int scene = 0;
  platform::RuntimePlatform platform = platform::RuntimePlatform::Android;
  std::optional<std::string> language;  // unset: the desktop's locale
  std::string assets;                   // empty: next to the binary, else the build's package
  std::string data;                     // empty: the user's preference folder for the app
  int width = 540;                      // the window, in phone proportions by default
  int height = 960;
  std::optional<std::uint64_t> quit_after_frames;  // for smoke tests: close after N frames
  // What the consent manager says of the person's region: GDPR asks with the consent form,
  // None needs no form.
  platform::ConsentZone consent_zone = platform::ConsentZone::GDPR;
  // The game's data folder (com.mojang) add-ons are imported into; unset: the known places.
  std::optional<std::string> game_dir;
  // A pack file to install (the desktop opens one with the app): only the window that says how
  // it went opens, not the app.
  std::string file;
};

struct ParsedOptions {
  enum class Outcome { Run, Help, Version, Error };
  Outcome outcome = Outcome::Run;
  Options options;
  std::string message;  // for Error: what was wrong, naming the option
};

// `args` are the arguments after the program name.
ParsedOptions parse_options(const std::vector<std::string>& args);
// The --help text: every option with its default.
const char* usage();

// The flow language's platform names: android, windows-editor, linux, ios, windows.
std::optional<platform::RuntimePlatform> parse_platform(const std::string& name);

}  // namespace desktop
