// The command-line importer, `addon_import FILE [--game-dir DIR]`: the pack library's import
// into the game folder the desktop app would find, one line per pack on the output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "hosts/core/game_folder.hpp"

namespace cli {

// Exit statuses.
inline constexpr int kImported = 0;  // installed, updated or already installed
inline constexpr int kRefused = 1;   // the file was refused, or there is no game folder
inline constexpr int kBadUsage = 2;  // the command line is wrong, or FILE is not a file

// Runs the command with `args` (without the program's name): the pack lines or "refused: ..."
// on `out`, usage errors on `err`.
int run_import(const std::vector<std::string>& args, const hosts::Environment& environment,
               std::ostream& out, std::ostream& err);

}  // namespace cli
