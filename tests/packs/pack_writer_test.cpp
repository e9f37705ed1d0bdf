// Packs written by the library read back through it exactly: manifests, files, the add-on's
// folders, and the skin pack in the form the game reads.
#include "packs/pack_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "packs/pack_reader.hpp"
#include "tests/packs/pack_fixtures.hpp"

namespace {

namespace fs = std::filesystem;

// Writes packs to a temporary folder, reads the archive back and compares the result with the
// drafts, or checks that a bad draft is refused and leaves nothing on disk. The helper here finds
// a file by its path in a pack and returns its text; a failed read gives the error message in
// angle brackets and an absent file gives "<missing>", so a failed comparison shows the cause.
// Each test has its own TempFolder, which is deleted with its contents when the test ends.
std::string text_of(packs::Addon& addon, const packs::Pack& pack, const std::string& path) {
  for (const packs::PackFile& f : pack.files) {
    if (f.path == path) {
      packs::Checked<std::string> text = addon.read_text(pack, f);
      return text.ok() ? text.value() : "<" + text.error().message() + ">";
    }
  }
  return "<missing>";
}

TEST(PackWriter, an_addon_reads_back_with_its_manifests_files_and_folders) {
  tests::packs::TempFolder folder;
  const packs::PackDraft bp = tests::packs::behaviour_draft("Dragon Mounts", {1, 0, 0});
  const packs::PackDraft rp = tests::packs::resource_draft("Dragon Mounts", {1, 0, 0});
  const fs::path file = folder.path() / "dragons.mcaddon";
  // The order of the drafts matters: the checks below expect the behaviour pack first and the
  // resource pack second.
  ASSERT_TRUE(packs::write_mcaddon(file, {bp, rp}).ok());

  packs::Checked<packs::Addon> addon = packs::read_addon(file);
  ASSERT_TRUE(addon.ok()) << addon.error().message();
  ASSERT_EQ(addon.value().packs().size(), 2u);
  const packs::Pack& first = addon.value().packs()[0];
  // The fixture turns spaces into underscores, so this is "Dragon_Mounts_bp/".
  EXPECT_EQ(first.where, bp.folder + "/");
  EXPECT_EQ(first.manifest, bp.manifest);
  EXPECT_EQ(text_of(addon.value(), first, "entities/dragon.json"), "{\"dragon\": 1}\n");
  EXPECT_EQ(addon.value().packs()[1].manifest, rp.manifest);

  // The same drafts give the same bytes: builds are reproducible.
  const fs::path again = folder.path() / "again.mcaddon";
  ASSERT_TRUE(packs::write_mcaddon(again, {bp, rp}).ok());
  // The fixture's UUIDs follow from the names, so both writes get equal input. Anything that
  // varies between writes, such as the current time stored in the archive, could break this.
  EXPECT_EQ(tests::packs::read_bytes(file), tests::packs::read_bytes(again));
}

TEST(PackWriter, a_skin_pack_has_the_games_skin_list_names_and_textures) {
  tests::packs::TempFolder folder;
  packs::SkinPackDraft draft;
  draft.name = "My Skin";
  draft.description = "One skin.";
  draft.serialize_name = "MySkin";
  // The image is only the eight-byte PNG signature and four zero bytes, not a complete picture,
  // and the draft must still be accepted.
  draft.skins.push_back({"hero", "Hero", "hero.png", tests::packs::tiny_png(), true});
  engine::Result<packs::PackDraft> pack = packs::skin_pack_draft(draft);
  ASSERT_TRUE(pack.ok()) << pack.error().message;
  const fs::path file = folder.path() / "skin.mcpack";
  ASSERT_TRUE(packs::write_mcpack(file, pack.value()).ok());

  packs::Checked<packs::Addon> addon = packs::read_addon(file);
  ASSERT_TRUE(addon.ok()) << addon.error().message();
  const packs::Pack& read = addon.value().packs().at(0);
  EXPECT_EQ(read.kind(), packs::PackKind::Skin);
  EXPECT_EQ(read.manifest.format_version, 2);
  // The draft sets no UUID, so only its form can be checked, not its value.
  EXPECT_TRUE(packs::is_uuid(read.manifest.uuid));
  // If skins.json is absent or unreadable, text_of returns a marker that is not JSON, so parse
  // throws and the test fails.
  const nlohmann::json skins = nlohmann::json::parse(text_of(addon.value(), read, "skins.json"));
  EXPECT_EQ(skins["serialize_name"], "MySkin");
  EXPECT_EQ(skins["skins"][0]["geometry"], "geometry.humanoid.customSlim");
  EXPECT_EQ(skins["skins"][0]["texture"], "hero.png");
  // The keys are built from serialize_name and the skin's own name, so "MySkin" has to match the
  // serialize_name in skins.json.
  EXPECT_EQ(text_of(addon.value(), read, "texts/en_US.lang"),
            "skinpack.MySkin=My Skin\nskin.MySkin.hero=Hero\n");
  EXPECT_EQ(text_of(addon.value(), read, "texts/languages.json"), "[\"en_US\"]\n");
}

TEST(PackWriter, refuses_what_the_reader_would_refuse_and_leaves_no_file) {
  tests::packs::TempFolder folder;
  struct Case {
    const char* name;
    std::vector<packs::PackDraft> drafts;
  };
  packs::PackDraft climbing = tests::packs::behaviour_draft("A", {1, 0, 0});
  climbing.add_text("../outside.json", "{}");
  packs::PackDraft second_manifest = tests::packs::behaviour_draft("A", {1, 0, 0});
  // The pack's manifest comes from the draft's manifest field, so a file added under that name
  // would make two.
  second_manifest.add_text("manifest.json", "{}");
  packs::PackDraft bad_uuid = tests::packs::behaviour_draft("A", {1, 0, 0});
  bad_uuid.manifest.uuid = "not-a-uuid";
  packs::PackDraft same_folder = tests::packs::resource_draft("A", {1, 0, 0});
  // Both drafts now use "A_bp", so their manifests would land on the same path.
  same_folder.folder = climbing.folder;
  const Case cases[] = {
      {"a file outside the pack", {climbing}},
      {"a second manifest", {second_manifest}},
      {"a bad uuid", {bad_uuid}},
      {"two packs in one folder", {tests::packs::behaviour_draft("A", {1, 0, 0}), same_folder}},
      {"no pack", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder.path() / "bad.mcaddon";
    EXPECT_FALSE(packs::write_mcaddon(file, c.drafts).ok());
    // The cases share one file name, so a file left behind by one would also fail the cases after
    // it.
    EXPECT_FALSE(fs::exists(file));
  }
}

}  // namespace
