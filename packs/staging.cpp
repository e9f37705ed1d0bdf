// The game folder's lock, the staged files' writer and the one sync of the staged packs.
#include "packs/staging.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_set>
#include <utility>

#include "engine/io/files.hpp"

namespace packs {
namespace {

namespace fs = std::filesystem;

// How much of a file is written before its writing to the device is started, and how much of
// it, at least, is handed to the device when it is closed: small files wait for the one sync.
constexpr std::uint64_t kWritebackBytes = 4u << 20;
constexpr std::uint64_t kWritebackTail = 256u << 10;
// Files up to this size are collected whole and written by the writer threads; larger ones are
// written as they come by the thread that unpacks them.
constexpr std::size_t kSmallFile = 256u << 10;
// The bytes of small files waiting for a writer thread, at most.
constexpr std::size_t kQueuedBytes = 2u << 20;
// Creating files is most of the cost of a pack of many small ones, and the kernel creates them
// in parallel; more threads than this gain nothing on a disk.
constexpr unsigned kMaxWriters = 3;

}  // namespace

std::string unique_suffix() {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint64_t seed =
      std::random_device{}() ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32);
  std::mt19937_64 mix(seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mix()));
  return text;
}

Refusal write_refusal(const std::string& file, const std::string& what, int error_number) {
  const bool computer = error_number == EMFILE || error_number == ENFILE ||
                        error_number == ENOMEM || error_number == EAGAIN;
  return Refusal{computer ? Reason::SystemLimit : Reason::WriteFailed, file,
                 what + ": " + std::strerror(error_number)};
}

Refusal write_refusal(const std::string& file, const std::string& what,
                      const std::string& message) {
  const std::size_t colon = message.rfind(": ");
  const std::string words = colon == std::string::npos ? message : message.substr(colon + 2);
  for (const int error_number : {EMFILE, ENFILE, ENOMEM, ENOSPC, EDQUOT, EACCES, EPERM, EROFS}) {
    if (words == std::strerror(error_number)) {
      return write_refusal(file, what, error_number);
    }
  }
  return Refusal{Reason::WriteFailed, file, what + ": " + words};
}

int sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  int result = 0;
  while ((result = ::fsync(fd)) != 0 && errno == EINTR) {
  }
  const int error_number = result == 0 ? 0 : errno;
  ::close(fd);
  return error_number;
}

Checked<GameFolderLock> GameFolderLock::take(const fs::path& game_folder, const std::string& file) {
  const int fd = ::open(game_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return write_refusal(file, "the game folder cannot be opened", errno);
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int error_number = errno;
      ::close(fd);
      return write_refusal(file, "the game folder cannot be locked", error_number);
    }
  }
  return GameFolderLock(fd);
}

