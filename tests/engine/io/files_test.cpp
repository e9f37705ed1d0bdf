// Whole-file writes and the full-disk fault switch: a file is either the old one or the whole
// new one, never a part, and a refused write says which file and why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io_test_support.hpp"

namespace io = engine::io;
using io_test::as_bytes;
using io_test::names_in;
using io_test::read_text;
using io_test::write_text;

namespace {

// Links are followed: link.png counts because it leads to a regular file, while dangling.png does
// not because gone.png is never created. A folder and an empty path answer false as well.
TEST(FileExists, is_true_only_for_a_regular_file_that_can_be_seen) {
  io_test::ScratchFolder folder;
  write_text(folder / "skin.png", "png");
  std::filesystem::create_directory(folder / "dir");
  std::filesystem::create_symlink(folder / "skin.png", folder / "link.png");
  std::filesystem::create_symlink(folder / "gone.png", folder / "dangling.png");

  const struct {
    std::string path;
    bool exists;
  } cases[] = {
      {folder / "skin.png", true},      {folder / "link.png", true}, {folder / "gone.png", false},
      {folder / "dangling.png", false}, {folder / "dir", false},     {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(io::file_exists(c.path), c.exists) << c.path;
  }
}

// Two writes go in before the commit, so the test also shows that pieces are appended in order:
// "new " and "copy, longer" become one text of 16 bytes in place of the old 8.
TEST(AtomicFileWriter, the_target_keeps_its_old_bytes_until_the_commit_replaces_them_whole) {
  io_test::ScratchFolder folder;
  const std::string target = folder / "furn.mcpack";
  write_text(target, "old copy");

  auto writer = io::AtomicFileWriter::open(target);
  // The result must be checked before value() is used; ASSERT leaves the test on failure, where
  // EXPECT would go on to use a writer that does not exist.
  ASSERT_TRUE(writer.ok()) << writer.error().message;
  ASSERT_TRUE(writer.value().write(as_bytes("new ")).ok());
  ASSERT_TRUE(writer.value().write(as_bytes("copy, longer")).ok());
  // Looked at between the last write and the commit, the only moment at which a writer that wrote
  // into the target directly would show up.
  EXPECT_EQ(read_text(target), "old copy");
  EXPECT_EQ(names_in(folder.path()).size(), 2u) << "the bytes go to a temporary file beside it";

  ASSERT_TRUE(writer.value().commit().ok());
  EXPECT_EQ(read_text(target), "new copy, longer");
  // One name is left because the commit turns the temporary file into the target; a copy would
  // leave both.
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"furn.mcpack"});
}

// The inner block ends the writer's life, so the checks after it see what its destructor left
// behind.
TEST(AtomicFileWriter, a_writer_dropped_without_commit_leaves_the_folder_as_it_was) {
  io_test::ScratchFolder folder;
  const std::string target = folder / "furn.mcpack";
  write_text(target, "old copy");
  {
    auto writer = io::AtomicFileWriter::open(target);
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer.value().write(as_bytes("half of a new")).ok());
    // Finishing completes the temporary file but does not publish it. Even a finished writer must
    // be committed, or its bytes are thrown away.
    ASSERT_TRUE(writer.value().finish().ok());
  }
  EXPECT_EQ(read_text(target), "old copy");
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"furn.mcpack"});
}

// A move hands the temporary file on: the moved-from writer removes nothing, the new owner
// commits it, and a writer assigned over drops its own temporary file.
TEST(AtomicFileWriter, a_moved_writer_carries_its_file_and_one_assigned_over_drops_its_own) {
  io_test::ScratchFolder folder;
  const std::string target = folder / "furn.mcpack";
  auto opened = io::AtomicFileWriter::open(target);
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  io::AtomicFileWriter first = std::move(opened.value());
  ASSERT_TRUE(first.write(as_bytes("first ")).ok());
  // Kept as a copy of the string, since the path in `first` is empty once it has been moved from.
  const std::string first_temp = first.temporary_path();
  {
    io::AtomicFileWriter carried(std::move(first));
    EXPECT_EQ(carried.temporary_path(), first_temp);
    // Reading the moved-from writer is deliberate: the empty path is the state in which it has no
    // file to clean up.
    EXPECT_TRUE(first.temporary_path().empty());
    ASSERT_TRUE(carried.write(as_bytes("whole")).ok());

    auto other = io::AtomicFileWriter::open(folder / "other.mcpack");
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(other.value().write(as_bytes("dropped")).ok());
    // Both names are temporary files, one for each open writer. Neither target exists yet, as
    // nothing has been committed.
    EXPECT_EQ(names_in(folder.path()).size(), 2u);
    other.value() = std::move(carried);  // drops other's temporary file
    EXPECT_EQ(names_in(folder.path()),
              std::vector<std::string>{std::filesystem::path(first_temp).filename().string()});
    // The target travels with the temporary file: this writer was opened for other.mcpack, but
    // after the assignment it commits to furn.mcpack.
    ASSERT_TRUE(other.value().commit().ok());
  }
  // "first " was written before the moves and "whole" after the first of them, so the open file
  // and its position survived the hand-over. Both writers are destroyed by now, and neither took
  // the committed file with it.
  EXPECT_EQ(read_text(target), "first whole");
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"furn.mcpack"});
}

