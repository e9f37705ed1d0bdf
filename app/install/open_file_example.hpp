// A demonstration of the hand-off with a file from the web: a pointer press anywhere downloads
// `downloadURL` into the private data folder as "frogGIF.gif", hands it to the content opener,
// and turns `quad` green at once, without waiting for the download.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace engine {
class ScreenObject;
}

namespace app {

class OpenFileExample : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "OpenFileExample";
  std::string_view class_name() const override { return kClassName; }

  static constexpr const char* kFileName = "frogGIF.gif";

  // Set in the scene: an object with an image (its colour turns green) and the address to fetch.
  engine::ScreenObject* quad = nullptr;
  std::string downloadURL =
      "https://upload.wikimedia.org/wikipedia/commons/2/2c/Rotating_earth_%28large%29.gif";

  void update() override;

 private:
  engine::Sequence BeginDownloadingContent();
  void LoadContent(const std::string& path);
};

}  // namespace app
