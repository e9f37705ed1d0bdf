// The desktop app's entry point: options, folders, then the window until it is closed.
//   addon_desktop [--scene N] [--platform NAME] [--language CODE] [--assets DIR] [--data DIR]
//                 [--size WxH] [--consent-zone gdpr|none] [--quit-after-frames N]
//                 [--game-dir DIR] [FILE]
// With FILE, the window that installs it opens instead of the app.
#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "build_settings.hpp"
#include "hosts/core/installed_files.hpp"
#include "hosts/desktop/desktop_host.hpp"
#include "hosts/desktop/file_install_window.hpp"
#include "hosts/desktop/folders.hpp"
#include "hosts/desktop/locale.hpp"
#include "hosts/desktop/log_file.hpp"
#include "hosts/desktop/options.hpp"

namespace {

std::string sdl_string(char* owned) {
  const std::unique_ptr<char, decltype(&SDL_free)> hold(owned, &SDL_free);
  return owned ? std::string(owned) : std::string();
}

// $XDG_<KIND>_HOME/<package id>, or empty where there is neither that nor HOME.
std::string app_folder(const char* variable, const char* under_home) {
  const auto base = desktop::xdg_base_folder(hosts::process_environment, variable, under_home);
  return base ? *base + "/" + build_settings::kPackageId : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const desktop::ParsedOptions parsed = desktop::parse_options(args);
  std::string base = sdl_string(SDL_GetBasePath());
  if (base.empty()) {
    base = hosts::program_folder();
  }
  // Beside the program, installed under its prefix, or in the build tree.
  const auto assets_candidates = hosts::packaged_assets_candidates(
      base, base.empty() ? std::string()
                         : (std::filesystem::path(base) / ADDON_PACKAGE_DIR_FROM_PROGRAM / "assets")
                               .lexically_normal()
                               .string());
  if (parsed.outcome == desktop::ParsedOptions::Outcome::Help) {
    const std::string here = hosts::first_folder(assets_candidates);
    std::cout << desktop::usage()
              << "The packaged assets folder here: " << (here.empty() ? "none found" : here)
              << '\n';
    return 0;
  }
  if (parsed.outcome == desktop::ParsedOptions::Outcome::Version) {
    std::cout << "addon_desktop " << build_settings::kVersion << '\n';
    return 0;
  }
  if (parsed.outcome == desktop::ParsedOptions::Outcome::Error) {
    std::cerr << "addon_desktop: " << parsed.message << '\n';
    return 2;
  }
  const desktop::Options& options = parsed.options;

  // The XDG places: the private data under the data home, the analytics record under the
  // state home (there are no caches to keep yet).
  const std::string preferences =
      options.data.empty() ? app_folder("XDG_DATA_HOME", ".local/share") : "";
  auto folders =
      desktop::resolve_folders(options.assets, assets_candidates, options.data, preferences);
  if (!folders) {
    std::cerr << "addon_desktop: " << folders.error().message << '\n';
    return 2;
  }
  // The log goes to the terminal and, where there is a state folder, into its log file.
  std::unique_ptr<std::ofstream> log_file;
  if (const std::string state = app_folder("XDG_STATE_HOME", ".local/state"); !state.empty()) {
    if (auto made = desktop::make_private_folder(state); made) {
      folders.value().state = state;
      if (auto opened = desktop::open_log_file(state)) {
        log_file = std::move(opened.value());
      } else {
        std::cerr << "addon_desktop: " << opened.error().message << '\n';
      }
    } else {
      std::cerr << "addon_desktop: the analytics record stays in the private data folder and "
                   "there is no log file: "
                << made.error().message << '\n';
    }
  }
  desktop::TeeBuffer tee(std::cout.rdbuf(), log_file ? log_file->rdbuf() : nullptr);
  std::ostream out(&tee);

  try {
    if (!options.file.empty()) {
      desktop::FileInstallWindow window(
          options, folders.value(),
          options.language ? *options.language : desktop::desktop_language(), out);
      return window.run();
    }
    desktop::DesktopHost host(options, folders.value(),
                              options.language ? *options.language : desktop::desktop_language(),
                              out);
    return host.run();
  } catch (const desktop::UnknownScene& e) {
    std::cerr << "addon_desktop: " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "addon_desktop: " << e.what() << '\n';
    return 1;
  }
}
