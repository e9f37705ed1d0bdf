// The desktop's hand-offs: an add-on goes into the game folder off the frame thread, or with no
// game to the desktop's handler, whose exit status is watched; links the same; a store link is
// opened as its web page; the game folder is found where a Bedrock launcher for Linux keeps it.
#include "hosts/desktop/hand_offs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "hosts/core/game_folder.hpp"
#include "tests/packs/pack_fixtures.hpp"
#include "tests/support/waker.hpp"

namespace {

namespace fs = std::filesystem;
using desktop::HandOffOutcome;
using desktop::HandOffs;

using testing_support::Waker;

// As the desktop loop does: polls after the call that handed off, and otherwise only once
// woken, so an outcome that arrives without a wake-up is never seen.
std::vector<HandOffOutcome> outcomes_of(HandOffs& hand_offs, Waker& waker) {
  std::vector<HandOffOutcome> out;
  const auto take = [&] { hand_offs.poll([&out](const HandOffOutcome& o) { out.push_back(o); }); };
  // The count is read before polling, so a wake-up that comes between the poll and the wait is not
  // lost. For example, seen is 0 and the poll finds nothing; an outcome then arrives and the count
  // becomes 1; wait_beyond(0) returns and the next poll takes the outcome. The comma expression
  // polls before each test of out.
  for (int seen = waker.calls(); (take(), out.empty());) {
    if (!waker.wait_beyond(seen)) {
      // ADD_FAILURE marks the test failed without leaving it, so the break is needed to end the
      // loop; the caller then gets an empty list.
      ADD_FAILURE() << "no wake-up in 10 s and no outcome";
      break;
    }
    seen = waker.calls();
  }
  return out;
}

TEST(HandOffs, an_addon_is_imported_into_the_game_folder_off_the_frame_thread) {
  tests::packs::TempFolder temp;
  const fs::path game = temp.path() / "com.mojang";
  fs::create_directories(game);
  const fs::path copy = temp.path() / "dragon_mounts.mcaddon";
  fs::copy_file(fs::path(ADDON_PACKAGE_DIR) / "assets" / "dragon_mounts.mcaddon", copy);
  Waker waker;
  // The only handler is "false", which exits with a failure, so a successful import must be the
  // work of HandOffs itself.
  HandOffs hand_offs(game, {{"false"}}, waker.callback());
  // An ok result means only that the file was accepted; what became of it arrives later through
  // poll.
  ASSERT_TRUE(hand_offs.open_file(copy.string()).ok());
  const auto outcomes = outcomes_of(hand_offs, waker);
  // The size and kind are asserted first because the lines below index the list and dereference
  // report.
  ASSERT_EQ(outcomes.size(), 1u);
  ASSERT_EQ(outcomes[0].kind, HandOffOutcome::Kind::Imported);
  ASSERT_EQ(outcomes[0].report->packs.size(), 2u);
  EXPECT_TRUE(fs::exists(game / "behavior_packs" / "Dragon_Mounts" / "manifest.json"));
  EXPECT_TRUE(fs::exists(game / "resource_packs" / "Dragon_Mounts" / "manifest.json"));
  EXPECT_FALSE(hand_offs.busy());

  // A bad file is refused with its reason.
  const fs::path bad = temp.path() / "bad.mcaddon";
  std::ofstream(bad) << "not a zip";
  // Even a file that is no archive is accepted here, and its refusal comes as an outcome like any
  // other.
  ASSERT_TRUE(hand_offs.open_file(bad.string()).ok());
  const auto refused = outcomes_of(hand_offs, waker);
  ASSERT_EQ(refused[0].kind, HandOffOutcome::Kind::Refused);
  EXPECT_EQ(refused[0].refusal->reason, packs::Reason::NotAnArchive);
}

TEST(HandOffs, with_no_game_no_program_is_started_and_the_person_is_told_where_the_file_is) {
  // The desktop's handler for a pack is this app: handing the file on would open it again.
  tests::packs::TempFolder temp;
  // The handler given below is "touch" with this path, so the file would appear if the handler
  // were ever started.
  const fs::path marker = temp.path() / "started";
  Waker waker;
  HandOffs hand_offs(std::nullopt, {{"touch", marker.string()}}, waker.callback());
  ASSERT_TRUE(hand_offs.open_file("/data/x.mcaddon").ok());
  const auto outcomes = outcomes_of(hand_offs, waker);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].kind, HandOffOutcome::Kind::NoGame);
  EXPECT_EQ(outcomes[0].path, "/data/x.mcaddon");
  EXPECT_FALSE(outcomes[0].no_handler);
  // Nothing may still be running at this point, or a handler could create the marker after the
  // check below.
  EXPECT_FALSE(hand_offs.busy());
  EXPECT_FALSE(fs::exists(marker));
}

