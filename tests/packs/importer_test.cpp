// The game importer: real packaged packs land where the game reads them; versions decide what
// is replaced; every bad archive is refused with its reason and leaves the game folder as it
// was; a full disk in the middle of unpacking leaves nothing behind.
#include "packs/importer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "packs/pack_reader.hpp"
#include "packs/pack_writer.hpp"
#include "tests/packs/pack_fixtures.hpp"
#include "tests/packs/zip_maker.hpp"

namespace {

namespace fs = std::filesystem;
using tests::packs::behaviour_draft;
using tests::packs::RawEntry;
using tests::packs::resource_draft;
using tests::packs::snapshot;

// ADDON_PACKAGE_DIR has to be defined by the build as a string literal, the folder that holds the
// packaged assets.
const fs::path kAssets = fs::path(ADDON_PACKAGE_DIR) / "assets";

// The game folder sits two levels down in the temporary folder and the archives lie at its top, so
// snapshots of the game folder never include them.
class GameFolder : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(game()); }
  // The write fault is set outside the fixture and would outlive it. GoogleTest runs TearDown
  // after a failed assertion too, so a broken test cannot make later ones fail to write.
  void TearDown() override { engine::io::set_write_fault_folder(std::nullopt); }

  fs::path game() const { return temp_.path() / "games" / "com.mojang"; }
  fs::path file(const std::string& name) const { return temp_.path() / name; }

  // Builds a behaviour and a resource pack of one name and version with the real writer. The
  // version is part of the file name, as in "Wands-1.0.0.mcaddon", so two versions can lie side by
  // side and a test can find the older one again.
  fs::path addon(const std::string& name, std::array<std::uint32_t, 3> version) {
    const fs::path path = file(name + "-" + packs::Version{version}.to_string() + ".mcaddon");
    // ASSERT_TRUE works only in functions returning void, so a failed write is noted here and the
    // path is returned all the same.
    EXPECT_TRUE(
        packs::write_mcaddon(path, {behaviour_draft(name, version), resource_draft(name, version)})
            .ok());
    return path;
  }

  packs::Checked<packs::ImportReport> import(const fs::path& path) {
    return packs::import_addon(path, path.filename().string(), game());
  }

  tests::packs::TempFolder temp_;
};

