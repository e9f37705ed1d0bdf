// The words of the desktop's outcome sheets (installed, already installed, refused, no game
// found, link failed) in the catalogue's five languages, chosen by the language rule's order.
#pragma once

#include <string>
#include <vector>

#include "hosts/core/game_folder.hpp"
#include "packs/importer.hpp"
#include "packs/refusal.hpp"

namespace desktop {

// One of the five languages: "ru", "es", "pt", "ar", else English.
struct OutcomeTexts {
  std::string installed_title;
  std::string updated_title;
  std::string already_title;
  std::string refused_title;
  std::string no_game_title;
  std::string link_title;
  std::string close;
  std::string copy_link;
  std::string copy_path;
  std::string open_folder;
  std::string copied;
  std::string copy_failed;      // followed by the clipboard's reason
  std::string link_failed;      // above the link
  std::string no_handler;       // no program took the file
  std::string saved_here;       // above the saved file's path
  std::string no_game;          // why the file was not installed
  std::string no_file_manager;  // the folder could not be opened: copy its path instead
};

const OutcomeTexts& outcome_texts(const std::string& language);

// The words about the game's installs: which one got a pack, choosing one, starting one.
struct GameTexts {
  std::string choose_title;
  std::string choose_body;     // "{file}": the add-on's file name
  std::string start_launcher;  // no game folder yet: what the person does about it
  std::string where;           // "{install}": which install got the pack
  std::string native;          // the launcher installed on the system
  std::string flatpak;         // the launcher's Flatpak
  std::string given;           // the folder given with --game-dir
  std::string profile;         // ", profile “{name}”", after one of the three above
};
const GameTexts& game_texts(const std::string& language);
// "Flatpak launcher, profile “Modded”".
std::string install_name(const std::string& language, const hosts::GameInstall& install);

// Names, versions, file names and a refusal's detail stand in the sentences isolated, between
// U+2068 and U+2069.
// "Dragon Mounts is in Minecraft: a behaviour pack and a resource pack. In a world's settings,
// turn both on." (or the update's, or a skin pack's wording).
std::string installed_text(const std::string& language, const packs::ImportReport& report);
// "Dragon Mounts 1.0.0 is already in Minecraft. Nothing was changed."
std::string already_text(const std::string& language, const packs::ImportReport& report);
// "dragon_mounts.mcaddon could not be installed: <the reason> (<the detail>)".
std::string refused_text(const std::string& language, const packs::Refusal& refusal);

}  // namespace desktop
