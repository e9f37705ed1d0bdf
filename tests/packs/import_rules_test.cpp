// The importer takes what the game takes and refuses the rest without a crash: format 3 and
// commented manifests, the largest real archives and lower-version dependencies are imported;
// hostile JSON, names and sizes are refused with a short reason in a player's words; packs the
// game installed are recognised by UUID however their manifest is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "packs/importer.hpp"
#include "packs/pack_reader.hpp"
#include "packs/pack_writer.hpp"
#include "tests/packs/pack_fixtures.hpp"
#include "tests/packs/zip_maker.hpp"

namespace {

namespace fs = std::filesystem;
using tests::packs::RawEntry;

// Shared by manifest() as its default and by format_three() for the behaviour pack, so manifests
// built from either count as one and the same pack.
const std::string kPackUuid = "b0495c0f-c107-4257-97d3-b7dca1522bca";
const std::string kModuleUuid = "3aef3a3c-401e-455d-9dfd-7577ccfdbca7";

// A format 2 manifest with `header_extra` in its header and `extra` at its top level.
std::string manifest(const std::string& type, const std::string& header_extra = "",
                     const std::string& extra = "", const std::string& uuid = kPackUuid) {
  // The extras are pasted in as raw text, so one that is not empty must bring its own leading
  // comma: ", \"x\": 1e999" turns the end of the header into "version": [1, 0, 0], "x": 1e999}.
  return R"({"format_version": 2, "header": {"name": "Rules", "uuid": ")" + uuid +
         R"(", "version": [1, 0, 0])" + header_extra + R"(}, "modules": [{"type": ")" + type +
         R"(", "uuid": ")" + kModuleUuid + R"(", "version": [1, 0, 0]}])" + extra + "}";
}

// A skin pack whose skins.json is `skins`.
std::vector<RawEntry> skin_pack(const std::string& skins) {
  // The texture is three letters and no real image. The skins test below expects the import to
  // succeed with it, so these rows fail on their JSON and not on the picture.
  return {{"manifest.json", manifest("skin_pack")}, {"skins.json", skins}, {"knight.png", "png"}};
}

// Sets the 32-bit unpacked size of `name` in both its local header and the central index.
void declare_size(const fs::path& zip, const std::string& name, std::uint32_t size) {
  // Opening for both reading and writing keeps the content, so the size can be patched in place.
  // Opening for writing alone would empty the archive.
  std::fstream f(zip, std::ios::in | std::ios::out | std::ios::binary);
  // The iterators read straight from the buffer and leave the stream's state flags alone, so the
  // seekp below still works after the whole file was read.
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The unpacked size stands 22 bytes into a local header and 24 bytes into a central index
  // record. Both are patched so that the two copies agree and the false size is the only thing
  // wrong.
  for (const auto& [signature, offset] :
       {std::pair<std::string, std::size_t>{"PK\x03\x04", 22}, {"PK\x01\x02", 24}}) {
    for (std::size_t at = bytes.find(signature); at != std::string::npos;
         at = bytes.find(signature, at + 4)) {
      // The name follows the fixed part of the record, 30 bytes in a local header and 46 in the
      // index. The third signature byte, 3 or 1, tells which one was found. A chance signature
      // inside packed data is passed over unless the name also stands at that distance.
      const std::size_t name_at = at + (signature[2] == '\x03' ? 30 : 46);
      if (bytes.compare(name_at, name.size(), name) == 0) {
        f.seekp(static_cast<std::streamoff>(at + offset));
        for (int i = 0; i < 4; ++i) {
          // Zip numbers are little-endian, lowest byte first: 15 MiB is 0x00F00000 and is written
          // as 00 00 F0 00.
          f.put(static_cast<char>((size >> (8 * i)) & 0xFF));
        }
      }
    }
  }
}

