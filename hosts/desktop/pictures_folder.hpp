// Where the desktop host keeps the gallery: the user's pictures folder as the XDG user
// directories name it, or ~/Pictures when they name none.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/result.hpp"

namespace desktop {

// Reads an environment variable; nullopt when it is unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// In order: $XDG_PICTURES_DIR when it is an absolute path; the XDG_PICTURES_DIR entry of
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), "$HOME/..." or absolute; then
// $HOME/Pictures. Fails only when none of these can be formed (no HOME).
engine::Result<std::string> pictures_folder(const EnvLookup& env);
// The same over this process's environment.
engine::Result<std::string> pictures_folder();

}  // namespace desktop