// Compares each import with a second, separate reading of the same archive, so the expected bytes
// come from the archive itself and not from a list kept here.
TEST_F(GameFolder, every_packaged_pack_lands_where_the_game_reads_it_with_every_file_intact) {
  struct Expected {
    const char* file;
    // In the order of the report. The loop further down pairs these with the packs by index, so
    // the order matters.
    std::vector<std::string> folders;
  };
  const Expected cases[] = {
      {"dragon_mounts.mcaddon", {"behavior_packs/Dragon_Mounts", "resource_packs/Dragon_Mounts"}},
      {"furniture_plus.mcaddon",
       {"behavior_packs/Furniture_Plus", "resource_packs/Furniture_Plus"}},
      {"magic_wands.mcaddon", {"behavior_packs/Magic_Wands", "resource_packs/Magic_Wands"}},
      {"pixel_heroes_skins.mcpack", {"skin_packs/Pixel_Heroes_Skin_Pack"}},
      {"furn.mcpack", {"resource_packs/Furniture_Textures"}},
  };
  // The game folder is not emptied between cases, so each pack must also land as new beside those
  // imported before it.
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.file);
    packs::Checked<packs::ImportReport> report = import(kAssets / c.file);
    ASSERT_TRUE(report.ok()) << report.error().message();
    std::vector<std::string> folders;
    for (const packs::ImportedPack& p : report.value().packs) {
      folders.push_back(p.folder);
      EXPECT_EQ(p.state, packs::ImportedPack::State::Installed);
    }
    EXPECT_EQ(folders, c.folders);

    // Byte for byte what the archive holds, and each manifest reads as the pack's own.
    packs::Checked<packs::Addon> addon = packs::read_addon(kAssets / c.file);
    ASSERT_TRUE(addon.ok());
    // Index i has to mean the same pack in the archive and in the folder list, so read_addon and
    // the import report must keep one order.
    for (std::size_t i = 0; i < addon.value().packs().size(); ++i) {
      const packs::Pack& pack = addon.value().packs()[i];
      const fs::path installed = game() / c.folders[i];
      std::size_t files = 0;
      for (const packs::PackFile& f : pack.files) {
        std::string expected;
        // A file arrives in chunks, so the callback appends. An empty Checked<void> tells the
        // reader that the chunk was taken.
        ASSERT_TRUE(addon.value()
                        .stream(pack, f,
                                [&expected](std::span<const std::byte> chunk) {
                                  expected.append(reinterpret_cast<const char*>(chunk.data()),
                                                  chunk.size());
                                  return packs::Checked<void>();
                                })
                        .ok());
        const std::vector<std::uint8_t> got = tests::packs::read_bytes(installed / f.path);
        EXPECT_EQ(std::string(got.begin(), got.end()), expected) << f.path;
        ++files;
      }
      std::size_t on_disk = 0;
      for (const auto& item : fs::recursive_directory_iterator(installed)) {
        on_disk += item.is_regular_file() ? 1 : 0;
      }
      // The loop above looks only at files the archive lists. Counting what is on disk also
      // catches a file that should not be there.
      EXPECT_EQ(on_disk, files) << installed;
      // Looks the pack up by kind and UUID, so the manifest on disk must still read as this pack
      // and this version.
      EXPECT_EQ(packs::installed_version(game(), pack.kind(), pack.manifest.uuid),
                pack.manifest.version);
    }
  }
  // Nothing but the packs: no temporary folders left beside them.
  for (const auto& item : fs::recursive_directory_iterator(game())) {
    // Checks names at every depth, so a leftover inside a pack counts as well as one beside it. It
    // also means that no packaged pack may hold a name starting with a dot.
    EXPECT_NE(item.path().filename().string().front(), '.') << item.path();
  }
}

// The steps build on each other: 1.0.0 is installed, 1.1.0 replaces it, 1.1.0 comes again, then
// 1.0.0 is refused. Each later step is measured against the snapshot taken after the upgrade.
TEST_F(GameFolder, a_newer_version_replaces_the_same_is_already_installed_an_older_is_refused) {
  ASSERT_TRUE(import(addon("Wands", {1, 0, 0})).ok());
  fs::path v2 = addon("Wands", {1, 1, 0});

  packs::Checked<packs::ImportReport> upgraded = import(v2);
  ASSERT_TRUE(upgraded.ok()) << upgraded.error().message();
  ASSERT_EQ(upgraded.value().packs.size(), 2u);
  for (const packs::ImportedPack& p : upgraded.value().packs) {
    EXPECT_EQ(p.state, packs::ImportedPack::State::Upgraded);
    // The report must carry the version that was replaced, for both packs and not just the first.
    EXPECT_EQ(p.previous, (packs::Version{{1, 0, 0}}));
  }
  EXPECT_EQ(upgraded.value().kinds_in_words(), "a behaviour pack and a resource pack");
  const auto after_upgrade = snapshot(game());
  EXPECT_EQ(after_upgrade.count("behavior_packs/Wands/manifest.json"), 1u);
  // The fixture derives the UUID from the name and "bp", with no version in it. That is why the
  // two archives count as one pack in two versions.
  EXPECT_EQ(packs::installed_version(game(), packs::PackKind::Behavior,
                                     tests::packs::uuid_for("Wandsbp")),
            (packs::Version{{1, 1, 0}}));
  // The old version is gone, not kept beside the new one.
  std::size_t folders = 0;
  for (const auto& item : fs::directory_iterator(game() / "behavior_packs")) {
    folders += item.is_directory() ? 1 : 0;
  }
  // An upgrade that unpacked into a new folder and left the old one would give 2 here, with two
  // packs of one UUID.
  EXPECT_EQ(folders, 1u);

  packs::Checked<packs::ImportReport> again = import(v2);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.value().already_installed());
  // Importing the same version again must change nothing, so the whole content is compared and not
  // just the version.
  EXPECT_EQ(snapshot(game()), after_upgrade);

  // This archive was written by addon() in the first step and is still in the temporary folder.
  packs::Checked<packs::ImportReport> older = import(file("Wands-1.0.0.mcaddon"));
  ASSERT_FALSE(older.ok());
  EXPECT_EQ(older.error().reason, packs::Reason::OlderVersion);
  // Names both versions, so the player can see why the file was turned down.
  EXPECT_NE(older.error().message().find("Wands 1.1.0 is installed, this file holds 1.0.0"),
            std::string::npos)
      << older.error().message();
  EXPECT_EQ(snapshot(game()), after_upgrade);
}

