// The game's data folder of a headless run, the importer a computer uses in place of the game:
// after `game present`, every hand-off to the content opener is imported into a fresh
// com.mojang of the run, and the game commands look at what it holds and how the last import
// ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "packs/refusal.hpp"

namespace headless {

class HeadlessHost;

struct GameFolder {
  std::filesystem::path folder;  // empty: `game absent`
  // What each imported pack holds (path inside the pack -> size), by UUID, to check that an
  // installed pack is complete.
  std::map<std::string, std::map<std::string, std::uint64_t>> expected;
  std::optional<packs::Refusal> last_refusal;
  bool last_changed_folder = false;
  bool imported = false;

  // Imports the file the content opener was handed when the run has a game folder, and prints
  // how it ended as a CALL line.
  void hand_off(HeadlessHost& host, const std::string& path);
};

}  // namespace headless