TEST(HandOffs, with_several_installs_the_person_chooses_once_and_the_choice_is_remembered) {
  tests::packs::TempFolder temp;
  using hosts::GameInstall;
  // Both folders are created below, so neither install can be ruled out as absent and HandOffs has
  // to ask.
  const std::vector<hosts::GameInstall> installs = {
      {hosts::GameInstall::Kind::Native, "", temp.path() / "native/com.mojang"},
      {hosts::GameInstall::Kind::Flatpak, "Modded", temp.path() / "modded/com.mojang"}};
  for (const auto& install : installs) {
    fs::create_directories(install.folder);
  }
  // The "data" folder does not exist yet, so saving the choice has to create it as well.
  const fs::path choice = temp.path() / "data" / desktop::kGameChoiceFile;
  const fs::path copy = temp.path() / "dragon_mounts.mcaddon";
  fs::copy_file(fs::path(ADDON_PACKAGE_DIR) / "assets" / "dragon_mounts.mcaddon", copy);

  Waker waker;
  {
    HandOffs hand_offs(installs, choice, {{"false"}}, waker.callback());
    ASSERT_TRUE(hand_offs.open_file(copy.string()).ok());
    const auto asked = outcomes_of(hand_offs, waker);
    // Asking comes before any import: the file stays pending with the person, and the game folders
    // are left untouched until choose is called.
    ASSERT_EQ(asked[0].kind, HandOffOutcome::Kind::ChooseGame);
    EXPECT_EQ(asked[0].installs, installs);
    EXPECT_FALSE(fs::exists(installs[0].folder / "behavior_packs"));

    // This copy matches a known install in kind and name but not in folder, and that one
    // difference is enough for choose to refuse it.
    hosts::GameInstall elsewhere = installs[1];
    elsewhere.folder = temp.path() / "nowhere";
    EXPECT_FALSE(hand_offs.choose(copy.string(), elsewhere).ok()) << "only an install found here";
    ASSERT_TRUE(hand_offs.choose(copy.string(), installs[1]).ok());
    const auto imported = outcomes_of(hand_offs, waker);
    ASSERT_EQ(imported[0].kind, HandOffOutcome::Kind::Imported);
    EXPECT_EQ(imported[0].install, installs[1]);
    EXPECT_TRUE(fs::exists(installs[1].folder / "behavior_packs" / "Dragon_Mounts"));
    EXPECT_FALSE(fs::exists(installs[0].folder / "behavior_packs"));
    // The saved choice is readable and writable by its owner alone, mode 0600.
    EXPECT_EQ(fs::status(choice).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
  // A later run goes straight to the remembered install, without asking.
  HandOffs later(installs, choice, {{"false"}}, waker.callback());
  // A new HandOffs knows the choice before any file is opened, since it comes from the choice file
  // and is matched against the installs passed in.
  EXPECT_EQ(later.remembered_choice(), installs[1]);
  ASSERT_TRUE(later.open_file(copy.string()).ok());
  const auto again = outcomes_of(later, waker);
  ASSERT_EQ(again[0].kind, HandOffOutcome::Kind::Imported);
  EXPECT_EQ(again[0].install, installs[1]);
  // Importing the same packs a second time still ends as Imported; the report is what tells that
  // they were there already.
  EXPECT_TRUE(again[0].report->already_installed());
  // An install that went away is asked about again.
  HandOffs fewer({installs[0], {hosts::GameInstall::Kind::Given, "", temp.path() / "other"}},
                 choice, {{"false"}}, waker.callback());
  // The choice file still names the second install, but that install is not in this list, so there
  // is no remembered choice.
  EXPECT_FALSE(fewer.remembered_choice());
}

TEST(HandOffs, a_link_no_program_opens_is_reported_as_its_web_page) {
  Waker waker;
  // "false" starts without trouble and then fails, so the failure can be learned only from its
  // exit status.
  HandOffs failing(std::nullopt, {{"false"}}, waker.callback());
  failing.open_url("market://details?id=org.example.app");
  const auto outcomes = outcomes_of(failing, waker);
  ASSERT_EQ(outcomes[0].kind, HandOffOutcome::Kind::LinkFailed);
  // The app id is carried over from the market link into the web address, which is what the person
  // is given.
  EXPECT_EQ(outcomes[0].path, "https://play.google.com/store/apps/details?id=org.example.app");

  Waker quiet;
  HandOffs working(std::nullopt, {{"true"}}, quiet.callback());
  working.open_url("https://example.org/privacy");
  // A handler that succeeds yields no outcome, yet its end must still wake the loop so that the
  // next poll can collect it and busy() turns false.
  EXPECT_TRUE(quiet.wait_beyond(0)) << "the handler's end wakes the loop";
  working.poll([](const HandOffOutcome& o) { ADD_FAILURE() << o.path; });
  EXPECT_FALSE(working.busy());
  // A link that is already a web page comes back unchanged.
  EXPECT_EQ(desktop::web_page_for("https://example.org/x"), "https://example.org/x");
}

TEST(HandOffs, a_folder_no_program_opens_is_reported_not_dropped) {
  Waker waker;
  // xdg-open starts, finds no file manager for folders and exits with a failure.
  HandOffs failing(std::nullopt, {{"false"}}, waker.callback());
  // The handler could be started, so the call succeeds; its failing exit is reported afterwards as
  // an outcome.
  ASSERT_TRUE(failing.open_folder("/data/addons").ok());
  const auto outcomes = outcomes_of(failing, waker);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].kind, HandOffOutcome::Kind::FolderNotOpened);
  EXPECT_EQ(outcomes[0].path, "/data/addons");

  Waker quiet;
  HandOffs working(std::nullopt, {{"true"}}, quiet.callback());
  ASSERT_TRUE(working.open_folder("/data/addons").ok());
  EXPECT_TRUE(quiet.wait_beyond(0));
  // After the wake-up there must be nothing to report, so a callback that runs at all fails the
  // test.
  working.poll([](const HandOffOutcome& o) { ADD_FAILURE() << o.path; });
}

