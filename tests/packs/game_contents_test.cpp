// What the game holds of a packaged add-on: every pack at the packaged version in the game
// folder, looked up by UUID; nothing when there is no game folder, the packs are missing or at
// another version, or the packaged file cannot be read.
#include "packs/game_contents.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "packs/importer.hpp"
#include "tests/packs/pack_fixtures.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(ADDON_PACKAGE_DIR) / "assets";

void set_header_version(const fs::path& manifest, int major, int minor, int patch) {
  std::ifstream in(manifest);
  nlohmann::json json = nlohmann::json::parse(in);
  json["header"]["version"] = {major, minor, patch};
  std::ofstream(manifest) << json.dump(2);
}

TEST(GameContents, an_addon_is_in_the_game_when_every_pack_is_there_at_its_version) {
  tests::packs::TempFolder temp;
  const fs::path game = temp.path() / "com.mojang";
  std::optional<fs::path> found;
  packs::PackGameContents contents(kAssets, [&found] { return found; });

  // No game folder: it cannot tell.
  EXPECT_FALSE(contents.holds_addon("furniture_plus.mcaddon"));
  // A game folder without the packs.
  fs::create_directories(game);
  found = game;
  EXPECT_FALSE(contents.holds_addon("furniture_plus.mcaddon"));

  ASSERT_TRUE(
      packs::import_addon(kAssets / "furniture_plus.mcaddon", "furniture_plus.mcaddon", game));
  EXPECT_TRUE(contents.holds_addon("furniture_plus.mcaddon"));
  EXPECT_FALSE(contents.holds_addon("dragon_mounts.mcaddon"));

  // One pack of two missing, or at another version: not the packaged add-on.
  const fs::path behaviour = game / "behavior_packs" / "Furniture_Plus";
  set_header_version(behaviour / "manifest.json", 0, 9, 0);
  EXPECT_FALSE(contents.holds_addon("furniture_plus.mcaddon"));
  set_header_version(behaviour / "manifest.json", 1, 0, 0);
  EXPECT_TRUE(contents.holds_addon("furniture_plus.mcaddon"));
  fs::remove_all(game / "resource_packs" / "Furniture_Plus");
  EXPECT_FALSE(contents.holds_addon("furniture_plus.mcaddon"));

  // A file that is not in the package, or a name that leaves it.
  EXPECT_FALSE(contents.holds_addon("no_such.mcaddon"));
  EXPECT_FALSE(contents.holds_addon("../assets/furniture_plus.mcaddon"));
  EXPECT_FALSE(contents.holds_addon(""));
}

}  // namespace
