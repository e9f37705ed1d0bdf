// The desktop's hand-offs: an add-on goes into the game folder off the frame thread, or with no
// game to the desktop's handler, whose exit status is watched; links the same; a store link is
// opened as its web page; the game folder is found where a Bedrock launcher for Linux keeps it.
#include "hosts/desktop/hand_offs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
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
  for (int seen = waker.calls(); (take(), out.empty());) {
    if (!waker.wait_beyond(seen)) {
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
  HandOffs hand_offs(game, {{"false"}}, waker.callback());
  ASSERT_TRUE(hand_offs.open_file(copy.string()).ok());
  const auto outcomes = outcomes_of(hand_offs, waker);
  ASSERT_EQ(outcomes.size(), 1u);
  ASSERT_EQ(outcomes[0].kind, HandOffOutcome::Kind::Imported);
  ASSERT_EQ(outcomes[0].report->packs.size(), 2u);
  EXPECT_TRUE(fs::exists(game / "behavior_packs" / "Dragon_Mounts" / "manifest.json"));
  EXPECT_TRUE(fs::exists(game / "resource_packs" / "Dragon_Mounts" / "manifest.json"));
  EXPECT_FALSE(hand_offs.busy());

  // A bad file is refused with its reason.
  const fs::path bad = temp.path() / "bad.mcaddon";
  std::ofstream(bad) << "not a zip";
  ASSERT_TRUE(hand_offs.open_file(bad.string()).ok());
  const auto refused = outcomes_of(hand_offs, waker);
  ASSERT_EQ(refused[0].kind, HandOffOutcome::Kind::Refused);
  EXPECT_EQ(refused[0].refusal->reason, packs::Reason::NotAnArchive);
}

TEST(HandOffs, with_no_game_the_handler_gets_the_file_and_the_person_is_told_where_it_is) {
  struct Row {
    std::vector<std::string> handler;
    bool no_handler;
  };
  const Row rows[] = {
      {{"true"}, false},                 // a program took it
      {{"false"}, true},                 // the program found no application for it
      {{"no-such-program-here"}, true},  // nothing to start at all
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.handler[0]);
    Waker waker;
    HandOffs hand_offs(std::nullopt, {row.handler}, waker.callback());
    ASSERT_TRUE(hand_offs.open_file("/data/x.mcaddon").ok());
    const auto outcomes = outcomes_of(hand_offs, waker);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, HandOffOutcome::Kind::NoGame);
    EXPECT_EQ(outcomes[0].path, "/data/x.mcaddon");
    EXPECT_EQ(outcomes[0].no_handler, row.no_handler);
  }
}

TEST(HandOffs, a_link_no_program_opens_is_reported_as_its_web_page) {
  Waker waker;
  HandOffs failing(std::nullopt, {{"false"}}, waker.callback());
  failing.open_url("market://details?id=org.example.app");
  const auto outcomes = outcomes_of(failing, waker);
  ASSERT_EQ(outcomes[0].kind, HandOffOutcome::Kind::LinkFailed);
  EXPECT_EQ(outcomes[0].path, "https://play.google.com/store/apps/details?id=org.example.app");

  Waker quiet;
  HandOffs working(std::nullopt, {{"true"}}, quiet.callback());
  working.open_url("https://example.org/privacy");
  EXPECT_TRUE(quiet.wait_beyond(0)) << "the handler's end wakes the loop";
  working.poll([](const HandOffOutcome& o) { ADD_FAILURE() << o.path; });
  EXPECT_FALSE(working.busy());
  EXPECT_EQ(desktop::web_page_for("https://example.org/x"), "https://example.org/x");
}

TEST(HandOffs, a_folder_no_program_opens_is_reported_not_dropped) {
  Waker waker;
  // xdg-open starts, finds no file manager for folders and exits with a failure.
  HandOffs failing(std::nullopt, {{"false"}}, waker.callback());
  ASSERT_TRUE(failing.open_folder("/data/addons").ok());
  const auto outcomes = outcomes_of(failing, waker);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].kind, HandOffOutcome::Kind::FolderNotOpened);
  EXPECT_EQ(outcomes[0].path, "/data/addons");

  Waker quiet;
  HandOffs working(std::nullopt, {{"true"}}, quiet.callback());
  ASSERT_TRUE(working.open_folder("/data/addons").ok());
  EXPECT_TRUE(quiet.wait_beyond(0));
  working.poll([](const HandOffOutcome& o) { ADD_FAILURE() << o.path; });
}

TEST(GameFolderSearch, is_the_given_folder_or_the_first_known_place_that_exists) {
  tests::packs::TempFolder temp;
  std::map<std::string, std::string> vars = {{"HOME", (temp.path() / "home").string()}};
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
  EXPECT_FALSE(search.value().found);
  EXPECT_EQ(search.value().looked_at.size(), 2u);

  fs::create_directories(flatpak);
  EXPECT_EQ(hosts::find_game_folder(std::nullopt, env).value().found, flatpak);
  vars["XDG_DATA_HOME"] = (temp.path() / "data").string();
  fs::create_directories(xdg);
  EXPECT_EQ(hosts::find_game_folder(std::nullopt, env).value().found, xdg);
  EXPECT_EQ(hosts::find_game_folder(flatpak.string(), env).value().found, flatpak);
  auto missing = hosts::find_game_folder((temp.path() / "nowhere").string(), env);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("--game-dir"), std::string::npos);
}

}  // namespace