TEST(AtomicFileWriter, a_new_file_gets_the_permissions_the_umask_allows) {
  io_test::ScratchFolder folder;
  // The umask belongs to the whole process, so it is fixed here to make the result independent of
  // the shell that runs the test, and the earlier value is put back after the write. A new file
  // asks for 0666, and 0666 without the bits of 022 is 0644.
  const mode_t previous = ::umask(022);
  ASSERT_TRUE(io::write_file_atomic(folder / "a.mcaddon", as_bytes("x")).ok());
  ::umask(previous);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "a.mcaddon").c_str(), &info), 0);
  // The mask 0777 drops the file-type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "a private temporary file's 0600 must not leak through";
}

// One target lies in a folder that does not exist, the other is itself a folder. In both cases the
// message must name the path the caller gave, not the temporary file, which would mean nothing to
// the caller.
TEST(WriteFileAtomic, a_target_that_cannot_be_written_is_named_with_the_reason) {
  io_test::ScratchFolder folder;
  std::filesystem::create_directory(folder / "a.mcaddon");
  const struct {
    std::string target;
    std::string error;
  } cases[] = {
      {folder / "missing/a.mcaddon",
       "cannot write " + (folder / "missing/a.mcaddon") + ": No such file or directory"},
      {folder / "a.mcaddon", "cannot write " + (folder / "a.mcaddon") + ": Is a directory"},
  };
  for (const auto& c : cases) {
    auto written = io::write_file_atomic(c.target, as_bytes("bytes"));
    ASSERT_FALSE(written.ok()) << c.target;
    EXPECT_EQ(written.error().message, c.error);
  }
  // A failed write cleans up after itself: no temporary file stays, and the missing parent folder
  // was not created on the way.
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"a.mcaddon"});
}

// The cases tell a comparison of folders from a comparison of text. "data/../data" leaves and
// comes back, so it fails; "data/../other" starts with the faulty folder's path but ends outside
// it, so it is written.
TEST(WriteFault, every_write_into_the_folder_or_below_fails_as_a_full_disk_and_nothing_else_does) {
  io_test::ScratchFolder folder;
  io_test::FaultGuard guard;
  const std::string data = folder / "data";
  write_text(data + "/furn.mcpack", "old copy");
  std::filesystem::create_directories(data + "/sub");
  std::filesystem::create_directories(folder / "data2");
  std::filesystem::create_directories(folder / "other");

  // Given with a trailing separator: the same folder.
  io::set_write_fault_folder(data + "/");
  const struct {
    std::string target;
    bool fails;
  } cases[] = {
      {data + "/furn.mcpack", true},
      {data + "/sub/x.mcaddon", true},
      {data + "/../data/y.mcaddon", true},
      {folder / "data2/x.mcaddon", false},  // shares a prefix, is not below
      {data + "/../other/x.mcaddon", false},
  };
  for (const auto& c : cases) {
    auto written = io::write_file_atomic(c.target, as_bytes("new copy"));
    EXPECT_EQ(!written.ok(), c.fails) << c.target;
    // error() is read only when there is one. A case that wrongly succeeds has already been
    // reported by the check above. The message keeps the target as it was spelled, with any ".."
    // still in it.
    if (c.fails && !written.ok()) {
      EXPECT_EQ(written.error().message, "cannot write " + c.target + ": No space left on device");
    }
  }
  EXPECT_EQ(read_text(data + "/furn.mcpack"), "old copy");
  // Neither the refused targets nor temporary files for them were left in the folder.
  EXPECT_EQ(names_in(data), (std::vector<std::string>{"furn.mcpack", "sub"}));
  EXPECT_TRUE(names_in(data + "/sub").empty());

  // The same write succeeds once the switch is off, which shows that the switch caused the
  // refusals and not the folder or its permissions.
  io::set_write_fault_folder(std::nullopt);
  ASSERT_TRUE(io::write_file_atomic(data + "/furn.mcpack", as_bytes("new copy")).ok());
  EXPECT_EQ(read_text(data + "/furn.mcpack"), "new copy");
}

