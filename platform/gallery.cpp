// Names of the gallery plug-in's statuses, for log lines.
#include "platform/gallery.hpp"

namespace platform {

const char* name_of(GalleryStatus status) {
  switch (status) {
    case GalleryStatus::Granted:
      return "Granted";
    case GalleryStatus::Denied:
      return "Denied";
    case GalleryStatus::NotAnImage:
      return "NotAnImage";
    case GalleryStatus::InvalidName:
      return "InvalidName";
    case GalleryStatus::WriteFailed:
      return "WriteFailed";
  }
  return "Unknown";
}

}  // namespace platform