TEST(LauncherProfiles, with_a_data_folder_of_their_own_are_read_from_the_launchers_ini) {
  struct Case {
    const char* what;
    std::string ini;
    std::vector<hosts::LauncherProfile> profiles;
  };
  // A profile counts only when dataDirCustom is true and dataDir is an absolute path, whichever of
  // the two comes first. In names, "%20" becomes a space and "%U0414" becomes "Д"; in values,
  // "\x434" becomes "д" and quotes protect a comma. Windows line ends are accepted. Settings under
  // the unclosed "[Broken" belong to no profile, and "/home/p/fine/../fine" is reduced to
  // "/home/p/fine".
  const Case cases[] = {
      {"the launcher's own layout",
       "[General]\nselected=Modded\n\n[Default]\ndataDir=\ndataDirCustom=false\n"
       "version=googleplay\n\n[Modded]\ndataDir=/home/p/mc-modded\ndataDirCustom=true\n"
       "windowCustomSize=false\n",
       {{"Modded", "/home/p/mc-modded"}}},
      {"a custom folder switched off is not the profile's",
       "[Old]\ndataDirCustom=false\ndataDir=/home/p/old\n",
       {}},
      {"names and values as Qt escapes them",
       "[My%20World]\r\ndataDirCustom=true\r\ndataDir=\"/home/p/a, b\"\r\n"
       "[%U0414%U0435%U0442%U0438]\ndataDirCustom = true\ndataDir = /home/p/\\x434\n",
       {{"My World", "/home/p/a, b"}, {"Дети", "/home/p/д"}}},
      {"empty, relative, or outside any profile: left out",
       "dataDirCustom=true\ndataDir=/top\n[Empty]\ndataDirCustom=true\ndataDir=\n"
       "[Relative]\ndataDirCustom=true\ndataDir=games/x\n[Metadata]\ndataDirCustom=true\n"
       "dataDir=/meta\n",
       {}},
      {"lines that are not settings are skipped",
       "; a comment\n[Broken\ndataDirCustom=true\ndataDir=/lost\n[Fine]\nnonsense\n"
       "dataDir=/home/p/fine/../fine\ndataDirCustom=true\n",
       {{"Fine", "/home/p/fine"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hosts::read_launcher_profiles(c.ini), c.profiles);
  }
}

TEST(GameFolderSearch, finds_every_install_and_profile_folder_and_names_each_launcher) {
  tests::packs::TempFolder temp;
  using hosts::GameInstall;
  std::map<std::string, std::string> vars = {{"HOME", (temp.path() / "home").string()},
                                             {"XDG_DATA_HOME", (temp.path() / "data").string()}};
  const hosts::Environment env = [&vars](const char* name) -> std::optional<std::string> {
    const auto found = vars.find(name);
    return found == vars.end() ? std::nullopt : std::optional(found->second);
  };
  const fs::path native = temp.path() / "data/mcpelauncher";
  // The Flatpak keeps its data under HOME whatever XDG_DATA_HOME says, so both launchers can be
  // found in one search.
  const fs::path flatpak = temp.path() / "home/.var/app/io.mrarm.mcpelauncher/data/mcpelauncher";
  const fs::path custom = temp.path() / "elsewhere/mc";
  fs::create_directories(native / "profiles");
  fs::create_directories(flatpak / "profiles");
  fs::create_directories(flatpak / "games/com.mojang");
  fs::create_directories(custom / "games/com.mojang");
  // The native launcher has no default game folder yet, but a profile of its own; the Flatpak's
  // profile points at the same folder, which counts once; a profile whose folder is not there
  // yet is looked at and left out.
  std::ofstream(native / "profiles/profiles.ini")
      << "[Custom]\ndataDirCustom=true\ndataDir=" << custom.string()
      << "\n[Fresh]\ndataDirCustom=true\ndataDir=" << (temp.path() / "fresh").string() << "\n";
  // The trailing slash makes this path differ in spelling from the native profile's, so the two
  // must be normalized before they are compared.
  std::ofstream(flatpak / "profiles/profiles.ini")
      << "[Same]\ndataDirCustom=true\ndataDir=" << custom.string() << "/\n";

  const auto search = hosts::find_game_folder(std::nullopt, env);
  ASSERT_TRUE(search.ok());
  // Order matters: the native launcher's folders come before the Flatpak's. The shared folder is
  // credited to the native "Custom" profile, which is met first.
  const std::vector<hosts::GameInstall> expected = {
      {hosts::GameInstall::Kind::Native, "Custom", custom / "games/com.mojang"},
      {hosts::GameInstall::Kind::Flatpak, "", flatpak / "games/com.mojang"}};
  EXPECT_EQ(search.value().installs, expected);
  EXPECT_EQ(search.value().found, custom / "games/com.mojang");
  // Five places: the default folder of each launcher, then "Custom", "Fresh" and "Same". The
  // shared folder is one install but was looked at for two profiles.
  EXPECT_EQ(search.value().looked_at.size(), 5u);

  // A relative XDG_DATA_HOME is ignored: the default under HOME is looked at instead.
  vars["XDG_DATA_HOME"] = "data";
  EXPECT_EQ(hosts::known_game_folders(env).front(),
            temp.path() / "home/.local/share/mcpelauncher/games/com.mojang");
}

TEST(GameFolderSearch, is_the_given_folder_or_the_first_known_place_that_exists) {
  tests::packs::TempFolder temp;
  std::map<std::string, std::string> vars = {{"HOME", (temp.path() / "home").string()}};
  // The lookup refers to vars itself, so the XDG_DATA_HOME set further down takes effect in the
  // later searches.
  const hosts::Environment env = [&vars](const char* name) -> std::optional<std::string> {
    const auto found = vars.find(name);
    return found == vars.end() ? std::nullopt : std::optional(found->second);
  };
  const fs::path flatpak = temp.path() /
                           "home/.var/app/io.mrarm.mcpelauncher/data/mcpelauncher/"
                           "games/com.mojang";
  const fs::path xdg = temp.path() / "data/mcpelauncher/games/com.mojang";

  auto search = hosts::find_game_folder(std::nullopt, env);
  ASSERT_TRUE(search.ok());
  // Finding no game is a normal result, not an error: found is empty, and looked_at holds the two
  // default places that were tried.
  EXPECT_FALSE(search.value().found);
  EXPECT_EQ(search.value().looked_at.size(), 2u);

  fs::create_directories(flatpak);
  EXPECT_EQ(hosts::find_game_folder(std::nullopt, env).value().found, flatpak);
  vars["XDG_DATA_HOME"] = (temp.path() / "data").string();
  fs::create_directories(xdg);
  // Both folders exist now, and the native launcher's place is preferred to the Flatpak's.
  EXPECT_EQ(hosts::find_game_folder(std::nullopt, env).value().found, xdg);
  // A folder given outright wins over the known places, even though the native one would otherwise
  // come first.
  EXPECT_EQ(hosts::find_game_folder(flatpak.string(), env).value().found, flatpak);
  // A given folder that is missing is an error naming the option. The search does not fall back to
  // the known places, though two of them exist by now.
  auto missing = hosts::find_game_folder((temp.path() / "nowhere").string(), env);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("--game-dir"), std::string::npos);
}

}  // namespace
