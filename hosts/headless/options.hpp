// The headless host's command line, parsed without starting anything, so every error message
// is tested. A bad option is exit code 2 with a message naming the option and its value.
#pragma once

#include <string>
#include <vector>

#include "hosts/headless/headless_host.hpp"

namespace headless {

struct ParsedOptions {
  enum class Outcome { Run, Help, Version, Error };
  Outcome outcome = Outcome::Run;
  HeadlessHost::Options options;
  std::string flow;
  std::string message;  // for Error: what was wrong
};

// `args` are the arguments after the program name; `assets` is the default --assets.
ParsedOptions parse_options(const std::vector<std::string>& args, std::string assets);

// The --help text: the options, then every flow command by group.
std::string usage(const FlowRunner& runner);

}  // namespace headless
