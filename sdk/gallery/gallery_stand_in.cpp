// The gallery stand-in: refusals, then an atomic store (temporary file in the album, renamed over
// the target once complete), then the report and the posted completion.
#include "sdk/gallery/gallery_stand_in.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "sdk/gallery/png_check.hpp"

namespace sdk {
namespace fs = std::filesystem;
using platform::GalleryStatus;

namespace {

// A temporary file that is removed unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(const fs::path& folder) : path_((folder / ".gallery-save-XXXXXX").string()) {
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) {
      error_ = errno;
      path_.clear();
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    close_fd();
    if (!path_.empty()) {
      ::unlink(path_.c_str());
    }
  }

  bool ok() const { return fd_ >= 0; }
  int error() const { return error_; }

  bool write_all(std::span<const std::byte> bytes) {
    const auto* p = reinterpret_cast<const char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        error_ = errno;
        return false;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    return true;
  }

  bool rename_to(const fs::path& target) {
    if (::fsync(fd_) != 0 || !close_fd()) {
      error_ = errno;
      return false;
    }
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      error_ = errno;
      return false;
    }
    path_.clear();
    return true;
  }

 private:
  bool close_fd() {
    if (fd_ < 0) {
      return true;
    }
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
  }

  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};

std::string describe(const fs::path& where, int error) {
  return "cannot write " + where.string() + ": " + std::strerror(error);
}

}  // namespace

std::string gallery_name_problem(const std::string& name) {
  if (name.empty()) {
    return "the name is empty";
  }
  if (name == "." || name == "..") {
    return "\"" + name + "\" names a folder, not an entry of the album";
  }
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    return "\"" + name + "\" contains a path separator";
  }
  if (name.find('\0') != std::string::npos) {
    return "the name contains a NUL character";
  }
  return {};
}

GalleryStandIn::GalleryStandIn(std::string root, Post post)
    : root_(std::move(root)), post_(std::move(post)) {}

std::string GalleryStandIn::path_of(const std::string& album, const std::string& file_name) const {
  return (fs::path(root_) / album / file_name).string();
}

GalleryStatus GalleryStandIn::save_image(std::span<const std::byte> bytes, const std::string& album,
                                         const std::string& file_name,
                                         std::function<void()> on_saved) {
  GalleryCall call = store(bytes, album, file_name);
  const GalleryStatus status = call.status;
  if (on_call) {
    on_call(call);
  }
  if (status == GalleryStatus::Granted && on_saved && post_) {
    post_(std::move(on_saved));
  }
  return status;
}

GalleryCall GalleryStandIn::store(std::span<const std::byte> bytes, const std::string& album,
                                  const std::string& file_name) {
  GalleryCall call{album, file_name, bytes.size(), GalleryStatus::Granted, {}, {}};
  auto refuse = [&call](GalleryStatus status, std::string reason) {
    call.status = status;
    call.reason = std::move(reason);
    return call;
  };
  if (!permission_granted_) {
    return refuse(GalleryStatus::Denied, "storage permission was not granted");
  }
  if (auto problem = gallery_name_problem(album); !problem.empty()) {
    return refuse(GalleryStatus::InvalidName, "album: " + problem);
  }
  if (auto problem = gallery_name_problem(file_name); !problem.empty()) {
    return refuse(GalleryStatus::InvalidName, "file: " + problem);
  }
  std::string why;
  if (!is_png_image(bytes, &why)) {
    return refuse(GalleryStatus::NotAnImage, "not a PNG image: " + why);
  }

  const fs::path folder = fs::path(root_) / album;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    return refuse(GalleryStatus::WriteFailed,
                  "cannot create " + folder.string() + ": " + ec.message());
  }
  const fs::path target = folder / file_name;
  TempFile temp(folder);
  if (!temp.ok()) {
    return refuse(GalleryStatus::WriteFailed, describe(folder, temp.error()));
  }
  if (!temp.write_all(bytes) || !temp.rename_to(target)) {
    return refuse(GalleryStatus::WriteFailed, describe(target, temp.error()));
  }
  call.path = target.string();
  return call;
}

}  // namespace sdk
