// Where the game keeps its data on this computer: the com.mojang folder a Bedrock launcher for
// Linux makes, found as the launcher lays it out (under the XDG data home, or in its Flatpak's
// data folder, and in the data folder of every launcher profile that has one of its own), or the
// folder given with --game-dir. The Windows places are in the README. The desktop app and the
// command-line importer search alike.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"

namespace hosts {

// Reads an environment variable; std::nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_environment(const char* name);

// One place the game's data may be: which launcher made it and for which of its profiles.
struct GameInstall {
  enum class Kind { Given, Native, Flatpak };
  Kind kind = Kind::Native;
  std::string profile;  // the launcher profile with a data folder of its own; empty: the default
  std::filesystem::path folder;  // the com.mojang folder
  friend bool operator==(const GameInstall&, const GameInstall&) = default;
};

// A launcher profile that keeps its game data in a folder of its own.
struct LauncherProfile {
  std::string name;
  std::filesystem::path data_folder;  // the launcher's data folder; the game's is games/com.mojang
  friend bool operator==(const LauncherProfile&, const LauncherProfile&) = default;
};

// The profiles with a custom data folder in the launcher's profiles.ini (an INI file as Qt
// writes it: a group per profile, dataDirCustom=true and dataDir=/path). A profile without
// dataDirCustom, or whose dataDir is empty or relative, keeps the default folder and is not
// listed. Unreadable lines are skipped, as the launcher skips them.
std::vector<LauncherProfile> read_launcher_profiles(std::string_view ini);

// The places looked at, in order, when no folder is given: the launcher's default, then its
// profiles', then the Flatpak's default and its profiles'. Places that are not there yet are
// listed too.
std::vector<GameInstall> known_game_installs(const Environment& environment);
std::vector<std::filesystem::path> known_game_folders(const Environment& environment);

struct GameFolderSearch {
  std::optional<std::filesystem::path> found;  // the first of `installs`
  std::vector<GameInstall> installs;           // every place that is a folder, each once
  std::vector<std::filesystem::path> looked_at;
};

// `given` (from --game-dir) must be a folder, and is then the only install; otherwise every
// known place that is one.
engine::Result<GameFolderSearch> find_game_folder(const std::optional<std::string>& given,
                                                  const Environment& environment);

}  // namespace hosts
