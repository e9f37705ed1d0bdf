// The gallery plug-in's stand-in: stores each accepted image as <root>/<album>/<file>, where the
// root is the desktop's pictures folder or a headless run's gallery folder. Like the real plug-in
// it answers at once with a status, refuses without writing (no permission, bytes that are not a
// PNG image, names that would leave the album), and reports a stored image through the optional
// callback later, on the frame thread. Saving a name again replaces the image atomically.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "platform/gallery.hpp"

namespace sdk {

// What one save_image call asked for and how it ended; reported through on_call.
struct GalleryCall {
  std::string album;
  std::string file_name;
  std::size_t size = 0;
  platform::GalleryStatus status = platform::GalleryStatus::Granted;
  std::string reason;  // why it was refused; empty when Granted
  std::string path;    // where the image was stored; empty unless Granted
};

class GalleryStandIn : public platform::GalleryPlugin {
 public:
  // Hands a completion callback to the frame thread (the engine's event queue).
  using Post = std::function<void(std::function<void()>)>;

  GalleryStandIn(std::string root, Post post);

  platform::GalleryStatus save_image(std::span<const std::byte> bytes, const std::string& album,
                                     const std::string& file_name,
                                     std::function<void()> on_saved = {}) override;

  // Whether the user has given storage permission; granted until said otherwise.
  void set_permission_granted(bool granted) { permission_granted_ = granted; }
  bool permission_granted() const { return permission_granted_; }

  const std::string& root() const { return root_; }
  // Where album/file_name is (or would be) stored; for checks by hosts and tests.
  std::string path_of(const std::string& album, const std::string& file_name) const;

  // Every call, refused or not, after it was handled.
  std::function<void(const GalleryCall&)> on_call;

 private:
  GalleryCall store(std::span<const std::byte> bytes, const std::string& album,
                    const std::string& file_name);

  std::string root_;
  Post post_;
  bool permission_granted_ = true;
};

// An album or file name stays inside its folder: not empty, not "." or "..", no path separator
// and no NUL. Empty when valid; otherwise what is wrong with it.
std::string gallery_name_problem(const std::string& name);

}  // namespace sdk