// Starts from an installed 1.0.0, because an upgrade has more to lose than a first import: the old
// version has to survive the failure.
TEST_F(GameFolder, a_full_disk_in_the_middle_of_unpacking_leaves_the_game_folder_as_it_was) {
  ASSERT_TRUE(import(addon("Dragons", {1, 0, 0})).ok());
  const auto before = snapshot(game());
  // The behaviour pack unpacks first and completely; then the disk is full.
  packs::ImportOptions options;
  // The hook runs inside the import, so the disk fills at a known step and not at a random write.
  // After the first Staged step, writes below the game folder fail.
  options.on_step = [this](packs::ImportStep step, std::size_t) {
    if (step == packs::ImportStep::Staged) {
      engine::io::set_write_fault_folder(game().string());
    }
  };
  // The archive is written outside the game folder and before the import starts, so the fault
  // cannot touch it.
  const fs::path v2 = addon("Dragons", {2, 0, 0});
  packs::Checked<packs::ImportReport> report =
      packs::import_addon(v2, v2.filename().string(), game(), options);
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(report.error().reason, packs::Reason::WriteFailed);
  // This is the system's own text for a full disk. The cause must reach the player and not be lost
  // behind a general failure.
  EXPECT_NE(report.error().message().find("No space left on device"), std::string::npos)
      << report.error().message();
  // Said as the player knows the place, not as a path on this computer.
  EXPECT_EQ(report.error().message().find(game().string()), std::string::npos)
      << report.error().message();
  // Covers both halves: version 1.0.0 is still whole, and nothing of the unpacked 2.0.0 remains.
  EXPECT_EQ(snapshot(game()), before);
}

// One kind of bad archive: how to make it, and the refusal it must get.
struct BadArchive {
  const char* name;
  std::function<void(const fs::path&)> make;
  packs::Reason reason;
  const char* detail;
};

// The UUID and the module type are parameters because the rows below break just those. The rest
// stays valid, so a refusal can only come from the part that was changed.
std::string manifest_text(const std::string& header_uuid, const std::string& type) {
  return R"({"format_version": 2, "header": {"name": "Bad", "uuid": ")" + header_uuid +
         R"(", "version": [1, 0, 0], "min_engine_version": [1, 21, 0]}, "modules": [{"type": ")" +
         type + R"(", "uuid": "3aef3a3c-401e-455d-9dfd-7577ccfdbca7", "version": [1, 0, 0]}]})";
}

// Built when the program starts. manifest_text() uses only its arguments and literals, so it does
// not depend on another global being ready.
const std::string kGoodManifest = manifest_text("b0495c0f-c107-4257-97d3-b7dca1522bca", "data");

void zip_of(const fs::path& path, std::vector<RawEntry> entries) {
  tests::packs::make_zip(path, entries);
}

