// The parts of an import that touch the game folder's file system directly: the lock that keeps
// two imports from committing at once, the staging folder packs are unpacked into (on the game
// folder's own file system, so that they go into place by renames), the writer of staged files,
// and the one sync that makes them durable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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
// Small files are collected whole and created by a few writer threads (creating files is most
// of the cost of a pack of many small ones); larger ones are written as they come. Each thread
// has one file open at a time.
class StagedWriter {
 public:
  StagedWriter(std::filesystem::path game_folder, std::string file, SyncMethod method);

  // Makes the folder `relative` (to the game folder) and its parents; `shown` names it in
  // refusals as the player will know it ("behavior_packs/Dragons/entities").
  Checked<void> make_folder(const std::filesystem::path& relative, const std::string& shown);
  // Starts the new file `relative`; write() appends to it, close() ends it. A refusal may be
  // for a file before it that a writer thread failed to write.
  Checked<void> create(const std::filesystem::path& relative, std::string shown);
  Checked<void> write(const void* data, std::size_t size);
  Checked<void> close();
  // Every file so far written, not yet durable.
  Checked<void> flush();
  // Every file so far written, on the device.
  Checked<void> sync();

  ~StagedWriter();
  StagedWriter(const StagedWriter&) = delete;
  StagedWriter& operator=(const StagedWriter&) = delete;

 private:
  struct Job;
  struct Pool;

  Refusal fail(const std::string& what, int error_number) const;
  Checked<void> failure();
  Checked<void> open_direct(const std::filesystem::path& relative, std::string shown);
  void enqueue(Job job);
  void work();

  std::filesystem::path game_;
  std::string file_;
  SyncMethod method_;
  std::unique_ptr<Pool> pool_;
  int game_fd_ = -1;
  int open_error_ = 0;
  std::unique_ptr<Job> pending_;  // the small file being collected
  int fd_ = -1;                   // the large file being written
  int folder_fd_ = -1;
  std::filesystem::path folder_;  // the folder folder_fd_ is open on
  std::filesystem::path current_;
  std::string shown_;
  std::uint64_t written_ = 0;                   // of the current file
  std::uint64_t kicked_ = 0;                    // of it handed to the device
  std::vector<std::filesystem::path> files_;    // for SyncMethod::EachFile (under the pool's lock)
  std::vector<std::filesystem::path> folders_;  // every folder made, parents first
  std::unordered_set<std::string> known_;       // folders made or found
};

}  // namespace packs