// Archives lie beside the game folder and not in it, so making one never changes what folders()
// sees. GoogleTest builds a new fixture for each test, so no test starts with another's packs.
class ImportRules : public ::testing::Test {
 protected:
  // The folder must exist before folders() walks it, since the directory iterator throws on a
  // missing path.
  void SetUp() override { fs::create_directories(game()); }

  fs::path game() const { return temp_.path() / "com.mojang"; }
  fs::path file(const std::string& name) const { return temp_.path() / name; }
  // Only the file name is handed over as the name to show, which is why messages can start with
  // "taken.mcaddon" and need no path.
  packs::Checked<packs::ImportReport> import(const fs::path& path) {
    return packs::import_addon(path, path.filename().string(), game());
  }
  // Every folder under the game folder, relative to it.
  std::vector<std::string> folders() const {
    std::vector<std::string> out;
    for (const auto& item : fs::recursive_directory_iterator(game())) {
      // Keeps just the pack folders, two levels down: "behavior_packs/Old BP" has the game folder
      // as its grandparent, while "behavior_packs" itself and the folders inside a pack do not.
      if (item.is_directory() && item.path().parent_path().parent_path() == game()) {
        out.push_back(fs::relative(item.path(), game()).generic_string());
      }
    }
    // Directory order is unspecified, so the list is sorted before tests compare it with a fixed
    // one.
    std::sort(out.begin(), out.end());
    return out;
  }

  tests::packs::TempFolder temp_;
};

// One row of the refusal table. The test looks for detail inside the refusal's detail, not in the
// full message, so a row names just the words that matter.
struct Hostile {
  const char* name;
  // Writes the archive to the path it is given. Large contents are built when the row runs, so the
  // table itself stays small.
  std::function<void(const fs::path&)> make;
  packs::Reason reason;
  const char* detail;  // a part of the refusal's detail
};

