// The gallery-saving plug-in: saves image bytes into a named album of the photo gallery under a
// file name, and answers with a permission status.
//
// Contract for an adapter: the call happens on the frame thread and returns at once with the
// status; a refused save (no permission, bytes that are not an image, a name that would leave
// the album) writes nothing. The optional callback, if given, is called on the frame thread
// once the image is stored.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace platform {

enum class GalleryStatus {
  Granted,      // saved (or being saved)
  Denied,       // the user has not given storage permission
  NotAnImage,   // the bytes are not a PNG image
  InvalidName,  // an album or file name with a path separator, "." or ".."
  WriteFailed,  // the gallery's storage refused the write
};

const char* name_of(GalleryStatus status);

class GalleryPlugin {
 public:
  virtual ~GalleryPlugin() = default;
  virtual GalleryStatus save_image(std::span<const std::byte> bytes, const std::string& album,
                                   const std::string& file_name,
                                   std::function<void()> on_saved = {}) = 0;
};

}  // namespace platform