// The fault is looked up at each write, not just when the writer is opened, so a disk can fill in
// the middle of a file.
TEST(WriteFault, a_writer_open_before_the_disk_filled_fails_at_its_next_write_and_keeps_the_old) {
  io_test::ScratchFolder folder;
  io_test::FaultGuard guard;
  const std::string target = folder / "furn.mcpack";
  write_text(target, "old copy");

  {
    auto writer = io::AtomicFileWriter::open(target);
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer.value().write(as_bytes("first half")).ok());
    io::set_write_fault_folder(folder.path());

    auto second = writer.value().write(as_bytes("second half"));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().message, "cannot write " + target + ": No space left on device");
    // Lifting the fault does not revive a writer that already lost bytes.
    io::set_write_fault_folder(std::nullopt);
    // The temporary file lacks "second half". Accepting more bytes, or a commit, would publish a
    // file with a hole in it, so the first failure is final for this writer.
    EXPECT_FALSE(writer.value().write(as_bytes("more")).ok());
    EXPECT_FALSE(writer.value().commit().ok());
  }
  // Checked after the block, when the failed writer has been destroyed and has removed its
  // temporary file.
  EXPECT_EQ(read_text(target), "old copy");
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"furn.mcpack"});
}

TEST(WriteFault, a_writer_open_through_a_link_fails_once_the_folder_it_reaches_fills) {
  io_test::ScratchFolder folder;
  io_test::FaultGuard guard;
  const std::string real = folder / "data";
  const std::string link = folder / "link";
  std::filesystem::create_directories(real);
  std::filesystem::create_directory_symlink(real, link);

  // The writer is opened before the fault is set and under the link's name, so the later match
  // cannot rest on the two paths being spelled alike.
  auto writer = io::AtomicFileWriter::open(link + "/furn.mcpack");
  ASSERT_TRUE(writer.ok());
  ASSERT_TRUE(writer.value().write(as_bytes("first half")).ok());
  // Named by its real path: the writer's folder, spelled through the link, is the same one.
  io::set_write_fault_folder(real);
  EXPECT_FALSE(writer.value().write(as_bytes("second half")).ok());
  // Appending a line and starting a new whole-file write obey the same switch as the open writer,
  // also when reached through the link.
  EXPECT_FALSE(io::append_line(link + "/events.jsonl", "{}").ok());
  EXPECT_FALSE(io::write_file_atomic(link + "/other.mcpack", as_bytes("x")).ok());
  io::set_write_fault_folder(std::nullopt);
  EXPECT_TRUE(io::append_line(link + "/events.jsonl", "{}").ok());
}

// An error from commit() does not always mean that the old file is still there. When only the
// folder's sync fails, the rename has already happened, and a caller must not take the old content
// for granted.
TEST(AtomicFileWriter, a_failed_folder_sync_is_reported_and_the_new_file_is_still_whole) {
  io_test::ScratchFolder folder;
  io_test::FaultGuard guard;
  const std::string target = folder / "a.mcaddon";
  write_text(target, "old copy");
  struct Case {
    const char* what;
    io::Durability durability;
    bool reported;
  };
  const Case cases[] = {
      {"synced (the default)", io::Durability::Synced, true},
      {"flushed: no folder sync to fail", io::Durability::Flushed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The round before left the fault on, and opening or writing would fail under it.
    io::set_write_fault_folder(std::nullopt);
    auto writer = io::AtomicFileWriter::open(target, c.durability);
    ASSERT_TRUE(writer.ok());
    // The case's name is part of the content, so each round can be told from the file the round
    // before left at the same target.
    ASSERT_TRUE(writer.value().write(as_bytes(std::string("new copy ") + c.what)).ok());
    // This has to come before the fault is set: with the file's own sync done, the folder's sync
    // is the only step of the commit left to fail.
    ASSERT_TRUE(writer.value().finish().ok()) << "the file's own sync";
    // The disk fills between the rename and the folder's sync.
    io::set_write_fault_folder(folder.path());
    const auto committed = writer.value().commit();
    EXPECT_EQ(!committed.ok(), c.reported);
    if (!committed.ok()) {
      EXPECT_EQ(committed.error().message,
                "cannot sync the folder of " + target +
                    " (the new file is in place, but may not survive a power cut): No space left "
                    "on device");
    }
    // Holds for both cases, reported or not: the new bytes are in place and whole.
    EXPECT_EQ(read_text(target), std::string("new copy ") + c.what);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"a.mcaddon"});
  }
}

}  // namespace
