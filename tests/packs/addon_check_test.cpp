// The check before the hand-off: it keeps from the game only an archive that would do harm,
// never a pack the game takes for what its manifest says.
#include "packs/addon_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "tests/packs/pack_fixtures.hpp"
#include "tests/packs/zip_maker.hpp"

namespace {

namespace fs = std::filesystem;
using tests::packs::RawEntry;

// A strict reader would stumble here several times: JSON has no comments, the format is 3, and the
// versions are strings where the older form uses arrays of numbers. The rows below use it as a
// manifest that must not be a reason to refuse.
const std::string kFormatThree = R"(// a pack from a newer game
{"format_version": 3, "header": {"name": "N", "uuid": "b0495c0f-c107-4257-97d3-b7dca1522bca",
 "version": "1.0.0-beta", "min_engine_version": "1.21.90", "pack_scope": "global"},
 "modules": [{"type": "data", "uuid": "3aef3a3c-401e-455d-9dfd-7577ccfdbca7",
              "version": "1.0.0"}], "settings": [{"type": "label", "text": "x"}]})";

// Returns the bytes of a finished archive, to be put as an entry into another one. The file is
// written in the scratch folder and removed at once, because the test later demands that the
// add-on is alone there.
std::string zip_bytes(const fs::path& scratch, const std::vector<RawEntry>& entries) {
  const fs::path path = scratch / "inner.zip";
  tests::packs::make_zip(path, entries);
  const std::vector<std::uint8_t> bytes = tests::packs::read_bytes(path);
  fs::remove(path);
  return std::string(bytes.begin(), bytes.end());
}

struct Row {
  const char* name;
  // A function and not a list, so that the entries are built when the row runs: nested archives
  // need the scratch folder, and the 48 MB entry exists only for its own row.
  std::function<std::vector<RawEntry>(const fs::path& scratch)> entries;
  std::function<void(const fs::path&)> spoil = nullptr;  // done to the finished archive
  std::optional<packs::Reason> refused;                  // unset: handed to the game
};

