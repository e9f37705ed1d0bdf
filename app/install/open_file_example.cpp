// OpenFileExample: the per-frame pointer check, its download sequence and the colour change.
#include "app/install/open_file_example.hpp"

#include "app/install/android_content_opener_wrapper.hpp"
#include "app/install/content_copy.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

// Starts one download for each frame in which pointer_down() is true and colours quad in the same
// call, so the colour says nothing about the outcome. The finished copy's path reaches the content
// opener through LoadContent.
void OpenFileExample::update() {
  if (!engine().input().pointer_down()) {
    return;
  }
  start(BeginDownloadingContent());
  if (quad) {
    constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
    if (auto* image = quad->image()) {
      image->set_color(kGreen);
    } else if (auto* raw = quad->raw_image()) {
      raw->set_color(kGreen);
    }
  }
}

engine::Sequence OpenFileExample::BeginDownloadingContent() {
  // The check argument keeps its default, No, because this file is a picture, not an add-on.
  return copy_into_data_folder(downloadURL, kFileName,
                               [this](const std::string& path) { LoadContent(path); });
}

void OpenFileExample::LoadContent(const std::string& path) {
  AndroidContentOpenerWrapper::OpenContent(path);
}

}  // namespace app
