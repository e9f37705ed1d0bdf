// The command-line importer's options and lines.
#include "hosts/cli/import_command.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "packs/importer.hpp"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: addon_import FILE [--game-dir DIR]\n"
    "Installs a Minecraft (Bedrock) add-on, pack, world or template into the game's data\n"
    "folder as the game's own import would: .mcaddon, .mcpack, .mcworld, .mctemplate.\n"
    "  --game-dir DIR  the game's data folder (com.mojang); default: the Bedrock launcher's,\n"
    "                  under the XDG data home or its Flatpak\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "Prints one line per pack (\"installed behavior_packs/NAME 1.2.0\", \"already installed\n"
    "...\", \"updated ...\") or \"refused: REASON\".\n"
    "Exit status: 0 installed (or already installed), 1 refused, 2 wrong usage.\n";

int usage_error(std::ostream& err, const std::string& message) {
  err << "addon_import: " << message << "\n"
      << "Try 'addon_import --help'.\n";
  return kBadUsage;
}

std::string state_word(packs::ImportedPack::State state) {
  switch (state) {
    case packs::ImportedPack::State::Installed:
      return "installed";
    case packs::ImportedPack::State::Upgraded:
      return "updated";
    case packs::ImportedPack::State::AlreadyInstalled:
      return "already installed";
  }
  // Reached only if the value is none of the enumerators above.
  return "installed";
}

}  // namespace

// Arguments are read left to right and the first decisive one returns, so --help after a bad
// option is never reached. Nothing is imported until the whole command line, the file and the game
// folder have passed their checks.
int run_import(const std::vector<std::string>& args, const hosts::Environment& environment,
               std::ostream& out, std::ostream& err) {
  std::optional<std::string> file;
  std::optional<std::string> game_dir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      out << kUsage;
      return kImported;
    }
    if (arg == "--version") {
      out << "addon_import " << ADDON_VERSION << "\n";
      return kImported;
    }
    if (arg == "--game-dir" || arg.starts_with("--game-dir=")) {
      // Covers both spellings. The optional itself is tested, not its text, so an empty folder
      // name also counts as given.
      if (game_dir) {
        return usage_error(err, "--game-dir given twice");
      }
      if (arg == "--game-dir") {
        if (i + 1 == args.size()) {
          return usage_error(err, "--game-dir needs a folder");
        }
        // Advancing i consumes the value here; otherwise the next turn of the loop would take the
        // folder for FILE. The value is taken as it stands, even when it starts with a dash.
        game_dir = args[++i];
      } else {
        // "--game-dir=/a" leaves "/a", and "--game-dir=" leaves an empty string.
        game_dir = arg.substr(std::string_view("--game-dir=").size());
      }
      continue;
    }
    // An argument with a leading dash is still accepted as FILE when something of that name
    // exists. A lone "-" also passes on to the file checks.
    if (arg.starts_with("-") && arg != "-" && !fs::exists(arg)) {
      return usage_error(err, "unknown option " + arg);
    }
    if (file) {
      return usage_error(err, "one file at a time (" + *file + ", " + arg + ")");
    }
    file = arg;
  }
  if (!file) {
    return usage_error(err, "which file? (addon_import FILE [--game-dir DIR])");
  }
  std::error_code error;
  // With the error_code overload a failed lookup gives false instead of throwing, so it ends in
  // the usage message below.
  if (!fs::is_regular_file(*file, error)) {
    return usage_error(err,
                       *file + ": " + (fs::exists(*file, error) ? "not a file" : "no such file"));
  }
  // A failed search is a usage error on err with status 2; a search that succeeds but finds no
  // folder is a refusal on out with status 1.
  engine::Result<hosts::GameFolderSearch> search = hosts::find_game_folder(game_dir, environment);
  if (!search) {
    return usage_error(err, search.error().message);
  }
  if (!search.value().found) {
    std::string places;
    for (const fs::path& place : search.value().looked_at) {
      places += (places.empty() ? "" : ", ") + place.string();
    }
    out << "refused: no Minecraft data folder was found on this computer (looked at " << places
        << "); give one with --game-dir\n";
    return kRefused;
  }
  const fs::path path(*file);
  packs::Checked<packs::ImportReport> report =
      packs::import_addon(path, path.filename().string(), *search.value().found);
  if (!report) {
    out << "refused: " << report.error().message() << "\n";
    return kRefused;
  }
  for (const packs::ImportedPack& p : report.value().packs) {
    out << state_word(p.state) << " " << p.folder;
    // A world's line ends after its folder, without a version.
    if (p.kind != packs::PackKind::World) {
      out << " " << p.version.to_string();
    }
    out << "\n";
  }
  return kImported;
}

}  // namespace cli
