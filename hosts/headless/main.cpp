// The headless host's entry point: runs one flow on a simulated clock.
//   addon_headless [--scene N] [--frame-ms MS] [--screenshots DIR] [--keep DIR] [--assets DIR]
//                  [--java inproc|jvm] FLOW
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "build_settings.hpp"
#include "hosts/core/installed_files.hpp"
#include "hosts/headless/headless_host.hpp"
#include "hosts/headless/options.hpp"
#include "hosts/headless/run_folder.hpp"

int main(int argc, char** argv) {
  // Before any thread starts: a termination signal removes the run's folders.
  const headless::TerminationCleanup cleanup;
  // curl runs without signals; a peer closing a TLS connection must not kill the run.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Beside the program, installed under its prefix, or in the build tree.
  const auto candidates =
      hosts::packaged_assets_candidates(hosts::program_folder(), ADDON_PACKAGE_DIR "/assets");
  const std::string found = hosts::first_folder(candidates);
  const headless::ParsedOptions parsed =
      headless::parse_options(args, found.empty() ? candidates.back() : found);
  if (parsed.outcome == headless::ParsedOptions::Outcome::Help) {
    std::cout << headless::usage(headless::FlowRunner())
              << "The packaged assets folder here: " << (found.empty() ? "none found" : found)
              << '\n';
    return 0;
  }
  if (parsed.outcome == headless::ParsedOptions::Outcome::Version) {
    std::cout << "addon_headless " << build_settings::kVersion << '\n';
    return 0;
  }
  if (parsed.outcome == headless::ParsedOptions::Outcome::Error) {
    std::cerr << "addon_headless: " << parsed.message << "\n(see --help)\n";
    return 2;
  }
  try {
    headless::HeadlessHost host(parsed.options, std::cout);
    return host.run_file(parsed.flow);
  } catch (const std::exception& e) {
    std::cerr << "addon_headless: " << e.what() << '\n';
    return 2;
  }
}