std::optional<GameFolderLock> GameFolderLock::try_take(const fs::path& game_folder) {
  const int fd = ::open(game_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return GameFolderLock(fd);
}

GameFolderLock::GameFolderLock(GameFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

GameFolderLock& GameFolderLock::operator=(GameFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

GameFolderLock::~GameFolderLock() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the last descriptor of the open file releases the lock
  }
}

// A small file collected whole, for a writer thread to create and write.
struct StagedWriter::Job {
  fs::path relative;
  std::string shown;
  std::string data;
};

// The writer threads and what they share with the unpacking thread.
struct StagedWriter::Pool {
  std::mutex mutex;
  std::condition_variable work;  // a job was queued, or the pool stops
  std::condition_variable room;  // a job was taken
  std::condition_variable idle;  // a job was done
  std::deque<Job> queue;
  std::size_t queued_bytes = 0;
  std::size_t busy = 0;
  bool stopping = false;
  std::optional<Refusal> failure;  // the first, after which jobs are dropped
  std::vector<std::thread> threads;
};

StagedWriter::StagedWriter(fs::path game_folder, std::string file, SyncMethod method)
    : game_(std::move(game_folder)),
      file_(std::move(file)),
      method_(method),
      pool_(std::make_unique<Pool>()) {
  game_fd_ = ::open(game_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  open_error_ = game_fd_ < 0 ? errno : 0;
}

StagedWriter::~StagedWriter() {
  {
    std::lock_guard lock(pool_->mutex);
    pool_->stopping = true;
  }
  pool_->work.notify_all();
  pool_->room.notify_all();
  for (std::thread& t : pool_->threads) {
    t.join();
  }
  if (fd_ >= 0) {
    ::close(fd_);
  }
  if (folder_fd_ >= 0) {
    ::close(folder_fd_);
  }
  if (game_fd_ >= 0) {
    ::close(game_fd_);
  }
}

Refusal StagedWriter::fail(const std::string& what, int error_number) const {
  // The staging folder is new and the import's own: a name that clashes in it clashes with
  // another name of the same archive.
  if (error_number == EEXIST || error_number == ENOTDIR || error_number == EISDIR) {
    return Refusal{Reason::BadContent, file_, what + ": a file and a folder of the same name"};
  }
  if (error_number == ENAMETOOLONG) {
    return Refusal{Reason::BadContent, file_, what + ": a name too long for the disk"};
  }
  return write_refusal(file_, what, error_number);
}

Checked<void> StagedWriter::make_folder(const fs::path& relative, const std::string& shown) {
  if (game_fd_ < 0) {
    return write_refusal(file_, "the game folder cannot be opened", open_error_);
  }
  // The full-disk fault switch is asked once for each pack, not for every folder of it.
  if (!known_.contains(relative.parent_path().native()) &&
      engine::io::write_fault_applies((game_ / relative).string())) {
    return fail("cannot write " + shown, ENOSPC);
  }
  fs::path made;
  for (const fs::path& part : relative) {
    made /= part;
    if (known_.contains(made.native())) {
      continue;
    }
    known_.insert(made.native());
    if (::mkdirat(game_fd_, made.c_str(), 0777) != 0) {
      struct stat info {};
      if (errno != EEXIST || ::fstatat(game_fd_, made.c_str(), &info, 0) != 0 ||
          !S_ISDIR(info.st_mode)) {
        return fail("cannot make " + shown, errno == EEXIST ? ENOTDIR : errno);
      }
      continue;  // there before: not one of ours to sync
    }
    folders_.push_back(made);
  }
  return {};
}

namespace {

// Opens `relative` for writing, new, through a descriptor of its folder kept in `folder_fd`
// while the files come from one folder (the path is not walked again for each); -1 and errno
// on failure.
int open_new(int game_fd, const fs::path& relative, int& folder_fd, fs::path& folder) {
  const fs::path parent = relative.parent_path();
  if (folder_fd < 0 || parent != folder) {
    if (folder_fd >= 0) {
      ::close(std::exchange(folder_fd, -1));
    }
    folder_fd = ::openat(game_fd, parent.empty() ? "." : parent.c_str(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
      return -1;
    }
    folder = parent;
  }
  int fd = -1;
  while ((fd = ::openat(folder_fd, relative.filename().c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) < 0 &&
         errno == EINTR) {
  }
  return fd;
}

// Writes all of `data` to `fd`: 0, or errno (ENOSPC for a write that takes nothing).
int write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return n == 0 ? ENOSPC : errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

Checked<void> StagedWriter::failure() {
  std::lock_guard lock(pool_->mutex);
  if (pool_->failure) {
    return *pool_->failure;
  }
  return {};
}

Checked<void> StagedWriter::create(const fs::path& relative, std::string shown) {
  TRY(close());
  TRY(failure());
  pending_ = std::make_unique<Job>(Job{relative, std::move(shown), {}});
  return {};
}

Checked<void> StagedWriter::open_direct(const fs::path& relative, std::string shown) {
  const int fd = open_new(game_fd_, relative, folder_fd_, folder_);
  if (fd < 0) {
    return fail("cannot write " + shown, errno);
  }
  fd_ = fd;
  written_ = 0;
  kicked_ = 0;
  current_ = relative;
  shown_ = std::move(shown);
  return {};
}

Checked<void> StagedWriter::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  if (pending_) {
    if (pending_->data.size() + size <= kSmallFile) {
      pending_->data.append(bytes, size);
      return {};
    }
    // Too large to collect: written from here on as it comes.
    std::unique_ptr<Job> job = std::move(pending_);
    TRY(open_direct(job->relative, std::move(job->shown)));
    TRY(write(job->data.data(), job->data.size()));
  }
  if (const int error_number = write_all(fd_, bytes, size); error_number != 0) {
    return fail("cannot write " + shown_, error_number);
  }
  written_ += size;
  // A large file is handed to the device while it is written, so the one sync at the end waits
  // for its tail only. Starting the writing waits for nothing; a failure shows at that sync.
  if (written_ - kicked_ >= kWritebackBytes) {
    ::sync_file_range(fd_, static_cast<off_t>(kicked_), static_cast<off_t>(written_ - kicked_),
                      SYNC_FILE_RANGE_WRITE);
    kicked_ = written_;
  }
  return {};
}

Checked<void> StagedWriter::close() {
  if (pending_) {
    enqueue(std::move(*pending_));
    pending_.reset();
    return failure();
  }
  if (fd_ < 0) {
    return {};
  }
  if (written_ - kicked_ >= kWritebackTail) {
    ::sync_file_range(fd_, static_cast<off_t>(kicked_), static_cast<off_t>(written_ - kicked_),
                      SYNC_FILE_RANGE_WRITE);
  }
  const int fd = std::exchange(fd_, -1);
  // Some file systems report a failed write only when the file is closed.
  if (::close(fd) != 0 && errno != EINTR) {
    return fail("cannot write " + shown_, errno);
  }
  if (method_ == SyncMethod::EachFile) {
    std::lock_guard lock(pool_->mutex);
    files_.push_back(std::move(current_));
  }
  return {};
}

void StagedWriter::enqueue(Job job) {
  Pool& pool = *pool_;
  std::unique_lock lock(pool.mutex);
  if (pool.threads.empty()) {
    const unsigned writers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWriters);
    for (unsigned i = 0; i < writers; ++i) {
      pool.threads.emplace_back([this] { work(); });
    }
  }
  pool.room.wait(
      lock, [&pool] { return pool.queued_bytes < kQueuedBytes || pool.failure || pool.stopping; });
  if (pool.failure) {
    return;
  }
  pool.queued_bytes += job.data.size();
  pool.queue.push_back(std::move(job));
  pool.work.notify_one();
}

void StagedWriter::work() {
  Pool& pool = *pool_;
  int folder_fd = -1;
  fs::path folder;
  std::unique_lock lock(pool.mutex);
  while (true) {
    pool.work.wait(lock, [&pool] { return pool.stopping || !pool.queue.empty(); });
    if (pool.queue.empty()) {
      break;  // stopping
    }
    Job job = std::move(pool.queue.front());
    pool.queue.pop_front();
    pool.queued_bytes -= job.data.size();
    const bool dropped = pool.failure.has_value() || pool.stopping;
    ++pool.busy;
    pool.room.notify_one();
    lock.unlock();
    int error_number = 0;
    if (!dropped) {
      const int fd = open_new(game_fd_, job.relative, folder_fd, folder);
      if (fd < 0) {
        error_number = errno;
      } else {
        error_number = write_all(fd, job.data.data(), job.data.size());
        if (::close(fd) != 0 && errno != EINTR && error_number == 0) {
          error_number = errno;
        }
      }
    }
    lock.lock();
    --pool.busy;
    if (error_number != 0 && !pool.failure) {
      pool.failure = fail("cannot write " + job.shown, error_number);
      pool.room.notify_all();
    } else if (!dropped && method_ == SyncMethod::EachFile) {
      files_.push_back(std::move(job.relative));
    }
    pool.idle.notify_all();
  }
  lock.unlock();
  if (folder_fd >= 0) {
    ::close(folder_fd);
  }
}

Checked<void> StagedWriter::flush() {
  TRY(close());
  Pool& pool = *pool_;
  std::unique_lock lock(pool.mutex);
  pool.idle.wait(lock, [&pool] { return (pool.queue.empty() && pool.busy == 0) || pool.failure; });
  if (pool.failure) {
    return *pool.failure;
  }
  return {};
}

Checked<void> StagedWriter::sync() {
  TRY(flush());
  if (method_ == SyncMethod::FileSystem) {
    if (::syncfs(game_fd_) != 0) {
      return write_refusal(file_, "cannot save the unpacked files", errno);
    }
    return {};
  }
  auto sync_one = [this](const fs::path& relative, int flags) -> Checked<void> {
    const int fd = ::openat(game_fd_, relative.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
      return write_refusal(file_, "cannot save the unpacked files", errno);
    }
    int result = 0;
    while ((result = ::fdatasync(fd)) != 0 && errno == EINTR) {
    }
    const int error_number = errno;
    ::close(fd);
    if (result != 0) {
      return write_refusal(file_, "cannot save the unpacked files", error_number);
    }
    return {};
  };
  for (const fs::path& f : files_) {
    TRY(sync_one(f, O_RDONLY));
  }
  for (const fs::path& f : folders_) {
    TRY(sync_one(f, O_RDONLY | O_DIRECTORY));
  }
  files_.clear();
  return {};
}

}  // namespace packs
