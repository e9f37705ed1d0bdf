// The gallery stand-in: stores exactly the bytes it accepts, refuses without writing anything,
// replaces atomically, reports every call, and posts its completion instead of calling it inline.
#include "sdk/gallery/gallery_stand_in.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "sdk/gallery/png_check.hpp"
#include "tests/support/file_bytes.hpp"
#include "tests/support/png_bytes.hpp"

namespace {
namespace fs = std::filesystem;
using platform::GalleryStatus;
using testing_support::bytes_of;
using testing_support::make_png;

// Every path below `root`, relative, so a test sees stray and temporary files too.
std::vector<std::string> tree(const fs::path& root) {
  // The fixture does not create the gallery root, and recursive_directory_iterator throws on a
  // missing folder, so a root that was never written to has to count as an empty tree.
  std::vector<std::string> out;
  if (!fs::exists(root)) {
    return out;
  }
  // Folders are entries too, so one image in one album gives two paths, the album and the file
  // inside it. An album left behind without an image is therefore visible to the tests.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    out.push_back(fs::relative(entry.path(), root).string());
  }
  // Directory iteration has no defined order. Sorting lets the tests compare the result with a
  // literal list.
  std::sort(out.begin(), out.end());
  return out;
}

// Gives a test its own temporary folder with the gallery root one level below it. Checks on root_
// see what the gallery stores; checks on base_ also see the root folder itself and anything
// written beside it. The two callbacks only record: posted completions wait in posted_ until a
// test runs them, and reported calls gather in calls_.
class GalleryStandInTest : public ::testing::Test {
 protected:
  GalleryStandInTest() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the same
    // string then holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "gallery-test-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    // This is just a path. Nothing creates the folder here, so the first accepted save has to, and
    // a refused save can be checked by finding base_ still empty.
    root_ = base_ / "Pictures";
    gallery_ = std::make_unique<sdk::GalleryStandIn>(
        root_.string(), [this](std::function<void()> fn) { posted_.push_back(std::move(fn)); });
    gallery_->on_call = [this](const sdk::GalleryCall& call) { calls_.push_back(call); };
  }
  ~GalleryStandInTest() override {
    // The overload taking an error_code does not throw for a file system error. An exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  fs::path base_;
  fs::path root_;
  std::unique_ptr<sdk::GalleryStandIn> gallery_;
  std::vector<std::function<void()>> posted_;
  std::vector<sdk::GalleryCall> calls_;
};

TEST_F(GalleryStandInTest, an_accepted_image_is_stored_byte_for_byte_in_its_album_folder) {
  const auto png = make_png(4, 3);
  int completions = 0;
  const auto status =
      gallery_->save_image(png, "Skins Minecraft", "skin1.png", [&] { ++completions; });
  EXPECT_EQ(status, GalleryStatus::Granted);
  EXPECT_EQ(testing_support::read_file_bytes(root_ / "Skins Minecraft" / "skin1.png"), png);
  // Comparing the complete tree, not just the image, shows that no temporary file stays behind
  // after the save.
  EXPECT_EQ(tree(root_),
            (std::vector<std::string>{"Skins Minecraft", "Skins Minecraft/skin1.png"}));
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].album, "Skins Minecraft");
  EXPECT_EQ(calls_[0].file_name, "skin1.png");
  EXPECT_EQ(calls_[0].size, png.size());
  EXPECT_EQ(calls_[0].path, (root_ / "Skins Minecraft" / "skin1.png").string());
  EXPECT_TRUE(calls_[0].reason.empty());
  // The completion reaches the frame thread later, never from inside the call.
  EXPECT_EQ(completions, 0);
  // Must stop the test on a mismatch, because the next line indexes the list.
  ASSERT_EQ(posted_.size(), 1u);
  posted_[0]();
  EXPECT_EQ(completions, 1);
}

// The callback argument is left out here. Posting an empty function would go unnoticed until the
// frame thread ran it, and calling an empty std::function throws.
TEST_F(GalleryStandInTest, a_save_without_a_completion_callback_posts_nothing) {
  EXPECT_EQ(gallery_->save_image(make_png(1, 1), "Skins Minecraft", "a.png"),
            GalleryStatus::Granted);
  EXPECT_TRUE(posted_.empty());
}