std::vector<Hostile> hostile_archives() {
  return {
      {"a number beyond a double in manifest.json",
       [](const fs::path& p) {
         // A double ends near 1.8e308, so 1e999 is well-formed JSON with a value that cannot be
         // held. In an archive this refuses the pack; in an installed manifest the same number
         // must not hide it, as the last test shows.
         tests::packs::make_zip(p, {{"manifest.json", manifest("data", ", \"x\": 1e999")}});
       },
       packs::Reason::BadManifest, "manifest.json: line 1, column"},
      {"a number beyond a double in skins.json",
       [](const fs::path& p) {
         tests::packs::make_zip(
             p, skin_pack(R"({"skins": [{"texture": "knight.png", "size": -1e400}]})"));
       },
       packs::Reason::BadContent, "the number \"-1e400\" is too large"},
      {"a texture that is not a text",
       [](const fs::path& p) {
         // Skins are counted from 1 for the player, so the first element of the list is "skin 1".
         tests::packs::make_zip(
             p, skin_pack(R"({"skins": [{"texture": 7, "geometry": "geometry.humanoid"}]})"));
       },
       packs::Reason::BadContent, "skins.json: skin 1 has no \"texture\" text, but 7"},
      {"a geometry that is not a text",
       [](const fs::path& p) {
         // The refusal names the kind of value, "a list", and does not print what is in it, which
         // keeps the message short however large the value is.
         tests::packs::make_zip(
             p, skin_pack(R"({"skins": [{"texture": "knight.png", "geometry": [[1]]}]})"));
       },
       packs::Reason::BadContent, "\"knight.png\" has no geometry (a list)"},
      {"skins.json nested 100,000 deep",
       [](const fs::path& p) {
         // The brackets balance, so depth is the only thing wrong. A reader that called itself
         // once per level would go 100,000 calls deep, so the limit of 64 has to stop it on the
         // way down.
         tests::packs::make_zip(p, skin_pack(std::string(100000, '[') + std::string(100000, ']')));
       },
       packs::Reason::BadContent, "nests more than 64 levels"},
      {"a uuid nested 100,000 deep (a file of 1 KB)",
       [](const fs::path& p) {
         const std::string deep = std::string(100000, '[') + std::string(100000, ']');
         std::string m = manifest("data");
         // The two extra characters are the quotes around the UUID: 36 + 2 = 38 characters give
         // way to the nested list.
         m.replace(m.find("\"" + kPackUuid + "\""), kPackUuid.size() + 2, deep);
         tests::packs::make_zip(p, {{"manifest.json", m}});
         // Guards the row's claim that a tiny file can unpack into 200,000 brackets. ASSERT_LT
         // needs a function returning void, and on failure it leaves this lambda only, not the
         // test.
         ASSERT_LT(fs::file_size(p), 2000u);
       },
       packs::Reason::BadManifest, "nests more than 64 levels"},
      {"a 1 MB name in a refusal",
       [](const fs::path& p) {
         std::string m = manifest("data");
         // Both folders get the same manifest, so the pack is refused as a duplicate and its name
         // is quoted. The test's limit of 300 bytes then shows that the name was cut.
         m.replace(m.find("Rules"), 5, std::string(1000000, 'n'));
         tests::packs::make_zip(p, {{"a/manifest.json", m}, {"b/manifest.json", m}});
       },
       packs::Reason::DuplicatePack, "\"nnnn"},
      {"format_version 2 plus 2^32",
       [](const fs::path& p) {
         std::string m = manifest("data");
         // 4294967298 is 2^32 + 2, which becomes a valid 2 when squeezed into 32 bits. The refusal
         // must name the full number, so the check has to come before any narrowing.
         m.replace(m.find("\"format_version\": 2"), 19, "\"format_version\": 4294967298");
         tests::packs::make_zip(p, {{"manifest.json", m}});
       },
       packs::Reason::BadManifest, "format version 4294967298 is not 1, 2 or 3"},
      {"a name part longer than a disk holds",
       [](const fs::path& p) {
         // 300 letters and ".png" make 304 bytes. Common file systems stop at 255 for one name, so
         // this has to be refused by its name and not by a failed write.
         tests::packs::make_zip(p, {{"manifest.json", manifest("data")},
                                    {"textures/" + std::string(300, 'l') + ".png", "x"}});
       },
       packs::Reason::BadName, "has a part of 304 bytes"},
      {"a file where a folder must be",
       [](const fs::path& p) {
         tests::packs::make_zip(p, {{"manifest.json", manifest("data")},
                                    {"textures", "a file"},
                                    {"textures/a.png", "x"}});
       },
       packs::Reason::BadName, "\"textures\" is a file, but \"textures/a.png\" needs a folder"},
      {"a declared 4 GiB entry",
       [](const fs::path& p) {
         tests::packs::make_zip(p, {{"manifest.json", manifest("data")},
                                    {"big.bin", std::string(100, 'b'), 0100644, false}});
         // One below the value zip64 reserves, so it counts as a real size of almost 4 GiB and is
         // refused for its size, though the entry holds 100 bytes.
         declare_size(p, "big.bin", 0xFFFFFFFEu);
       },
       packs::Reason::TooLarge, "more than"},
      {"a 4 GiB size declared without its zip64 record",
       [](const fs::path& p) {
         tests::packs::make_zip(p, {{"manifest.json", manifest("data")},
                                    {"big.bin", std::string(100, 'b'), 0100644, false}});
         // All bits set means that the true size is in a zip64 record. Without that record there
         // is no size to judge, so the archive is damaged and not too large.
         declare_size(p, "big.bin", 0xFFFFFFFFu);
       },
       packs::Reason::Damaged, "its index is broken"},
      {"an entry declared larger than its data",
       [](const fs::path& p) {
         tests::packs::make_zip(p, {{"manifest.json", manifest("data")},
                                    {"big.bin", std::string(100, 'b'), 0100644, false}});
         // 15 MiB is low enough to pass as a size, so the refusal comes from comparing it with the
         // 100 bytes of data.
         declare_size(p, "big.bin", 15u << 20);
       },
       packs::Reason::Damaged, "\"big.bin\": its size in the archive's index does not match"},
      {"a manifest.json larger than any the game reads",
       [](const fs::path& p) {
         // Two MiB of spaces pack down to very little, so the limit has to look at the unpacked
         // size of the manifest.
         tests::packs::make_zip(
             p, {{"manifest.json",
                  manifest("data", ", \"pad\": \"" + std::string(2 << 20, ' ') + "\"")}});
       },
       packs::Reason::BadContent, "\"manifest.json\" is 2 MiB"},
  };
}