std::vector<BadArchive> bad_archives() {
  return {
      {"not a zip",
       [](const fs::path& p) { std::ofstream(p) << "this is a letter, not an add-on"; },
       packs::Reason::NotAnArchive, ""},
      {"truncated",
       [](const fs::path& p) {
         // A zip keeps its index at the end, so half a file still begins like an archive but has
         // lost its index. The refusal must say "cut short" and not that it is no archive.
         zip_of(p, {{"manifest.json", kGoodManifest}, {"big.bin", std::string(100000, 'x')}});
         fs::resize_file(p, fs::file_size(p) / 2);
       },
       packs::Reason::Damaged, "cut short"},
      {"crc failure",
       [](const fs::path& p) {
         // The last value, false, stores the texture unpacked. The search for a run of 'a' below
         // needs this, as packed data would not contain one.
         zip_of(p, {{"manifest.json", kGoodManifest},
                    {"texture.png", std::string(4000, 'a'), 0100644, false}});
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
         // Lands 50 bytes into the first run of 100, well inside the data. One 'a' becomes 'b' and
         // all sizes stay right, so only the checksum can tell.
         f.seekp(static_cast<std::streamoff>(bytes.find(std::string(100, 'a')) + 50));
         f.put('b');
       },
       packs::Reason::Damaged, "texture.png"},
      {"no manifest",
       [](const fs::path& p) {
         zip_of(p, {{"readme.txt", "hello"}});
       },
       packs::Reason::NoManifest, ""},
      {"manifest too deep",
       [](const fs::path& p) {
         // The manifest itself is good, so the refusal comes from its place three folders down.
         zip_of(p, {{"a/b/c/manifest.json", kGoodManifest}});
       },
       packs::Reason::NoManifest, ""},
      {"manifest that does not parse",
       [](const fs::path& p) {
         zip_of(p, {{"pack/manifest.json", "{\n  \"format_version\": 2,\n  \"header\": {,\n}"}});
       },
       packs::Reason::BadManifest, "pack/manifest.json: line 3, column 14"},
      {"missing uuid",
       [](const fs::path& p) {
         std::string m = kGoodManifest;
         // The first "uuid" is the header's. The module keeps its own, which must not stand in for
         // the missing one.
         m.replace(m.find("\"uuid\""), 6, "\"uuix\"");
         zip_of(p, {{"manifest.json", m}});
       },
       packs::Reason::BadUuid, "the header has no \"uuid\""},
      {"malformed uuid",
       [](const fs::path& p) {
         // The last of the five groups is missing.
         zip_of(p, {{"manifest.json", manifest_text("b0495c0f-c107-4257-97d3", "data")}});
       },
       packs::Reason::BadUuid, "not a UUID"},
      {"unknown module type",
       [](const fs::path& p) {
         zip_of(p, {{"manifest.json",
                     manifest_text("b0495c0f-c107-4257-97d3-b7dca1522bca", "mystery")}});
       },
       packs::Reason::UnknownModule, "\"mystery\""},
      {"climbs out with ..",
       [](const fs::path& p) {
         zip_of(p, {{"manifest.json", kGoodManifest}, {"../../evil.txt", "x"}});
       },
       packs::Reason::UnsafeName, "\"../../evil.txt\""},
      {"absolute path",
       [](const fs::path& p) {
         zip_of(p, {{"manifest.json", kGoodManifest}, {"/tmp/evil.txt", "x"}});
       },
       packs::Reason::UnsafeName, "/tmp/evil.txt"},
      {"backslashes",
       [](const fs::path& p) {
         // A backslash separates folders on Windows and is an ordinary character elsewhere. The
         // name is refused on every system, so the outcome does not depend on where the import
         // runs.
         zip_of(p, {{"manifest.json", kGoodManifest}, {"..\\evil.txt", "x"}});
       },
       packs::Reason::UnsafeName, "evil.txt"},
      {"drive letter",
       [](const fs::path& p) {
         zip_of(p, {{"manifest.json", kGoodManifest}, {"C:/evil.txt", "x"}});
       },
       packs::Reason::UnsafeName, "C:/evil.txt"},
      {"symbolic link",
       [](const fs::path& p) {
         // The mode 0120777 marks a symbolic link, and the entry's data, "/etc", is where it
         // points.
         zip_of(p, {{"manifest.json", kGoodManifest}, {"textures", "/etc", 0120777}});
       },
       packs::Reason::Link, "\"textures\""},
      {"too many entries",
       [](const fs::path& p) {
         std::vector<RawEntry> entries{{"manifest.json", kGoodManifest}};
         // The manifest comes on top of kMaxEntries files, which makes 100,001 entries, exactly
         // one over the limit.
         for (std::size_t i = 0; i < packs::kMaxEntries; ++i) {
           entries.push_back({"f/" + std::to_string(i), "", 0100644, false});
         }
         zip_of(p, entries);
       },
       packs::Reason::TooManyEntries, "more than 100000"},
      {"zip bomb",
       [](const fs::path& p) {
         // 48 MiB of zeros pack into a very small file. The refusal names both sizes, since it is
         // their relation that gives the archive away.
         zip_of(p, {{"manifest.json", kGoodManifest}, {"zeros.bin", std::string(48u << 20, '\0')}});
       },
       packs::Reason::TooLarge, "MiB from a file of "},
      {"nested pack without manifest",
       [](const fs::path& p) {
         // The inner archive is made beside the outer one, read back as bytes and removed, so only
         // the outer file is left for the import. The refusal must say which inner file was at
         // fault.
         const fs::path inner = p.parent_path() / "inner.mcpack";
         zip_of(inner, {{"readme.txt", "no manifest here"}});
         const std::vector<std::uint8_t> bytes = tests::packs::read_bytes(inner);
         zip_of(p, {{"inner.mcpack", std::string(bytes.begin(), bytes.end())}});
         fs::remove(inner);
       },
       packs::Reason::NoManifest, "in inner.mcpack"},
      {"the same pack twice",
       [](const fs::path& p) {
         // Two folders with one UUID. The importer cannot tell which is meant, so it refuses both.
         zip_of(p, {{"a/manifest.json", kGoodManifest}, {"b/manifest.json", kGoodManifest}});
       },
       packs::Reason::DuplicatePack, "Bad"},
  };
}

