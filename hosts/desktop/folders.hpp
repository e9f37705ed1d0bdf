// The folders the desktop app is given: the packaged assets (read-only) and the private data
// folder (created when missing, and kept to its owner with its shared_prefs/ folder), both
// absolute; and the XDG base folders where its data, state (the analytics record) and caches go.
#pragma once

#include <string>
#include <vector>

#include "engine/core/result.hpp"
#include "hosts/core/game_folder.hpp"

namespace desktop {

struct Folders {
  std::string assets;
  std::string data;
  std::string state;  // the analytics record; empty: the data folder
};

// An XDG base folder: `variable` when it holds an absolute path (a relative one is invalid and
// ignored, as the XDG base-directory rules say), else `under_home` in $HOME; none without HOME.
std::optional<std::string> xdg_base_folder(const hosts::Environment& environment,
                                           const char* variable, const char* under_home);

// Makes `folder` and the folders above it that are missing, and leaves `folder` readable,
// writable and searchable by its owner only, whatever the umask. The error names the folder and
// gives the system's reason.
engine::Result<void> make_private_folder(const std::string& folder);

// `assets`: the --assets folder, or empty to take the first of `assets_candidates` that exists.
// `data`: the --data folder, or empty for `default_data`; made private with its shared_prefs/.
// Errors name every folder tried, and the system's reason a folder could not be made.
engine::Result<Folders> resolve_folders(const std::string& assets,
                                        const std::vector<std::string>& assets_candidates,
                                        const std::string& data, const std::string& default_data);

}  // namespace desktop