// Runs every row through the same import and the same checks on the message. A new kind of bad
// input needs only a new row above.
TEST_F(ImportRules, hostile_archives_are_refused_with_a_short_reason_and_no_crash) {
  for (const Hostile& h : hostile_archives()) {
    SCOPED_TRACE(h.name);
    const fs::path path = file("hostile.mcaddon");
    h.make(path);
    packs::Checked<packs::ImportReport> report = import(path);
    // The lines below read error(), which needs a refusal. A failure here ends the test, and the
    // trace names the row.
    ASSERT_FALSE(report.ok());
    const std::string message = report.error().message();
    // The printed message is cut to 400 bytes, so a refusal that does quote the 1 MB name cannot
    // flood the log.
    EXPECT_EQ(report.error().reason, h.reason) << message.substr(0, 400);
    EXPECT_NE(report.error().detail.find(h.detail), std::string::npos) << message.substr(0, 400);
    // A player's words and one short line: no machine path, no value quoted whole.
    EXPECT_LE(message.size(), 300u) << message.substr(0, 400);
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_EQ(message.find(temp_.path().string()), std::string::npos) << message;
    // The game folder started empty and no row may add to it, so this holds after each row and not
    // just the first.
    EXPECT_TRUE(folders().empty());
    fs::remove(path);
  }
}

// A behaviour pack and the resource pack it depends on, as manifest texts.
struct TwoPacks {
  std::string bp;
  std::string rp;
};

// The header UUID of the resource pack and the dependency of the behaviour pack. This match is
// what ties the two together.
const std::string kRpUuid = "7e1f0c11-2d6a-4f0b-9a51-0c6f5a3f1e22";

// Versions are texts here, not lists of three numbers as in manifest(). In the behaviour pack
// "1.2.0" stands three times, for header, module and dependency in that order, and the test below
// relies on the dependency being last.
TwoPacks format_three() {
  return {R"({"format_version": 3,
    "header": {"name": "Three BP", "uuid": ")" +
              kPackUuid +
              R"(", "version": "1.2.0", "min_engine_version": "1.21.50"},
    "modules": [{"type": "data", "uuid": ")" +
              kModuleUuid + R"(", "version": "1.2.0"}],
    "dependencies": [{"uuid": ")" +
              kRpUuid + R"(", "version": "1.2.0"}]})",
          R"({"format_version": 3,
    "header": {"name": "Three RP", "uuid": ")" +
              kRpUuid +
              R"(", "version": "1.2.0", "min_engine_version": "1.21.50"},
    "modules": [{"type": "resources", "uuid": "5b3e6f0a-1c2d-4e5f-8a9b-0c1d2e3f4a5b",
                 "version": "1.2.0"}]})"};
}

