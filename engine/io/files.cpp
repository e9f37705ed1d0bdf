// Whole-file writes through a temporary file and a rename, and the full-disk fault switch.
#include "engine/io/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <utility>

#include "engine/io/system_error.hpp"

namespace engine::io {
namespace {

constexpr std::size_t kCopyBufferBytes = std::size_t{1} << 20;
// Leaves room for the dot, the random part and the suffix within a 255-byte file name.
constexpr std::size_t kTempBaseMaxBytes = 200;

// The full-disk fault: a test seam, so production writes must not pay for it. `armed` is read
// first and alone; only while a fault is set do writers canonicalise their folder and take the
// lock. The switch lives for the whole process, so a request worker still finishing a copy after
// its run ended never reads a freed switch.
struct FaultSwitch {
  std::atomic<bool> armed{false};
  std::mutex mutex;
  std::optional<std::string> folder;  // comparable_folder() of the full folder
  std::uint64_t room_left = 0;        // what appends may still put in (under the mutex)
  std::atomic<std::uint64_t> generation{0};
};

FaultSwitch& fault_switch() {
  static FaultSwitch instance;
  return instance;
}

bool fault_armed() {
  return fault_switch().armed.load(std::memory_order_acquire);
}

// The folder as the fault switch compares it: absolute, symbolic links of existing parts
// resolved, no trailing separator, so "/data/" and "/data/./x/.." are the same folder.
std::string comparable_folder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path = fs::absolute(folder.empty() ? "." : folder, ec);
  if (ec) {
    path = folder;
  }
  fs::path canonical = fs::weakly_canonical(path, ec);
  std::string text = (ec ? path.lexically_normal() : canonical).string();
  while (text.size() > 1 && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

bool is_within(const std::string& folder, const std::string& root) {
  if (folder.compare(0, root.size(), root) != 0) {
    return false;
  }
  return folder.size() == root.size() || root == "/" || folder[root.size()] == '/';
}

// `folder` as written (not yet compared): free while no fault is set.
bool fault_applies(const std::string& folder) {
  if (!fault_armed()) {
    return false;
  }
  const std::string comparable = comparable_folder(folder);
  FaultSwitch& fault = fault_switch();
  std::lock_guard lock(fault.mutex);
  return fault.folder && is_within(comparable, *fault.folder);
}

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temp_name_for(const std::string& target) {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint64_t seed = std::random_device{}();
  const auto slash = target.rfind('/');
  const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  base.resize(std::min(base.size(), kTempBaseMaxBytes));
  std::mt19937_64 mix(seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL) ^
                      static_cast<std::uint64_t>(::getpid()));
  char random[17];
  std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(mix()));
  return prefix + "." + base + "." + random + ".part";
}

std::string write_error(const std::string& target, int error_number) {
  return "cannot write " + target + ": " + system_error_text(error_number);
}

#if !defined(__EMSCRIPTEN__)
// copy_file_range also answers 0 for files whose size the system does not know (some special
// files), so 0 is taken as the end only where the offset has reached a regular file's size.
bool at_end_of_regular_file(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  const off_t offset = ::lseek(fd, 0, SEEK_CUR);
  return offset >= 0 && offset >= info.st_size;
}
#endif

}  // namespace

bool file_exists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void set_write_fault_folder(std::optional<std::string> folder, std::uint64_t room_left) {
  FaultSwitch& fault = fault_switch();
  std::lock_guard lock(fault.mutex);
  fault.folder = folder ? std::optional(comparable_folder(*folder)) : std::nullopt;
  fault.room_left = room_left;
  fault.armed.store(fault.folder.has_value(), std::memory_order_release);
  fault.generation.fetch_add(1, std::memory_order_release);
}

