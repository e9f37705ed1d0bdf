// The log file in the state folder, and the buffer that copies the printed log into it.
#include "hosts/desktop/log_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace desktop {
namespace fs = std::filesystem;

// Duplicates a stream into two buffers and opens the private file that can serve as one of them.
// Single characters, blocks and flushes each go to both buffers before the result is judged, and a
// null buffer counts as a success.
int TeeBuffer::overflow(int c) {
  if (c == traits_type::eof()) {
    // End-of-file here means there is no character to write; any other value reports success.
    return traits_type::not_eof(c);
  }
  const int a = first_ ? first_->sputc(static_cast<char>(c)) : c;
  const int b = second_ ? second_->sputc(static_cast<char>(c)) : c;
  return a == traits_type::eof() && b == traits_type::eof() ? traits_type::eof() : c;
}

std::streamsize TeeBuffer::xsputn(const char* text, std::streamsize count) {
  const std::streamsize a = first_ ? first_->sputn(text, count) : count;
  const std::streamsize b = second_ ? second_->sputn(text, count) : count;
  return std::max(a, b);
}

int TeeBuffer::sync() {
  const int a = first_ ? first_->pubsync() : 0;
  const int b = second_ ? second_->pubsync() : 0;
  return a == 0 || b == 0 ? 0 : -1;
}

engine::Result<std::unique_ptr<std::ofstream>> open_log_file(const std::string& state_folder) {
  const fs::path path = fs::path(state_folder) / kLogFile;
  std::error_code ec;
  // A log of exactly 1048576 bytes stays; one byte more moves it. A missing file sets ec and skips
  // the move.
  if (const auto size = fs::file_size(path, ec); !ec && size > kLogFileLimit) {
    fs::rename(path, fs::path(path) += ".old", ec);
  }
  // Created here first, so the stream below opens a file that already has its mode.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    return engine::make_error("cannot keep the log in " + path.string() + ": " +
                              std::strerror(errno));
  }
  // The mode given to open applies only to a new file; this also narrows an existing one.
  const bool private_file = ::fchmod(fd, 0600) == 0;
  // Saved at once, because close may change errno.
  const int fchmod_error = errno;
  ::close(fd);
  if (!private_file) {
    return engine::make_error("cannot keep the log " + path.string() +
                              " private: " + std::strerror(fchmod_error));
  }
  auto file = std::make_unique<std::ofstream>(path, std::ios::app | std::ios::binary);
  if (!*file) {
    return engine::make_error("cannot keep the log in " + path.string());
  }
  return file;
}

}  // namespace desktop
