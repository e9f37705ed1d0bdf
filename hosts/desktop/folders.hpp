// The two folders the desktop app is given: the packaged assets (read-only) and the private
// data folder (created when missing). Both absolute.
#pragma once

#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace desktop {

struct Folders {
  std::string assets;
  std::string data;
};

// `assets`: the --assets folder, or empty to take the first of `assets_candidates` that exists.
// `data`: the --data folder, or empty for `default_data`. Errors name every folder tried.
engine::Result<Folders> resolve_folders(const std::string& assets,
                                        const std::vector<std::string>& assets_candidates,
                                        const std::string& data, const std::string& default_data);

}  // namespace desktop