Result<void> append_line(const std::string& path, std::string_view line) {
  // How much of the write the fault switch lets through; all of it when no fault applies.
  std::size_t allowed = line.size() + 2;
  bool faulted = false;
  if (fault_armed()) {
    FaultSwitch& fault = fault_switch();
    const std::string folder = comparable_folder(folder_of(path));
    std::lock_guard lock(fault.mutex);
    if (fault.folder && is_within(folder, *fault.folder)) {
      faulted = true;
      allowed = static_cast<std::size_t>(std::min<std::uint64_t>(fault.room_left, allowed));
      fault.room_left -= allowed;
    }
  }
  if (faulted && allowed == 0) {
    return make_error(write_error(path, ENOSPC));
  }
  // Read and write: the tail is read back to see whether it ends its line.
  const UniqueFd file(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (!file) {
    return make_error(write_error(path, errno));
  }
  const int fd = file.get();
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return make_error(write_error(path, errno));
  }
  const auto size_before = static_cast<off_t>(info.st_size);
  std::string record;
  record.reserve(line.size() + 2);
  // A tail without its newline is a record torn earlier: ours starts on a line of its own.
  char last = '\n';
  if (size_before > 0 && ::pread(fd, &last, 1, size_before - 1) == 1 && last != '\n') {
    record += '\n';
  }
  record.append(line);
  record += '\n';
  const std::size_t to_write = faulted ? std::min(allowed, record.size()) : record.size();
  ssize_t n = 0;
  do {
    n = ::write(fd, record.data(), to_write);
  } while (n < 0 && errno == EINTR);
  if (n >= 0 && static_cast<std::size_t>(n) == record.size()) {
    return {};
  }
  const int error_number = n < 0 ? errno : ENOSPC;
  if (n > 0) {
    // Best effort: take the torn part back; the newline rule above covers a failure here.
    [[maybe_unused]] const int ignored = ::ftruncate(fd, size_before);
  }
  return make_error(write_error(path, error_number));
}

bool write_fault_applies(const std::string& folder) {
  return fault_applies(folder);
}

Result<AtomicFileWriter> AtomicFileWriter::open(std::string target, Durability durability) {
  std::string folder = folder_of(target);
  if (fault_applies(folder)) {
    return make_error(write_error(target, ENOSPC));
  }
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    // Found now rather than after the whole body went into a temporary file.
    return make_error(write_error(target, EISDIR));
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = temp_name_for(target);
    // 0666 lets the process's umask decide the final permissions, as for any new file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      AtomicFileWriter writer(std::move(target), std::move(folder), std::move(temp), fd,
                              durability);
      writer.fault_generation_ = fault_switch().generation.load(std::memory_order_acquire);
      writer.fault_hit_ = fault_applies(writer.folder_);
      return writer;
    }
    if (errno != EEXIST) {
      return make_error(write_error(target, errno));
    }
  }
  return make_error(write_error(target, EEXIST));
}

AtomicFileWriter::AtomicFileWriter(std::string target, std::string folder, std::string temp, int fd,
                                   Durability durability)
    : target_(std::move(target)),
      folder_(std::move(folder)),
      temp_(std::move(temp)),
      fd_(fd),
      durability_(durability) {}

void AtomicFileWriter::TemporaryFile::remove() noexcept {
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    path_.clear();
  }
}

Error AtomicFileWriter::fail(int error_number) {
  if (!failure_) {
    failure_ = make_error(write_error(target_, error_number));
  }
  return *failure_;
}

Result<void> AtomicFileWriter::check_fault() {
  if (failure_) {
    return *failure_;
  }
  assert(fd_ && !finished_ && "writing to a finished or moved-from AtomicFileWriter");
  const std::uint64_t generation = fault_switch().generation.load(std::memory_order_acquire);
  if (generation != fault_generation_) {
    fault_hit_ = fault_applies(folder_);
    fault_generation_ = generation;
  }
  if (fault_hit_) {
    return fail(ENOSPC);
  }
  return {};
}

Result<void> AtomicFileWriter::write_all(const std::byte* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_.get(), data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fail(errno);
    }
    if (n == 0) {
      return fail(ENOSPC);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    bytes_written_ += static_cast<std::uint64_t>(n);
  }
  return {};
}

Result<void> AtomicFileWriter::write(std::span<const std::byte> bytes) {
  TRY(check_fault());
  TRY(write_all(bytes.data(), bytes.size()));
  start_writeback(bytes.size());
  return {};
}

void AtomicFileWriter::start_writeback(std::size_t last_bytes) {
  if (durability_ != Durability::Synced || last_bytes == 0) {
    return;
  }
#if defined(__EMSCRIPTEN__)
  return;  // the browser build's files are in memory until the page stores them
#endif
  // The device starts on what was just written while the copy goes on, so the sync before the
  // rename waits only for the tail instead of the whole file (the order cp + sync would pay).
  // It starts the writing and waits for nothing; a failure here shows at that sync.
  const auto end = static_cast<off_t>(bytes_written_);
  ::sync_file_range(fd_.get(), end - static_cast<off_t>(last_bytes), static_cast<off_t>(last_bytes),
                    SYNC_FILE_RANGE_WRITE);
}

