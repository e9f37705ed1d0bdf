// The hand-offs over the game's installs, and their outcomes on the sheet.
#include "hosts/desktop/install_outcomes.hpp"

#include <filesystem>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "hosts/core/records.hpp"
#include "packs/recovery.hpp"

namespace desktop {

// Turns the game's installs into the hand-offs that add-ons go through, and turns each outcome
// into log lines and a sheet. make_hand_offs searches for the installs, runs recovery on each one
// found, and only then builds the object over the list. Later, show_outcome takes one outcome,
// prints its CALL line, picks the sheet call that matches its kind, and last logs the text the
// sheet holds. Both write through the caller's print function and keep no state of their own.
std::unique_ptr<HandOffs> make_hand_offs(const std::optional<std::string>& game_dir,
                                         const std::string& data_folder, const PrintRecord& print,
                                         std::function<void()> wake) {
  engine::Result<hosts::GameFolderSearch> game =
      hosts::find_game_folder(game_dir, hosts::process_environment);
  // A failed search leaves as an exception, since the return type has no room for an error.
  // Finding no install is not a failure and is handled below.
  if (!game) {
    throw std::runtime_error(game.error().message);
  }
  const hosts::GameFolderSearch& search = game.value();
  if (search.installs.empty()) {
    std::string places;
    for (const auto& place : search.looked_at) {
      // The separator goes before each place but the first, so /a and /b read "/a, /b".
      places += (places.empty() ? "" : ", ") + place.string();
    }
    print("INFO", "desktop: no game folder found (looked at " + places +
                      "); add-ons cannot be installed until the launcher has made one");
  } else {
    for (const hosts::GameInstall& install : search.installs) {
      print("INFO", "desktop: add-ons go into the game folder " + install.folder.string() +
                        (install.profile.empty() ? "" : " (profile " + install.profile + ")"));
      // An import stopped mid-way (the app killed, the computer switched off) is finished or
      // undone before anything else reads the folder.
      const packs::RecoveryReport recovered = packs::recover(install.folder);
      // Only a folder that recovery altered gets this line.
      if (recovered.changed()) {
        print("INFO", "desktop: the game folder " + install.folder.string() +
                          " was put right after an unfinished import (" +
                          std::to_string(recovered.rolled_forward) + " completed, " +
                          std::to_string(recovered.rolled_back) + " undone, " +
                          std::to_string(recovered.put_back) + " packs put back)");
      }
    }
  }
  // The object is made even over an empty list, so the caller gets one in either case. Recovery
  // must stay ahead of this line.
  return std::make_unique<HandOffs>(search.installs,
                                    std::filesystem::path(data_folder) / kGameChoiceFile,
                                    HandOffs::default_handlers(), std::move(wake));
}

// The kind decides which fields are read. The report for Imported and the refusal for Refused are
// dereferenced directly, so whoever builds the outcome must fill the one that goes with its kind.
void show_outcome(OutcomeSheet& sheet, const std::string& language, const HandOffOutcome& outcome,
                  const PrintRecord& print) {
  switch (outcome.kind) {
    case HandOffOutcome::Kind::Imported: {
      std::string folders;
      for (const packs::ImportedPack& p : outcome.report->packs) {
        // Each pack brings its own leading space, so one pack gives "import installed FOLDER
        // VERSION".
        folders += " " + p.folder + " " + p.version.to_string();
      }
      print("CALL", std::string("import ") +
                        (outcome.report->already_installed() ? "already installed" : "installed") +
                        folders +
                        (outcome.install ? " into " + outcome.install->folder.string() : ""));
      for (const std::string& note : outcome.report->notes) {
        engine::log::info(note);
      }
      sheet.show_installed(language, *outcome.report, outcome.install);
      break;
    }
    case HandOffOutcome::Kind::Refused:
      print("CALL", "import refused " + hosts::quoted(outcome.refusal->message()));
      sheet.show_refused(language, *outcome.refusal);
      break;
    case HandOffOutcome::Kind::NoGame:
      print("CALL", "open " + outcome.path + (outcome.no_handler ? " (no program took it)" : ""));
      sheet.show_no_game(language, outcome.path, outcome.no_handler);
      break;
    case HandOffOutcome::Kind::LinkFailed:
      print("CALL", "url not opened " + outcome.path);
      sheet.show_link_failed(language, outcome.path);
      break;
    case HandOffOutcome::Kind::FolderNotOpened:
      print("CALL", "folder not opened " + outcome.path);
      sheet.folder_not_opened();
      break;
    case HandOffOutcome::Kind::ChooseGame:
      print("CALL", "import " + outcome.path + ": " + std::to_string(outcome.installs.size()) +
                        " installs to choose from");
      sheet.show_choose_game(language, outcome.path, outcome.installs);
      break;
  }
  // Read back after the switch, so the log holds the sheet's own words; without a state there is
  // no title or body to log.
  if (sheet.state()) {
    print("INFO", "desktop: the sheet says " + hosts::quoted(sheet.state()->title) + " " +
                      hosts::quoted(sheet.state()->body));
  }
}

}  // namespace desktop