TEST_F(GalleryStandInTest, refused_saves_write_nothing_and_say_why) {
  const auto png = make_png(2, 2);
  auto without_iend = png;
  // A PNG ends with the IEND chunk, which has no data: 4 bytes of length, 4 of type and 4 of
  // checksum make the 12 bytes cut off here.
  without_iend.resize(png.size() - 12);
  auto bad_crc = png;
  // The IHDR checksum starts at offset 29: 8 bytes of signature, 4 of length, 4 of type and 13 of
  // header data. Flipping one bit makes it wrong whatever its value was.
  bad_crc[29] ^= std::byte{0x01};  // a byte of the IHDR checksum
  auto zero_width = make_png(0, 2);
  auto bad_depth = png;
  // The bit depth sits at offset 24, after 8 bytes of signature, 4 of length, 4 of type, 4 of
  // width and 4 of height. PNG allows 1, 2, 4, 8 and 16.
  bad_depth[24] = std::byte{3};  // bit depth 3 does not exist
  struct Row {
    const char* what;
    std::string album;
    std::string file;
    std::vector<std::byte> bytes;
    GalleryStatus status;
  };
  // The rows that expect InvalidName carry a good PNG, and the rows that expect NotAnImage carry
  // good names, so a row has one cause for its refusal. The NUL row passes the length 7
  // explicitly, since a string built from the bare literal would end after the "a".
  const std::vector<Row> rows = {
      {"an empty album", "", "a.png", png, GalleryStatus::InvalidName},
      {"album .", ".", "a.png", png, GalleryStatus::InvalidName},
      {"album ..", "..", "a.png", png, GalleryStatus::InvalidName},
      {"album with a slash", "a/b", "a.png", png, GalleryStatus::InvalidName},
      {"album with a backslash", "a\\b", "a.png", png, GalleryStatus::InvalidName},
      {"an empty file name", "Skins", "", png, GalleryStatus::InvalidName},
      {"file .", "Skins", ".", png, GalleryStatus::InvalidName},
      {"file ..", "Skins", "..", png, GalleryStatus::InvalidName},
      {"file climbing out", "Skins", "../escape.png", png, GalleryStatus::InvalidName},
      {"file with a folder", "Skins", "sub/a.png", png, GalleryStatus::InvalidName},
      {"file with a NUL", "Skins", std::string("a\0b.png", 7), png, GalleryStatus::InvalidName},
      {"no bytes", "Skins", "a.png", {}, GalleryStatus::NotAnImage},
      {"text", "Skins", "a.png", bytes_of("hello, not a picture at all, honestly"),
       GalleryStatus::NotAnImage},
      {"a JPEG", "Skins", "a.png",
       bytes_of("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00 padding..."),
       GalleryStatus::NotAnImage},
      {"only the signature", "Skins", "a.png", std::vector<std::byte>(png.begin(), png.begin() + 8),
       GalleryStatus::NotAnImage},
      {"a truncated PNG", "Skins", "a.png", without_iend, GalleryStatus::NotAnImage},
      {"a damaged IHDR", "Skins", "a.png", bad_crc, GalleryStatus::NotAnImage},
      {"zero width", "Skins", "a.png", zero_width, GalleryStatus::NotAnImage},
      {"an impossible bit depth", "Skins", "a.png", bad_depth, GalleryStatus::NotAnImage},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Cleared for each row so that the size check below counts this row's call alone. The folder
    // and posted_ are not reset, so anything a row leaves there also fails the rows after it.
    calls_.clear();
    bool completed = false;
    EXPECT_EQ(gallery_->save_image(row.bytes, row.album, row.file, [&] { completed = true; }),
              row.status);
    // Looks at base_ because an escaping name can land outside the root: album ".." with "a.png"
    // would give base_/a.png, which a look at root_ would miss. It also shows that not even the
    // root or album folder was created.
    EXPECT_TRUE(tree(base_).empty()) << "wrote " << ::testing::PrintToString(tree(base_));
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].status, row.status);
    EXPECT_FALSE(calls_[0].reason.empty());
    EXPECT_TRUE(calls_[0].path.empty());
    EXPECT_TRUE(posted_.empty());
    // The check on posted_ catches a completion that was queued; this one catches a completion
    // called directly from inside the save.
    EXPECT_FALSE(completed);
  }
}

TEST_F(GalleryStandInTest, without_storage_permission_nothing_is_written) {
  gallery_->set_permission_granted(false);
  EXPECT_EQ(gallery_->save_image(make_png(2, 2), "Skins Minecraft", "skin1.png"),
            GalleryStatus::Denied);
  EXPECT_TRUE(tree(base_).empty());
  // The same save on the same object now succeeds, so the permission is what decided the first
  // result, and a denial does not stick.
  gallery_->set_permission_granted(true);
  EXPECT_EQ(gallery_->save_image(make_png(2, 2), "Skins Minecraft", "skin1.png"),
            GalleryStatus::Granted);
}

