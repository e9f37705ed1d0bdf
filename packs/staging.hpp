// The parts of an import that touch the game folder's file system directly: the lock that keeps
// two imports from committing at once, the staging folder packs are unpacked into (on the game
// folder's own file system, so that they go into place by renames), the writer of staged files,
// and the one sync that makes them durable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "packs/refusal.hpp"

namespace packs {

// Inside the game folder: <game>/.addon-staging/<one folder per import>/.
inline constexpr std::string_view kStagingFolder = ".addon-staging";

// How the staged files are made durable before they go into place: one syncfs(2) of the game
// folder's file system, or one fdatasync(2) of each staged file (and fsync of each new folder)
// in one pass at the end. Never a sync per file while writing.
enum class SyncMethod { FileSystem, EachFile };

// A name part no other import, of this process or another, picks: random, with a counter.
std::string unique_suffix();

// The refusal for a failed system call, with `what` (relative to the game folder, never a full
// path) and the system's words: the game folder is blamed for a full disk, a missing permission
// or a read-only disk, the computer for running out of open files or memory.
Refusal write_refusal(const std::string& file, const std::string& what, int error_number);
// The same from an engine error message ("cannot write /a/b: No space left on device"): only
// the system's words at its end are kept.
Refusal write_refusal(const std::string& file, const std::string& what, const std::string& message);

// fsync(2) of a folder, so the names created or renamed in it survive a power cut; 0 or errno.
int sync_folder(const std::filesystem::path& folder);

// An exclusive flock(2) on the game folder itself, held for one import or recovery: every
// process and thread that imports into the folder takes it, so commits never interleave.
class GameFolderLock {
 public:
  // Waits until the lock is free.
  static Checked<GameFolderLock> take(const std::filesystem::path& game_folder,
                                      const std::string& file);
  // Takes it only when it is free at once.
  static std::optional<GameFolderLock> try_take(const std::filesystem::path& game_folder);

  GameFolderLock(GameFolderLock&& other) noexcept;
  GameFolderLock& operator=(GameFolderLock&& other) noexcept;
  GameFolderLock(const GameFolderLock&) = delete;
  GameFolderLock& operator=(const GameFolderLock&) = delete;
  ~GameFolderLock();

 private:
  explicit GameFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Writes the files of the staged packs: each under a new folder, created with its parent
// folders as needed, written whole with no sync; sync() then makes all of them durable at once.
// Opens one file at a time.
class StagedWriter {
 public:
  StagedWriter(std::filesystem::path game_folder, std::string file, SyncMethod method);

  // Makes the folder `relative` (to the game folder) and its parents; `shown` names it in
  // refusals as the player will know it ("behavior_packs/Dragons/entities").
  Checked<void> make_folder(const std::filesystem::path& relative, const std::string& shown);
  // Creates the new file `relative`; write() appends to it, close() ends it.
  Checked<void> create(const std::filesystem::path& relative, std::string shown);
  Checked<void> write(const void* data, std::size_t size);
  Checked<void> close();
  // Everything written so far, on the device.
  Checked<void> sync();

  ~StagedWriter();
  StagedWriter(const StagedWriter&) = delete;
  StagedWriter& operator=(const StagedWriter&) = delete;

 private:
  Refusal fail(const std::string& what, int error_number) const;

  std::filesystem::path game_;
  std::string file_;
  SyncMethod method_;
  int game_fd_ = -1;
  int open_error_ = 0;
  int fd_ = -1;
  int folder_fd_ = -1;
  std::filesystem::path folder_;   // the folder folder_fd_ is open on
  std::filesystem::path current_;  // the file being written
  std::string shown_;
  std::uint64_t written_ = 0;                   // of the current file
  std::uint64_t kicked_ = 0;                    // of it handed to the device
  std::vector<std::filesystem::path> files_;    // for SyncMethod::EachFile
  std::vector<std::filesystem::path> folders_;  // every folder made, parents first
  std::unordered_set<std::string> known_;       // folders made or found
};

}  // namespace packs
