// Files for the engine's I/O: existence checks, whole-file writes that never leave a partial
// file behind, and the full-disk fault switch that the headless host's `fill-disk` turns on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/result.hpp"
#include "engine/io/unique_fd.hpp"

namespace engine::io {

// True when `path` names a regular file (symbolic links followed) that this process can see.
// A directory, a missing path, an empty path or one whose existence cannot be confirmed (no
// permission to search a folder on the way) is false.
bool file_exists(const std::string& path);

// How far commit() pushes the bytes. Synced (the default) makes the new file survive a power cut:
// the file's bytes reach the storage device before the rename, and the folder's entry after it,
// so after a crash the target holds either the earlier file or the complete new one, never an
// empty or partial one. Flushed only hands the bytes to the system, as cp does; a crash of the
// whole machine (not of the process) soon after can leave the renamed file empty.
enum class Durability { Flushed, Synced };

// Writes a file whole or not at all. open() creates a temporary file in the target's folder;
// chunks go into it; commit() closes it and renames it over the target in one step, so readers
// see either the earlier file or the complete new one. Without a commit the destructor removes
// the temporary file and the target is left as it was. Memory use is bounded by one copy buffer
// whatever the size of the file.
class AtomicFileWriter {
 public:
  // Where a copy from a file descriptor failed: reading the source or writing the target.
  enum class Side { Reading, Writing };
  struct CopyStep {
    std::size_t bytes = 0;  // copied by this call; 0 without a failure means the source ended
    std::optional<Side> failed;
    std::string error;  // "cannot read <source>: ..." or "cannot write <target>: ..."
  };

  [[nodiscard]] static Result<AtomicFileWriter> open(std::string target,
                                                     Durability durability = Durability::Synced);

  // Moves carry the temporary file and its descriptor along (each member owns its part); a
  // moved-from writer owns nothing and removes nothing.
  AtomicFileWriter(AtomicFileWriter&& other) noexcept = default;
  AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() = default;

  const std::string& target() const { return target_; }
  // The temporary file the bytes go into until commit(); empty once committed.
  const std::string& temporary_path() const { return temp_.path(); }
  std::uint64_t bytes_written() const { return bytes_written_; }

  // Appends the bytes. After a failure every later call fails with the same error.
  Result<void> write(std::span<const std::byte> bytes);
  // Appends up to `max_bytes` read from `source_fd` at its current offset, in the kernel where
  // the system allows it (no copy through this process). `source_name` goes into read errors.
  CopyStep write_from(int source_fd, const std::string& source_name, std::size_t max_bytes);

  // Pushes the bytes out and closes the temporary file; the slow half of a commit, which may run
  // on any thread. commit() calls it when it was not called before.
  Result<void> finish();
  // Renames the temporary file over the target, then (Synced) syncs the folder. A failed folder
  // sync is reported ("cannot sync the folder of <target> ...") although the new file is then
  // in place: it may not survive a power cut. The writer is spent afterwards. A disk that fills
  // after finish() (the fault switch) fails the folder sync in this way.
  Result<void> commit();

 private:
  // A file removed when its owner goes, unless kept (renamed into place).
  class TemporaryFile {
   public:
    TemporaryFile() = default;
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(TemporaryFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TemporaryFile& operator=(TemporaryFile&& other) noexcept {
      if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, {});
      }
      return *this;
    }
    ~TemporaryFile() { remove(); }
    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }

   private:
    void remove() noexcept;
    std::string path_;  // empty when there is nothing to remove
  };

  AtomicFileWriter(std::string target, std::string folder, std::string temp, int fd,
                   Durability durability);
  Result<void> check_fault();
  // Synced: asks the device to start writing the last `last_bytes` written, without waiting.
  void start_writeback(std::size_t last_bytes);
  // 0, or the errno of a failed sync of the target's folder.
  int sync_folder() const;
  Error fail(int error_number);
  Result<void> write_all(const std::byte* data, std::size_t size);

  std::string target_;
  std::string folder_;  // the target's folder, as the target names it
  // The descriptor is declared after the file, so it is closed before the file is removed.
  TemporaryFile temp_;
  UniqueFd fd_;
  Durability durability_ = Durability::Synced;
  bool finished_ = false;
  bool committed_ = false;
  [[maybe_unused]] bool kernel_copy_ = true;  // copy_file_range until the system refuses it once
  std::optional<Error> failure_;
  std::uint64_t bytes_written_ = 0;
  std::uint64_t fault_generation_ = 0;
  bool fault_hit_ = false;
  std::unique_ptr<std::byte[]> buffer_;  // only for copies the kernel will not do itself
};

// Creates or replaces `path` with exactly `bytes`, atomically as AtomicFileWriter does.
Result<void> write_file_atomic(const std::string& path, std::span<const std::byte> bytes,
                               Durability durability = Durability::Synced);

// Appends `line` and a newline to the file at `path` (created when missing) with one write() on a
// file opened for appending, so a record is whole or absent: another appender's record is never
// spliced into it. A write cut short (a full disk) is taken back off the file; should that fail
// too, the next append starts on a line of its own, so the torn tail never swallows a record.
Result<void> append_line(const std::string& path, std::string_view line);

// From this call on, every write into `folder` or any folder below it fails as a full disk
// would ("No space left on device"): opening a writer there fails, and so does the next write
// of a writer that was already open. With `room_left`, append_line still puts in that many
// bytes in all before it fails, as a disk with that much room would: a record cut in the middle.
// std::nullopt lifts the fault. Thread-safe. While no fault is set, writes pay one atomic load for
// the switch: no lock, no path resolved. A host reaches it through hosts::AppContext.
void set_write_fault_folder(std::optional<std::string> folder, std::uint64_t room_left = 0);
// True while the fault switch makes writes into `folder` fail, for writers of their own.
bool write_fault_applies(const std::string& folder);

}  // namespace engine::io
