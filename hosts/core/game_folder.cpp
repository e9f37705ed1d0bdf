// The game data folder's known places on Linux.
#include "hosts/core/game_folder.hpp"

#include <cstdlib>
#include <system_error>

namespace hosts {

namespace fs = std::filesystem;

std::optional<std::string> process_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

std::vector<fs::path> known_game_folders(const Environment& environment) {
  std::vector<fs::path> places;
  const std::optional<std::string> home = environment("HOME");
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  std::optional<std::string> data_home = environment("XDG_DATA_HOME");
  if (data_home && !fs::path(*data_home).is_absolute()) {
    data_home.reset();
  }
  if (!data_home && home) {
    data_home = (fs::path(*home) / ".local" / "share").string();
  }
  if (data_home) {
    places.push_back(fs::path(*data_home) / "mcpelauncher" / "games" / "com.mojang");
  }
  if (home) {
    places.push_back(fs::path(*home) / ".var" / "app" / "io.mrarm.mcpelauncher" / "data" /
                     "mcpelauncher" / "games" / "com.mojang");
  }
  return places;
}

engine::Result<GameFolderSearch> find_game_folder(const std::optional<std::string>& given,
                                                  const Environment& environment) {
  GameFolderSearch search;
  std::error_code error;
  if (given) {
    const fs::path folder = fs::absolute(*given, error);
    if (error || !fs::is_directory(folder, error)) {
      return engine::make_error("--game-dir " + *given + ": not a folder");
    }
    search.looked_at.push_back(folder);
    search.found = folder;
    return search;
  }
  for (const fs::path& place : known_game_folders(environment)) {
    search.looked_at.push_back(place);
    if (fs::is_directory(place, error)) {
      search.found = place;
      break;
    }
  }
  return search;
}

}  // namespace hosts