// Refusing "." and ".." must not turn into refusing names that merely begin with dots. Spaces and
// non-ASCII letters are accepted as well, and the name on disk is the one that was given.
TEST_F(GalleryStandInTest, names_that_only_look_odd_stay_inside_the_album) {
  for (const char* name : {".png", "..png", "skin 1.png", "скин.png"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(gallery_->save_image(make_png(1, 1), "Skins Minecraft", name),
              GalleryStatus::Granted);
    EXPECT_TRUE(fs::is_regular_file(root_ / "Skins Minecraft" / name));
  }
}

TEST_F(GalleryStandInTest, saving_a_name_again_replaces_the_image_in_one_step) {
  // The two images differ in their dimensions, so the old and the new content can be told apart
  // below.
  const auto first = make_png(3, 3, 1);
  const auto second = make_png(5, 2, 2);
  const fs::path target = root_ / "Skins Minecraft" / "skin2.png";
  ASSERT_EQ(gallery_->save_image(first, "Skins Minecraft", "skin2.png"), GalleryStatus::Granted);
  // A reader that opened the earlier image keeps seeing all of it: the new one arrives by a
  // rename, never by rewriting the file in place.
  std::ifstream reader(target, std::ios::binary);
  ASSERT_EQ(gallery_->save_image(second, "Skins Minecraft", "skin2.png"), GalleryStatus::Granted);
  // Reads through the stream opened before the second save. After a rename the open file still
  // refers to the old data, while rewriting in place would show this reader new or cut-off bytes.
  std::vector<char> seen((std::istreambuf_iterator<char>(reader)),
                         std::istreambuf_iterator<char>());
  // The sizes have to match before memcmp, which would otherwise read past the end of the shorter
  // buffer.
  ASSERT_EQ(seen.size(), first.size());
  EXPECT_EQ(std::memcmp(seen.data(), first.data(), first.size()), 0);
  EXPECT_EQ(testing_support::read_file_bytes(target), second);
  EXPECT_EQ(tree(root_),
            (std::vector<std::string>{"Skins Minecraft", "Skins Minecraft/skin2.png"}));
}

TEST_F(GalleryStandInTest, a_refused_replacement_keeps_the_earlier_image) {
  const auto good = make_png(3, 3);
  ASSERT_EQ(gallery_->save_image(good, "Skins Minecraft", "skin2.png"), GalleryStatus::Granted);
  auto broken = make_png(3, 3, 9);
  // Half of the file is missing, so the save is refused although the names are good and the target
  // exists. The check has to come before anything touches the earlier image.
  broken.resize(broken.size() / 2);
  EXPECT_EQ(gallery_->save_image(broken, "Skins Minecraft", "skin2.png"),
            GalleryStatus::NotAnImage);
  EXPECT_EQ(testing_support::read_file_bytes(root_ / "Skins Minecraft" / "skin2.png"), good);
}

TEST_F(GalleryStandInTest, a_store_that_cannot_be_written_fails_cleanly) {
  // The album's name is taken by a file, and in a second album the image's name by a folder.
  fs::create_directories(root_);
  // The temporary stream is closed at the end of this statement, so the file is in place before
  // the save needs a folder of that name.
  std::ofstream(root_ / "Taken") << "a file";
  EXPECT_EQ(gallery_->save_image(make_png(1, 1), "Taken", "a.png"), GalleryStatus::WriteFailed);
  // A folder now stands where the image should go, and a file cannot be renamed over a folder. The
  // failure thus comes at the last step, when a temporary file could be left behind; the tree
  // below shows none.
  fs::create_directories(root_ / "Album" / "a.png");
  EXPECT_EQ(gallery_->save_image(make_png(1, 1), "Album", "a.png"), GalleryStatus::WriteFailed);
  EXPECT_EQ(tree(root_), (std::vector<std::string>{"Album", "Album/a.png", "Taken"}));
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_NE(calls_[1].reason.find("a.png"), std::string::npos) << calls_[1].reason;
  EXPECT_TRUE(posted_.empty());
}

TEST_F(GalleryStandInTest, a_full_disk_refuses_the_save_and_leaves_no_partial_file) {
  // The fault is set through a free function and not on the fixture, so it outlives this object
  // unless cleared. The save is checked with EXPECT, which lets the test go on to the reset even
  // when the check fails.
  engine::io::set_write_fault_folder(root_.string());
  EXPECT_EQ(gallery_->save_image(make_png(2, 2), "Album", "a.png"), GalleryStatus::WriteFailed);
  engine::io::set_write_fault_folder(std::nullopt);
  // The album folder was created before the write failed and stays; neither the image nor a
  // temporary file does.
  EXPECT_EQ(tree(root_), std::vector<std::string>{"Album"});
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_NE(calls_[0].reason.find("No space left on device"), std::string::npos)
      << calls_[0].reason;
  EXPECT_TRUE(posted_.empty());
}

TEST(PngCheck, a_real_image_passes_and_a_damaged_one_says_what_is_wrong) {
  EXPECT_TRUE(sdk::check_png_image(make_png(300, 200)));
  auto bad_data = make_png(300, 200);
  // The last 12 bytes are the IEND chunk and the 4 before them the checksum of the image data, so
  // the data ends 17 bytes from the end. Offset 20 from the end is within its last four bytes.
  bad_data[bad_data.size() - 20] ^= std::byte{0x01};  // the last bytes of the image data
  const auto refused = sdk::check_png_image(bad_data);
  // Must stop the test if the image passes, because the next line reads the error.
  ASSERT_FALSE(refused);
  EXPECT_FALSE(refused.error().message.empty());
}

}  // namespace