TEST_F(ImportRules, packs_the_game_takes_are_imported) {
  struct Row {
    const char* name;
    TwoPacks packs;
    std::string bp_version;
    // Compared whole, so an empty list demands that the import says nothing.
    std::vector<std::string> notes;
  };
  TwoPacks commented = format_three();
  commented.bp = "// made by hand\n" + commented.bp;
  commented.rp.insert(commented.rp.find("\"modules\""), "/* textures only */ ");
  // The inserted text ends with a comma, so the manifest stays well-formed. 1e300 still fits a
  // double, unlike the 1e999 of the refused row.
  TwoPacks newer_fields = format_three();
  newer_fields.bp.insert(newer_fields.bp.find("\"modules\""),
                         R"("settings": [{"type": "slider", "name": "speed", "min": 1e300}],
                            "capabilities": ["script_eval"], "metadata": {"authors": ["A"]}, )");
  TwoPacks older_dependency = format_three();
  // The last "1.2.0" is the dependency, seven characters with its quotes. The behaviour pack now
  // asks for 2.0.0 while the resource pack beside it stays at 1.2.0.
  older_dependency.bp.replace(older_dependency.bp.rfind("\"1.2.0\""), 7, "\"2.0.0\"");
  const Row rows[] = {
      {"format 3", format_three(), "1.2.0", {}},
      {"comments in manifest.json", commented, "1.2.0", {}},
      {"fields this app has never seen", newer_fields, "1.2.0", {}},
      {"a dependency the file holds at a lower version",
       older_dependency,
       "1.2.0",
       {"taken.mcaddon: \"Three BP\" asks for \"Three RP\" 2.0.0; the file holds the older "
        "1.2.0, which the game takes as it is"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share UUIDs and versions, so without a fresh game folder the second row would find
    // its packs already installed.
    fs::remove_all(game());
    fs::create_directories(game());
    const fs::path path = file("taken.mcaddon");
    tests::packs::make_zip(path, {{"bp/manifest.json", row.packs.bp},
                                  {"bp/entities/wolf.json", "{}"},
                                  {"rp/manifest.json", row.packs.rp},
                                  {"rp/textures/wolf.png", "png"}});
    packs::Checked<packs::ImportReport> report = import(path);
    ASSERT_TRUE(report.ok()) << report.error().message();
    ASSERT_EQ(report.value().packs.size(), 2u);
    // The folder comes from the pack's name, with the space made an underscore. Index 0 is the
    // behaviour pack, which also comes first in the archive.
    EXPECT_EQ(report.value().packs[0].folder, "behavior_packs/Three_BP");
    EXPECT_EQ(report.value().packs[0].version.to_string(), row.bp_version);
    EXPECT_EQ(report.value().notes, row.notes);
    EXPECT_TRUE(fs::is_regular_file(game() / "behavior_packs/Three_BP/entities/wolf.json"));
    EXPECT_TRUE(fs::is_regular_file(game() / "resource_packs/Three_RP/textures/wolf.png"));
  }
}

TEST_F(ImportRules, a_skin_pack_with_comments_in_skins_json_is_imported) {
  const fs::path path = file("skins.mcpack");
  // One comment of each style, the second between two members of an object, so skins.json gets the
  // same leniency as manifest.json.
  tests::packs::make_zip(path, skin_pack(R"({
    // one skin for now
    "skins": [{"localization_name": "knight", /* slim later */ "texture": "knight.png",
               "geometry": "geometry.humanoid.custom", "type": "free"}],
    "serialize_name": "Rules", "localization_name": "Rules"})"));
  packs::Checked<packs::ImportReport> report = import(path);
  ASSERT_TRUE(report.ok()) << report.error().message();
  EXPECT_TRUE(fs::is_regular_file(game() / "skin_packs/Rules/skins.json"));
}

TEST_F(ImportRules, the_largest_real_archive_is_taken_whole) {
  // As many entries as the game's vanilla packs with its sample packs in one .mcaddon: 21,043.
  // Most are folder entries here, so that the test writes few files and stays quick.
  std::vector<RawEntry> entries{{"bp/manifest.json", format_three().bp},
                                {"rp/manifest.json", format_three().rp}};
  // The files spread over 20 folders by remainder: number 25 goes to blocks/5/25.png.
  for (std::size_t i = 0; i < 1000; ++i) {
    entries.push_back(
        {"rp/textures/blocks/" + std::to_string(i % 20) + "/" + std::to_string(i) + ".png", "png",
         0100644, false});
  }
  // The total ends the loop, not i: 2 manifests and 1,000 textures leave 20,041 folder entries to
  // add.
  for (std::size_t i = 0; entries.size() < 21043; ++i) {
    // The trailing slash and the directory mode both mark a folder entry, which has no data.
    entries.push_back({"bp/structures/" + std::to_string(i) + "/", "", 040755, false});
  }
  const fs::path path = file("vanilla_and_samples.mcaddon");
  tests::packs::make_zip(path, entries);
  packs::Checked<packs::ImportReport> report = import(path);
  ASSERT_TRUE(report.ok()) << report.error().message();
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(game())) {
    files += item.is_regular_file() ? 1 : 0;
  }
  // 1,000 textures and 2 manifests. Folder entries must not turn into files.
  EXPECT_EQ(files, 1002u);
}

// Writes a pack folder into the game folder as the game would have installed it.
void install_by_hand(const fs::path& folder, const std::string& manifest_text) {
  fs::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the manifest is on disk before an
  // import looks for it.
  std::ofstream(folder / "manifest.json") << manifest_text;
}

TEST_F(ImportRules, a_pack_the_game_installed_is_known_by_uuid_however_its_manifest_is_written) {
  TwoPacks installed = format_three();
  installed.bp = "// installed long ago\n" + installed.bp;
  installed.bp.insert(installed.bp.find("\"modules\""), R"("x": 1e999, )");
  // The importer would have named this folder "Three_BP". Keeping another name proves that the
  // pack is found by its UUID and not by its folder.
  install_by_hand(game() / "behavior_packs" / "Old BP", installed.bp);
  install_by_hand(game() / "resource_packs" / "Old RP", installed.rp);
  // And one whose manifest does not read at all: passed over, never in the way.
  install_by_hand(game() / "resource_packs" / "Broken", "{\"header\": ");

  const fs::path same = file("same.mcaddon");
  tests::packs::make_zip(
      same, {{"bp/manifest.json", format_three().bp}, {"rp/manifest.json", format_three().rp}});
  packs::Checked<packs::ImportReport> again = import(same);
  ASSERT_TRUE(again.ok()) << again.error().message();
  // Same UUIDs and same 1.2.0, so nothing is to be done, and the folder list below must not gain a
  // "Three_BP".
  EXPECT_TRUE(again.value().already_installed());
  EXPECT_EQ(folders(), (std::vector<std::string>{"behavior_packs/Old BP", "resource_packs/Broken",
                                                 "resource_packs/Old RP"}));

  // A newer version goes into the same folders, an older one is refused.
  TwoPacks newer = format_three();
  for (std::string* m : {&newer.bp, &newer.rp}) {
    // The search can resume at the same place because the new text no longer matches. Header,
    // module and dependency all move to 1.3.0, so the two packs still fit each other.
    for (std::size_t at = m->find("\"1.2.0\""); at != std::string::npos;
         at = m->find("\"1.2.0\"", at)) {
      m->replace(at, 7, "\"1.3.0\"");
    }
  }
  const fs::path update = file("update.mcaddon");
  tests::packs::make_zip(update, {{"bp/manifest.json", newer.bp}, {"rp/manifest.json", newer.rp}});
  packs::Checked<packs::ImportReport> updated = import(update);
  ASSERT_TRUE(updated.ok()) << updated.error().message();
  EXPECT_EQ(updated.value().packs[0].state, packs::ImportedPack::State::Upgraded);
  // The update keeps the folder it found, so no second copy with the same UUID appears beside it.
  EXPECT_EQ(updated.value().packs[0].folder, "behavior_packs/Old BP");
  EXPECT_EQ(folders(), (std::vector<std::string>{"behavior_packs/Old BP", "resource_packs/Broken",
                                                 "resource_packs/Old RP"}));
  // The very file that was already installed a moment ago is now behind: it holds 1.2.0 and the
  // game folder 1.3.0.
  packs::Checked<packs::ImportReport> older = import(same);
  ASSERT_FALSE(older.ok());
  EXPECT_EQ(older.error().reason, packs::Reason::OlderVersion);
}

}  // namespace
