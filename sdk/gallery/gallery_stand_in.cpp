// The gallery stand-in: refusals, then an atomic store through the engine's file writer, then the
// report and the posted completion.
#include "sdk/gallery/gallery_stand_in.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/io/files.hpp"
#include "sdk/gallery/png_check.hpp"

namespace sdk {
namespace fs = std::filesystem;
using platform::GalleryStatus;

// Turns one save request into a file below the root plus a GalleryCall that tells how it ended.
// save_image() leaves the deciding to store(), which tests permission, names and bytes before it
// touches the disk, so a refusal at those steps leaves no folder behind. The finished record goes
// to on_call first, and a completion is posted only after that. The name check answers with an
// empty string for a usable name, which callers test with empty().
std::string gallery_name_problem(const std::string& name) {
  if (name.empty()) {
    return "the name is empty";
  }
  if (name == "." || name == "..") {
    return "\"" + name + "\" names a folder, not an entry of the album";
  }
  // Both separators are refused on every platform, so a name valid here is valid on the others.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    return "\"" + name + "\" contains a path separator";
  }
  // A std::string can hold a NUL, but a C path ends at it: "a.png", NUL, "x" would be stored as
  // "a.png".
  if (name.find('\0') != std::string::npos) {
    return "the name contains a NUL character";
  }
  return {};
}

GalleryStandIn::GalleryStandIn(std::string root, Post post)
    : root_(std::move(root)), post_(std::move(post)) {}

// Only joins the parts, without checking the names or the disk; for names that pass
// gallery_name_problem() it gives the path store() writes to.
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
  // A refusal is told by the returned status alone; on_saved is then dropped uncalled.
  if (status == GalleryStatus::Granted && on_saved && post_) {
    post_(std::move(on_saved));
  }
  return status;
}

GalleryCall GalleryStandIn::store(std::span<const std::byte> bytes, const std::string& album,
                                  const std::string& file_name) {
  GalleryCall call{album, file_name, bytes.size(), GalleryStatus::Granted, {}, {}};
  // Returns a copy of the record with path still empty, since path is set only after the write
  // succeeded.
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
  if (auto image = check_png_image(bytes); !image) {
    return refuse(GalleryStatus::NotAnImage, "not a PNG image: " + image.error().message);
  }

  const fs::path folder = fs::path(root_) / album;
  std::error_code ec;
  // A folder that already exists is no error, so later saves to the same album pass through here
  // too.
  fs::create_directories(folder, ec);
  if (ec) {
    return refuse(GalleryStatus::WriteFailed,
                  "cannot create " + folder.string() + ": " + ec.message());
  }
  // Through the engine's writer, so the image is whole or absent and the full-disk switch
  // covers the gallery too.
  const fs::path target = folder / file_name;
  if (auto written =
          engine::io::write_file_atomic(target.string(), bytes, engine::io::Durability::Synced);
      !written) {
    return refuse(GalleryStatus::WriteFailed, written.error().message);
  }
  call.path = target.string();
  return call;
}

}  // namespace sdk
