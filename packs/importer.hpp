// Importing an add-on file into a game data folder (com.mojang) as the game's own importer does:
// each pack by its kind into behavior_packs/, resource_packs/, skin_packs/ or world_templates/,
// under a folder named after the pack, by UUID and version against what is installed; a world
// into a new folder of minecraftWorlds/. All or nothing, and safe against being stopped at any
// point (recovery.hpp): every pack of the file is unpacked into one staging folder inside the
// game folder, made durable with one sync, and only then renamed into place under a journal.
// An import holds the game folder's lock from start to end, so imports into one folder, from
// any thread or process, run one after the other, each seeing what the one before installed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "packs/manifest.hpp"
#include "packs/recovery.hpp"
#include "packs/refusal.hpp"
#include "packs/staging.hpp"

namespace packs {
struct ImportedPack {
  enum class State { Installed, Upgraded, AlreadyInstalled };

  std::string name;
  PackKind kind = PackKind::Resource;
  Version version;
  std::string folder;  // relative to the game folder: "behavior_packs/Dragon_Mounts"
  // (a world: "minecraftWorlds/<new folder>", its version 0.0.0)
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

// The steps of a commit, in order, for tests that stop an import at each.
enum class ImportStep {
  Staged,      // a pack is unpacked in the staging folder (`pack` says which)
  Durable,     // every staged file is on the device
  Journaled,   // the journal is written and synced
  MovedAside,  // the installed version of `pack` is moved aside
  Placed,      // the new version of `pack` is in place
  Committed,   // the folders are synced: the import is done
};

struct ImportOptions {
  SyncMethod sync = SyncMethod::FileSystem;
  // Called after each step; a test may end the process there.
  std::function<void(ImportStep step, std::size_t pack)> on_step;
};

// Imports the add-on at `archive` (named `file` in the report and refusals) into `game_folder`.
// Refuses the whole file when any pack is bad or older than the version installed. Recovers the
// game folder first (recover_locked).
Checked<ImportReport> import_addon(const std::filesystem::path& archive, const std::string& file,
                                   const std::filesystem::path& game_folder,
                                   const ImportOptions& options = {});

// The version of the pack with `uuid` installed under `game_folder`, if any.
std::optional<Version> installed_version(const std::filesystem::path& game_folder, PackKind kind,
                                         const std::string& uuid);

}  // namespace packs