TEST_F(GameFolder, every_bad_archive_is_refused_with_its_reason_and_nothing_is_written) {
  // Something has to be installed first. With an empty game folder, a refusal that deleted or
  // changed a pack would go unnoticed.
  ASSERT_TRUE(import(addon("Installed", {1, 0, 0})).ok());
  const auto before = snapshot(game());
  for (const BadArchive& bad : bad_archives()) {
    SCOPED_TRACE(bad.name);
    const fs::path path = file("bad.mcaddon");
    bad.make(path);
    packs::Checked<packs::ImportReport> report = import(path);
    ASSERT_FALSE(report.ok());
    const packs::Refusal& refusal = report.error();
    EXPECT_EQ(refusal.reason, bad.reason) << refusal.message();
    // rfind with position 0 asks whether the message starts with the name, so the player reads
    // first which file is meant.
    EXPECT_EQ(refusal.message().rfind("bad.mcaddon", 0), 0u) << refusal.message();
    EXPECT_NE(refusal.detail.find(bad.detail), std::string::npos) << refusal.message();
    // Checked after each row against one snapshot, so a row that leaves something behind is named
    // by its own trace.
    EXPECT_EQ(snapshot(game()), before);
    fs::remove(path);
  }
}

TEST(FolderName, keeps_safe_characters_of_the_packs_name) {
  EXPECT_EQ(packs::folder_name_for("Dragon Mounts"), "Dragon_Mounts");
  // C2 A7 is the section sign in UTF-8, which with the 6 after it forms a colour code; both are
  // dropped. The literal is split because \xA7 followed by 6 would be read as one longer hex
  // number. Two spaces give one underscore, and the dot gives one too.
  EXPECT_EQ(packs::folder_name_for("\xC2\xA7"
                                   "6Gold  Pack v1.2"),
            "Gold_Pack_v1_2");
  // Dots and slashes at the start vanish and leave no underscores, so a name cannot lead out of
  // the packs folder.
  EXPECT_EQ(packs::folder_name_for("../../etc"), "etc");
  // None of these letters is kept, and an empty folder name would mean the parent folder itself,
  // so a fixed name takes its place.
  EXPECT_EQ(packs::folder_name_for("Драконы"), "pack");
  // Names are cut at 64 characters, far below what file systems allow for one part.
  EXPECT_EQ(packs::folder_name_for(std::string(300, 'a')).size(), 64u);
}

}  // namespace
