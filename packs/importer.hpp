// Importing an add-on file into a game data folder (com.mojang) as the game's own importer does:
// each pack by its kind into behavior_packs/, resource_packs/ or skin_packs/, under a folder
// named after the pack; all or nothing; by UUID and version against what is installed.
//
// Every pack is unpacked, streaming, into a temporary folder beside its target; only when all
// are complete are they renamed into place (an older version of a pack moving aside first and
// going once all are in). Any failure, a full disk included, removes what was unpacked and
// leaves the game folder as it was. Runs on any thread; it touches only the files it is given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "packs/manifest.hpp"
#include "packs/refusal.hpp"

namespace packs {

struct ImportedPack {
  enum class State { Installed, Upgraded, AlreadyInstalled };

  std::string name;
  PackKind kind = PackKind::Resource;
  Version version;
  std::string folder;  // relative to the game folder: "behavior_packs/Dragon_Mounts"
  State state = State::Installed;
  std::optional<Version> previous;  // the version replaced
};

struct ImportReport {
  std::string file;
  std::vector<ImportedPack> packs;
  std::vector<std::string> notes;  // for the log: what was taken although not as asked

  // Every pack was installed already at this version: nothing was written.
  bool already_installed() const;
  // "a behaviour pack and a resource pack", in English.
  std::string kinds_in_words() const;
};

// A folder name made of the pack's name: letters, digits, '-' and '_' (spaces become '_'),
// at most 64 characters; a name with none of those gives "pack".
std::string folder_name_for(const std::string& pack_name);

// Imports the add-on at `archive` (named `file` in the report and refusals) into `game_folder`.
// Refuses the whole file when any pack is bad, of a kind the game folder has no place for, or
// older than the version installed.
Checked<ImportReport> import_addon(const std::filesystem::path& archive, const std::string& file,
                                   const std::filesystem::path& game_folder);

// The version of the pack with `uuid` installed under `game_folder`, if any.
std::optional<Version> installed_version(const std::filesystem::path& game_folder, PackKind kind,
                                         const std::string& uuid);

}  // namespace packs
