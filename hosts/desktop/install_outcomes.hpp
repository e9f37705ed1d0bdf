// What the app's window and the window that opens one file share about installing add-ons: the
// hand-offs over the game's installs found here, and how each outcome is logged and shown.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hosts/desktop/hand_offs.hpp"
#include "hosts/sdl/outcome_sheet.hpp"

namespace desktop {

// A record line: its kind ("INFO", "CALL") and its text.
using PrintRecord = std::function<void(const std::string& kind, const std::string& text)>;

// Finds the game's installs (the --game-dir folder, or every known place), logs where add-ons
// go, and makes the hand-offs over them, the person's choice among several remembered in
// `data_folder`. Throws std::runtime_error naming the option for a --game-dir that is no folder.
std::unique_ptr<HandOffs> make_hand_offs(const std::optional<std::string>& game_dir,
                                         const std::string& data_folder, const PrintRecord& print,
                                         std::function<void()> wake);

// Logs the outcome as a CALL line and shows it on the sheet, in `language`.
void show_outcome(OutcomeSheet& sheet, const std::string& language, const HandOffOutcome& outcome,
                  const PrintRecord& print);

}  // namespace desktop