AtomicFileWriter::CopyStep AtomicFileWriter::write_from(int source_fd,
                                                        const std::string& source_name,
                                                        std::size_t max_bytes) {
  if (auto fault = check_fault(); !fault) {
    return {0, Side::Writing, fault.error().message};
  }
  if (max_bytes == 0) {
    return {};
  }
#if !defined(__EMSCRIPTEN__)  // the browser build's C library has no copy_file_range
  while (kernel_copy_) {
    const ssize_t n = ::copy_file_range(source_fd, nullptr, fd_.get(), nullptr, max_bytes, 0);
    if (n > 0) {
      bytes_written_ += static_cast<std::uint64_t>(n);
      start_writeback(static_cast<std::size_t>(n));
      return {static_cast<std::size_t>(n), std::nullopt, {}};
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // The usual end: a regular file read to its end. Said here, without a 1 MiB buffer made and
    // zero-filled only to read nothing into it.
    if (n == 0 && at_end_of_regular_file(source_fd)) {
      return {};
    }
    // Refused (another file system, no support) or an error whose side is unclear, or the end
    // of the source: plain reads and writes from here on say which it was.
    kernel_copy_ = false;
  }
#endif
  if (!buffer_) {
    buffer_ = std::make_unique<std::byte[]>(kCopyBufferBytes);
  }
  ssize_t n = 0;
  do {
    n = ::read(source_fd, buffer_.get(), std::min(max_bytes, kCopyBufferBytes));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    return {0, Side::Reading, "cannot read " + source_name + ": " + system_error_text(errno)};
  }
  if (auto written = write_all(buffer_.get(), static_cast<std::size_t>(n)); !written) {
    return {0, Side::Writing, written.error().message};
  }
  start_writeback(static_cast<std::size_t>(n));
  return {static_cast<std::size_t>(n), std::nullopt, {}};
}

Result<void> AtomicFileWriter::finish() {
  if (failure_) {
    return *failure_;
  }
  if (finished_) {
    return {};
  }
  assert(fd_ && "finishing a moved-from AtomicFileWriter");
  // Before the rename: a rename that reaches the device before the bytes do leaves an empty
  // file after a power cut.
  if (durability_ == Durability::Synced) {
    int synced = 0;
    do {
      synced = ::fsync(fd_.get());
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) {
      return fail(errno);
    }
  }
  // Some file systems report a failed write only when the file is closed.
  if (fd_.close() != 0 && errno != EINTR) {
    return fail(errno);
  }
  finished_ = true;
  return {};
}

Result<void> AtomicFileWriter::commit() {
  assert(!committed_ && "committing an AtomicFileWriter twice");
  TRY(finish());
  if (::rename(temp_.path().c_str(), target_.c_str()) != 0) {
    return fail(errno);
  }
  temp_.keep();
  committed_ = true;
  if (durability_ == Durability::Synced) {
    // The rename itself is durable only once the folder's entry is on the device.
    if (const int error_number = sync_folder(); error_number != 0) {
      return make_error("cannot sync the folder of " + target_ +
                        " (the new file is in place, but may not survive a power cut): " +
                        system_error_text(error_number));
    }
  }
  return {};
}

int AtomicFileWriter::sync_folder() const {
  if (fault_applies(folder_)) {
    return ENOSPC;
  }
  const UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) {
    return errno;
  }
  int synced = 0;
  do {
    synced = ::fsync(folder.get());
  } while (synced != 0 && errno == EINTR);
  const int error_number = synced != 0 ? errno : 0;
  // A file system that cannot sync a folder at all says EINVAL: nothing more can be done there.
  return error_number == EINVAL ? 0 : error_number;
}

Result<void> write_file_atomic(const std::string& path, std::span<const std::byte> bytes,
                               Durability durability) {
  AtomicFileWriter writer = TRY(AtomicFileWriter::open(path, durability));
  TRY(writer.write(bytes));
  return writer.commit();
}

}  // namespace engine::io
