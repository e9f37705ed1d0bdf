// Command-line parsing for the headless host.
#include "hosts/headless/options.hpp"

#include <climits>

#include "hosts/core/numbers.hpp"

namespace headless {
namespace {

// Turns the command line into a ParsedOptions, printing nothing and touching no files.
// parse_options walks the arguments once from left to right, and the first help, version or bad
// argument ends the walk, so later ones are not looked at. Errors leave through a helper that
// returns a fresh result, dropping the options gathered so far. The text here is the first half of
// the help, with the runner's command list after it.
constexpr const char* kOptions =
    "usage: addon_headless [--scene N] [--frame-ms MS] [--screenshots DIR] [--keep DIR] "
    "[--assets DIR] [--java inproc|jvm] FLOW\n"
    "  --scene N          build index to load first (default 0)\n"
    "  --frame-ms MS      simulated frame step, 1 to 100 (default 16.667)\n"
    "  --screenshots DIR  where `screenshot` writes its PNG files\n"
    "  --keep DIR         keep the run's folders under DIR\n"
    "  --assets DIR       the packaged assets folder to copy (default: assets/ beside the\n"
    "                     program, else share/<package id>/assets of its prefix, else the\n"
    "                     build's)\n"
    "  --java inproc|jvm  the app's Java calls in the in-process Java host (default), or over\n"
    "                     JNI in an embedded Java virtual machine run with -Xcheck:jni\n";

ParsedOptions error(std::string message) {
  ParsedOptions parsed;
  parsed.outcome = ParsedOptions::Outcome::Error;
  parsed.message = std::move(message);
  return parsed;
}

}  // namespace

std::string usage(const FlowRunner& runner) {
  return std::string(kOptions) + "\n" + runner.help();
}

ParsedOptions parse_options(const std::vector<std::string>& args, std::string assets) {
  ParsedOptions parsed;
  HeadlessHost::Options& o = parsed.options;
  // The default goes in first so that a later --assets overwrites it.
  o.assets_source = std::move(assets);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.outcome = ParsedOptions::Outcome::Help;
      return parsed;
    }
    if (arg == "--version") {
      parsed.outcome = ParsedOptions::Outcome::Version;
      return parsed;
    }
    const bool takes_value = arg == "--scene" || arg == "--frame-ms" || arg == "--screenshots" ||
                             arg == "--keep" || arg == "--assets" || arg == "--java";
    // This one test keeps every args[++i] below in range. The value is taken as it stands, so
    // `--keep --help` names a folder called --help.
    if (takes_value && i + 1 >= args.size()) {
      return error(arg + " needs a value");
    }
    if (arg == "--scene") {
      // The upper bound is INT_MAX, so the cast to int below loses nothing.
      auto n = hosts::read_whole(args[++i], 0, INT_MAX);
      if (!n) {
        return error("--scene: " + n.error().message);
      }
      o.scene = static_cast<int>(n.value());
    } else if (arg == "--frame-ms") {
      // The lower bound keeps the step above zero, which run_for's loop needs to reach its target.
      auto ms = hosts::read_number(args[++i], 1, 100);
      if (!ms) {
        return error("--frame-ms: " + ms.error().message);
      }
      o.frame_ms = ms.value();
    } else if (arg == "--screenshots") {
      o.screenshots_dir = args[++i];
    } else if (arg == "--keep") {
      o.keep_dir = args[++i];
    } else if (arg == "--assets") {
      o.assets_source = args[++i];
    } else if (arg == "--java") {
      const std::string& mode = args[++i];
      if (mode == "inproc") {
        o.java = HeadlessHost::Options::Java::InProcess;
      } else if (mode == "jvm") {
        o.java = HeadlessHost::Options::Java::Jvm;
      } else {
        return error("--java takes inproc or jvm, not " + mode);
      }
    } else if (!arg.empty() && arg[0] == '-') {
      // Known options were matched above, so whatever else starts with a dash ends here, a lone -
      // included.
      return error("unknown option " + arg);
    } else if (parsed.flow.empty()) {
      parsed.flow = arg;
    } else {
      return error("only one flow per run (" + parsed.flow + " and " + arg + ")");
    }
  }
  // Checked after the loop because options may also follow the flow's name.
  if (parsed.outcome == ParsedOptions::Outcome::Run && parsed.flow.empty()) {
    return error("no flow given");
  }
  return parsed;
}

}  // namespace headless
