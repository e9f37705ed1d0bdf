// Where the game keeps its data on this computer: the com.mojang folder a Bedrock launcher for
// Linux makes, found as the launcher lays it out (under the XDG data home, or in its Flatpak's
// data folder), or the folder given with --game-dir. The Windows places are in the README.
// The desktop app and the command-line importer search alike.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace hosts {

// Reads an environment variable; std::nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_environment(const char* name);

// The places looked at, in order, when no folder is given.
std::vector<std::filesystem::path> known_game_folders(const Environment& environment);

struct GameFolderSearch {
  std::optional<std::filesystem::path> found;
  std::vector<std::filesystem::path> looked_at;
};

// `given` (from --game-dir) must be a folder; otherwise the first known place that is one.
engine::Result<GameFolderSearch> find_game_folder(const std::optional<std::string>& given,
                                                  const Environment& environment);

}  // namespace hosts