TEST(AddonCheck, refuses_only_archives_that_would_do_harm) {
  tests::packs::TempFolder temp;
  const std::vector<Row> rows = {
      // The game reads these itself: a format, fields or syntax this app does not know are no
      // harm, and neither is a manifest the game will refuse with its own message.
      {"format 3, comments and newer fields",
       [](const fs::path&) {
         return std::vector<RawEntry>{{"manifest.json", kFormatThree}};
       }},
      {"a format that does not exist yet",
       [](const fs::path&) {
         return std::vector<RawEntry>{{"manifest.json", R"({"format_version": 9})"}};
       }},
      {"a manifest.json that is not JSON",
       [](const fs::path&) {
         return std::vector<RawEntry>{{"manifest.json", "{,"}};
       }},
      {"nested packs of a newer format",
       [](const fs::path& s) {
         return std::vector<RawEntry>{
             {"a.mcpack", zip_bytes(s, {{"manifest.json", kFormatThree}})}};
       }},
      // Hostile or damaged: the game, or the phone, would be harmed.
      {"a name that climbs out",
       [](const fs::path&) {
         // Two steps up would leave the folder the archive is unpacked into. The valid manifest
         // beside it shows that one bad name is enough to refuse the whole file.
         return std::vector<RawEntry>{{"manifest.json", kFormatThree}, {"../../x", "x"}};
       },
       nullptr, packs::Reason::UnsafeName},
      {"a link",
       [](const fs::path&) {
         // Octal 0120777 is a Unix mode: 0120000 marks a symbolic link and 0777 its permissions.
         // The entry's data, /etc, is then the link's target.
         return std::vector<RawEntry>{{"manifest.json", kFormatThree}, {"l", "/etc", 0120777}};
       },
       nullptr, packs::Reason::Link},
      {"a bomb",
       [](const fs::path&) {
         // 48 shifted left by 20 is 50,331,648 bytes. Zeros deflate to a tiny part of that, so the
         // archive is small and its danger shows only in the unpacked size.
         return std::vector<RawEntry>{{"manifest.json", kFormatThree},
                                      {"zeros", std::string(48u << 20, '\0')}};
       },
       nullptr, packs::Reason::TooLarge},
      {"a name no disk holds",
       [](const fs::path&) {
         return std::vector<RawEntry>{{"manifest.json", kFormatThree},
                                      {std::string(256, 'n'), "x"}};
       },
       nullptr, packs::Reason::BadName},
      {"a checksum that does not match",
       [](const fs::path&) {
         return std::vector<RawEntry>{{"manifest.json", kFormatThree},
                                      {"t.png", std::string(4000, 'a'), 0100644, false}};
       },
       [](const fs::path& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // The extra parentheses keep this from being parsed as a function declaration.
         std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
         // The first run of 100 letters marks where the stored data begins, and the byte 50
         // further on becomes b. Sizes and headers stay right, so the checksum is what gives the
         // damage away. The seek is also needed before a file stream may turn from reading to
         // writing.
         f.seekp(static_cast<std::streamoff>(bytes.find(std::string(100, 'a')) + 50));
         f.put('b');
       },
       packs::Reason::Damaged},
      {"cut short",
       [](const fs::path&) {
         return std::vector<RawEntry>{{"manifest.json", kFormatThree},
                                      {"big.bin", std::string(100000, 'x')}};
       },
       [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }, packs::Reason::Damaged},
      {"a hostile name inside a nested pack",
       [](const fs::path& s) {
         return std::vector<RawEntry>{
             {"a.mcpack", zip_bytes(s, {{"manifest.json", kFormatThree}, {"/etc/x", "x"}})}};
       },
       nullptr, packs::Reason::UnsafeName},
      {"a nested pack that is not an archive",
       [](const fs::path&) {
         return std::vector<RawEntry>{{"a.mcpack", "a letter"}};
       },
       nullptr, packs::Reason::NotAnArchive},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path path = temp.path() / "addon.mcaddon";
    tests::packs::make_zip(path, row.entries(temp.path()));
    if (row.spoil) {
      row.spoil(path);
    }
    // The work folder passed last is the one that holds the archive, so anything the check unpacks
    // and forgets shows up in the listing below.
    const packs::Checked<void> checked =
        packs::check_addon_archive(path, "addon.mcaddon", temp.path());
    if (!row.refused) {
      EXPECT_TRUE(checked.ok()) << checked.error().message();
    } else {
      // Stops the test here if the archive was accepted, since there would be no error to read on
      // the next line.
      ASSERT_FALSE(checked.ok());
      EXPECT_EQ(checked.error().reason, *row.refused) << checked.error().message();
    }
    // Nothing is left beside the copy.
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(temp.path())) {
      left.push_back(item.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"addon.mcaddon"});
    fs::remove(path);
  }
}

TEST(AddonCheck, no_room_to_unpack_a_nested_pack_says_so_without_a_path) {
  tests::packs::TempFolder temp;
  const fs::path path = temp.path() / "addon.mcaddon";
  tests::packs::make_zip(path, {{"a.mcpack", zip_bytes(temp.path(), {{"manifest.json", "{}"}})}});
  // The fault is set after the archive is built, because building it writes into this same folder.
  engine::io::set_write_fault_folder(temp.path().string());
  const packs::Checked<void> checked =
      packs::check_addon_archive(path, "addon.mcaddon", temp.path());
  // Cleared before the assertions: a failed ASSERT leaves the function at once, and the fault
  // would stay on for the tests that follow.
  engine::io::set_write_fault_folder(std::nullopt);
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(packs::check_failure_text(checked.error()),
            "cannot check addon.mcaddon: \"a.mcpack\" could not be unpacked to be checked: No "
            "space left on device");
}

}  // namespace
