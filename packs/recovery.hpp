// An import's commit journal, and putting a game folder right after an import was stopped in
// the middle (the app killed, the computer switched off).
//
// An import unpacks every pack of its file into its own staging folder,
// <game>/.addon-staging/<import>/new/<kind folder>/<name>, makes it durable, and only then
// writes and syncs its journal, which lists those packs. Then, pack by pack, the installed
// version (if any) moves aside to <import>/old/<kind folder>/<name> and the new one is renamed
// into <game>/<kind folder>/<name>. So:
// - without a journal nothing was decided: what is staged is dropped, and an aside folder
//   whose pack is missing goes back in place;
// - with a journal every new pack is complete: the whole file is rolled forward, or, should a
//   staged pack be gone, the whole file is rolled back.
// Either way every pack is whole old or whole new, and all packs of one file agree.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "packs/refusal.hpp"

namespace packs {

// A pack folder an import puts in place: <game>/<kind>/<name>.
struct PackMove {
  std::string kind;  // "behavior_packs", "minecraftWorlds", ...
  std::string name;  // one folder name
  bool operator==(const PackMove&) const = default;
};

// Where the new version of a pack waits in an import's staging folder, and where the replaced
// one goes during the commit.
std::filesystem::path new_place(const std::filesystem::path& staging, const PackMove& move);
std::filesystem::path old_place(const std::filesystem::path& staging, const PackMove& move);

// Writes the journal (a temporary file synced, renamed, and the folder synced).
Checked<void> write_journal(const std::filesystem::path& staging,
                            const std::vector<PackMove>& moves, const std::string& file);
// The journal's packs; std::nullopt when there is none or it is not whole.
std::optional<std::vector<PackMove>> read_journal(const std::filesystem::path& staging);
// Removes the journal, syncing the folder: from then on the import is over.
void remove_journal(const std::filesystem::path& staging);

struct RecoveryReport {
  std::size_t rolled_forward = 0;  // imports completed
  std::size_t rolled_back = 0;     // imports undone (with a journal) or dropped (without)
  std::size_t put_back = 0;        // packs moved aside that went back in place

  bool changed() const { return rolled_forward + rolled_back + put_back > 0; }
};

// Puts `game_folder` right after stopped imports and removes everything they left (staging
// folders, nested archives, the unused folders of earlier versions of this app). The hosts call
// it when they start; when another import holds the folder's lock it does nothing, as that
// import recovers the folder itself before it starts.
RecoveryReport recover(const std::filesystem::path& game_folder);
// The same, for a caller that holds the game folder's lock.
RecoveryReport recover_locked(const std::filesystem::path& game_folder);

}  // namespace packs
