// The headless host's entry point: runs one flow on a simulated clock.
//   addon_headless [--scene N] [--frame-ms MS] [--screenshots DIR] [--keep DIR] [--assets DIR] FLOW
#include <charconv>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#include "hosts/headless/headless_host.hpp"

namespace {

constexpr const char* kUsage =
    "usage: addon_headless [--scene N] [--frame-ms MS] [--screenshots DIR] [--keep DIR] "
    "[--assets DIR] FLOW\n"
    "  --scene N          build index to load first (default 0)\n"
    "  --frame-ms MS      simulated frame step, 1 to 100 (default 16.667)\n"
    "  --screenshots DIR  where `screenshot` writes its PNG files\n"
    "  --keep DIR         keep the run's folders under DIR\n"
    "  --assets DIR       the packaged assets folder to copy (default: the build's)\n";

int usage_error(const std::string& message) {
  std::cerr << "addon_headless: " << message << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // curl runs without signals; a peer closing a TLS connection must not kill the run.
  std::signal(SIGPIPE, SIG_IGN);
  headless::HeadlessHost::Options options;
  options.assets_source = ADDON_PACKAGE_DIR "/assets";
  std::string flow;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        return nullptr;
      }
      (void)name;
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--scene") {
      const char* v = value("--scene");
      if (!v)
        return usage_error("--scene needs a build index");
      const auto [end, ec] = std::from_chars(v, v + std::strlen(v), options.scene);
      if (ec != std::errc() || *end != '\0')
        return usage_error(std::string("bad --scene ") + v);
    } else if (arg == "--frame-ms") {
      const char* v = value("--frame-ms");
      if (!v)
        return usage_error("--frame-ms needs a number");
      char* end = nullptr;
      options.frame_ms = std::strtod(v, &end);
      if (*end != '\0' || options.frame_ms < 1 || options.frame_ms > 100) {
        return usage_error(std::string("--frame-ms must be from 1 to 100, not ") + v);
      }
    } else if (arg == "--screenshots") {
      const char* v = value("--screenshots");
      if (!v)
        return usage_error("--screenshots needs a folder");
      options.screenshots_dir = v;
    } else if (arg == "--keep") {
      const char* v = value("--keep");
      if (!v)
        return usage_error("--keep needs a folder");
      options.keep_dir = v;
    } else if (arg == "--assets") {
      const char* v = value("--assets");
      if (!v)
        return usage_error("--assets needs a folder");
      options.assets_source = v;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage_error("unknown option " + arg);
    } else if (flow.empty()) {
      flow = arg;
    } else {
      return usage_error("only one flow per run (" + flow + " and " + arg + ")");
    }
  }
  if (flow.empty()) {
    return usage_error("no flow given");
  }
  try {
    headless::HeadlessHost host(options, std::cout);
    return host.run_file(flow);
  } catch (const std::exception& e) {
    std::cerr << "addon_headless: " << e.what() << '\n';
    return 2;
  }
}
