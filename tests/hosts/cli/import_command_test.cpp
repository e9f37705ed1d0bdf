// The command-line importer: its lines and exit statuses for each kind of outcome and each wrong
// command line, and the game folder found as the desktop app finds it.
#include "hosts/cli/import_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "packs/pack_writer.hpp"
#include "tests/packs/pack_fixtures.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the importer inside the test process, with string streams for its output and a made-up
// environment, and compares what it returns and prints. SetUp writes two versions of one add-on
// and makes a game folder, all in a temporary folder. run() turns the short arguments of a row
// into real paths and gathers the result here. The rows share one game folder, so each starts from
// what the earlier ones installed.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class ImportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(game());
    // Both files hold packs named Wands and differ only in version, 1.0.0 and 2.0.0, so the
    // importer can meet the second as an update of the first.
    for (const auto& [name, major] : {std::pair{"v1.mcaddon", 1u}, std::pair{"v2.mcaddon", 2u}}) {
      ASSERT_TRUE(packs::write_mcaddon(temp_.path() / name,
                                       {tests::packs::behaviour_draft("Wands", {major, 0, 0}),
                                        tests::packs::resource_draft("Wands", {major, 0, 0})})
                      .ok());
    }
  }
  fs::path game() const { return temp_.path() / "com.mojang"; }
  std::string at(const char* name) const { return (temp_.path() / name).string(); }

  Outcome run(std::vector<std::string> args) {
    for (std::string& a : args) {
      // Searching inside the argument covers both spellings, "GAME" alone and "--game-dir=GAME".
      // Arguments such as "nowhere" match neither branch and are passed on as they are.
      if (const auto at_game = a.find("GAME"); at_game != std::string::npos) {
        a.replace(at_game, 4, game().string());
      } else if (a.ends_with(".mcaddon") || a == "notazip.txt") {
        a = at(a.c_str());
      }
    }
    std::ostringstream out;
    std::ostringstream err;
    // HOME points where no launcher is installed, so only --game-dir finds a folder.
    const hosts::Environment environment = [this](const char* name) -> std::optional<std::string> {
      return std::string(name) == "HOME" ? std::optional((temp_.path() / "home").string())
                                         : std::nullopt;
    };
    Outcome r;
    r.status = cli::run_import(args, environment, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }

  tests::packs::TempFolder temp_;
};

TEST_F(ImportCommand, prints_a_line_per_pack_or_the_refusal_and_exits_with_its_status) {
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // first row runs.
  std::ofstream(temp_.path() / "notazip.txt") << "a letter";
  struct Row {
    std::vector<std::string> args;
    // 0 for success, including packs already there, 1 for a refusal, 2 for a wrong command line or
    // a missing file.
    int status;
    std::string out;  // the start of the output; "" for none
    std::string err;  // a part of the error output; "" for none
  };
  // The order matters: 1.0.0 is installed, found again, updated to 2.0.0, and only then refused as
  // older. Moving or removing one of these rows changes what the later ones print.
  const Row rows[] = {
      {{"v1.mcaddon", "--game-dir", "GAME"},
       0,
       "installed behavior_packs/Wands 1.0.0\ninstalled resource_packs/Wands 1.0.0\n",
       ""},
      {{"--game-dir", "GAME", "v1.mcaddon"},
       0,
       "already installed behavior_packs/Wands 1.0.0\nalready installed resource_packs/Wands "
       "1.0.0\n",
       ""},
      {{"v2.mcaddon", "--game-dir=GAME"},
       0,
       "updated behavior_packs/Wands 2.0.0\nupdated resource_packs/Wands 2.0.0\n",
       ""},
      {{"v1.mcaddon", "--game-dir", "GAME"},
       1,
       "refused: v1.mcaddon: a newer version is already installed (Wands 2.0.0 is installed",
       ""},
      {{"notazip.txt", "--game-dir", "GAME"}, 1, "refused: notazip.txt: this is not an add-on", ""},
      {{"v1.mcaddon"}, 1, "refused: no Minecraft data folder was found", ""},
      {{}, 2, "", "which file?"},
      {{"v1.mcaddon", "v2.mcaddon", "--game-dir", "GAME"}, 2, "", "one file at a time"},
      {{"v1.mcaddon", "--game-dir"}, 2, "", "--game-dir needs a folder"},
      {{"v1.mcaddon", "--game-dir", "nowhere"}, 2, "", "--game-dir nowhere: not a folder"},
      {{"missing.mcaddon", "--game-dir", "GAME"}, 2, "", "missing.mcaddon: no such file"},
      {{"--fast", "v1.mcaddon"}, 2, "", "unknown option --fast"},
      {{"--help"}, 0, "usage: addon_import FILE [--game-dir DIR]\n", ""},
      {{"--version"}, 0, "addon_import ", ""},
  };
  for (const Row& row : rows) {
    std::string line;
    for (const std::string& a : row.args) {
      line += a + " ";
    }
    SCOPED_TRACE(line);
    const Outcome r = run(row.args);
    EXPECT_EQ(r.status, row.status) << r.out << r.err;
    // Comparing only the start lets a row leave out the rest, such as the number after
    // "addon_import ".
    EXPECT_EQ(r.out.substr(0, row.out.size()), row.out);
    // An empty start matches every output, so silence needs its own check. The same holds for the
    // error text below, where find("") succeeds at 0.
    if (row.out.empty()) {
      EXPECT_EQ(r.out, "");
    }
    EXPECT_NE(r.err.find(row.err), std::string::npos) << r.err;
    if (row.err.empty()) {
      EXPECT_EQ(r.err, "");
    }
  }
}

}  // namespace
