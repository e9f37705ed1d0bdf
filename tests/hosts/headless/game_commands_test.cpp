// The game-folder flow commands against archives an outside tester hands the headless host with
// --assets: what the importer refuses is reported with its reason and leaves the folder as it
// was; what it installs is found by name, kind and version.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/catalogue/app_config.hpp"
#include "hosts/headless/headless_host.hpp"
#include "packs/pack_writer.hpp"
#include "tests/packs/pack_fixtures.hpp"
#include "tests/packs/zip_maker.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kInstallSceneForAddon2 = 16;

class GameCommands : public ::testing::Test {
 protected:
  GameCommands() {
    fs::copy(fs::path(ADDON_PACKAGE_DIR) / "assets", assets(), fs::copy_options::recursive);
  }
  fs::path assets() const { return temp_.path() / "assets"; }
  // Puts `drafts` in place of add-on 2 under its packaged name.
  void package_as_addon2(const std::vector<packs::PackDraft>& drafts) {
    ASSERT_TRUE(packs::write_mcaddon(assets() / app::AppConfig::FileName2, drafts).ok());
  }
  int run(const std::string& flow) {
    headless::HeadlessHost::Options o;
    o.scene = kInstallSceneForAddon2;
    o.assets_source = assets().string();
    headless::HeadlessHost host(o, out_);
    return host.run_text(flow, "test.flow");
  }

  tests::packs::TempFolder temp_;
  std::ostringstream out_;
};

TEST_F(GameCommands, a_refused_import_is_reported_with_its_reason_and_the_folder_unchanged) {
  // A name no disk takes (over 255 bytes) is refused by the check before the hand-off: the
  // game would fail on it half-way, so it is never handed over.
  packs::PackDraft long_name = tests::packs::resource_draft("Sky Textures", {1, 0, 0});
  long_name.add_text("textures/" + std::string(300, 'n') + ".png", "png");
  package_as_addon2({long_name});
  EXPECT_EQ(run("game present\n"
                "tap btnOpen\n"
                "frames 2\n"
                "expect not-opened\n"
                "expect import-refused \"a file or folder on a disk can have at most 255\"\n"
                "expect no-game-pack \"Sky Textures\"\n"),
            0)
      << out_.str();
}

TEST_F(GameCommands, an_installed_pack_is_found_by_kind_name_and_version_and_nothing_else_is) {
  package_as_addon2({tests::packs::behaviour_draft("Wands", {2, 1, 0}),
                     tests::packs::resource_draft("Wands", {2, 1, 0})});
  EXPECT_EQ(run("game present\n"
                "tap btnOpen\n"
                "frames 2\n"
                "expect game-pack behavior \"Wands\" 2.1.0\n"
                "expect game-pack resource \"Wands\"\n"),
            0)
      << out_.str();
  // Each of these must fail: the wrong kind, the wrong version, a refusal that did not happen.
  for (const char* wrong :
       {"expect game-pack skin \"Wands\"\n", "expect game-pack behavior \"Wands\" 2.0.0\n",
        "expect import-refused \"anything\"\n"}) {
    out_.str("");
    EXPECT_EQ(run(std::string("game present\ntap btnOpen\nframes 2\n") + wrong), 1)
        << wrong << out_.str();
  }
  // Without a game folder the hand-off goes to the system's handler only.
  out_.str("");
  EXPECT_EQ(run("tap btnOpen\nframes 2\nexpect opened ${AppConfig.FileName2}\n"
                "expect no-game-pack \"Wands\"\n"),
            0)
      << out_.str();
  EXPECT_EQ(out_.str().find("CALL import"), std::string::npos);
}

TEST_F(GameCommands, a_refusal_by_the_check_before_the_hand_off_is_an_import_refused) {
  tests::packs::make_zip(assets() / app::AppConfig::FileName2,
                         {{"manifest.json", "{\"format_version\": 3}"}, {"../../evil", "x"}});
  // With a game folder or without one: the check refuses before anything is handed over.
  for (const char* game : {"game present\n", ""}) {
    SCOPED_TRACE(game);
    out_.str("");
    EXPECT_EQ(run(std::string(game) +
                  "tap btnOpen\n"
                  "frames 2\n"
                  "expect not-opened\n"
                  "expect import-refused \"${AppConfig.FileName2}: it tries to put files outside "
                  "its own folder (\\\"../../evil\\\")\"\n"),
              0)
        << out_.str();
  }
}

TEST_F(GameCommands, a_dependency_held_at_a_lower_version_is_imported_and_the_log_says_so) {
  packs::PackDraft bp = tests::packs::behaviour_draft("Deps", {1, 0, 0});
  bp.manifest.dependencies[0].version = {{2, 0, 0}};
  package_as_addon2({bp, tests::packs::resource_draft("Deps", {1, 0, 0})});
  EXPECT_EQ(run("game present\n"
                "tap btnOpen\n"
                "frames 2\n"
                "expect game-pack behavior \"Deps\" 1.0.0\n"
                "expect game-pack resource \"Deps\" 1.0.0\n"
                "expect log \"${AppConfig.FileName2}: \\\"Deps\\\" asks for \\\"Deps\\\" 2.0.0; "
                "the file holds the older 1.0.0, which the game takes as it is\"\n"),
            0)
      << out_.str();
}

}  // namespace
