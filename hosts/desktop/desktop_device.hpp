// The desktop host's device: the language, platform and folders it was started with, the
// window's size as the screen's resolution, URLs handed to the desktop's opener, quitting.
#pragma once

#include <functional>
#include <string>

#include "platform/device.hpp"

namespace desktop {

class DesktopDevice : public platform::Device {
 public:
  struct Settings {
    std::string language;
    std::string package;
    platform::RuntimePlatform platform = platform::RuntimePlatform::Android;
    std::string assets_path;
    std::string data_path;
  };
  explicit DesktopDevice(Settings settings) : settings_(std::move(settings)) {}

  std::string system_language() const override { return settings_.language; }
  std::string package_identifier() const override { return settings_.package; }
  platform::RuntimePlatform running_platform() const override { return settings_.platform; }
  platform::Resolution current_resolution() const override;
  std::string packaged_assets_path() const override { return settings_.assets_path; }
  std::string private_data_path() const override { return settings_.data_path; }
  void open_url(const std::string& url) override;
  void quit() override;

  bool quit_requested() const { return quit_requested_; }
  // The screen is the window: the host tells the device its drawable size.
  std::function<platform::Resolution()> resolution;
  // Opens a checked URL; unset: SDL_OpenURL.
  std::function<void(const std::string& url)> url_opener;
  // Told of every call that leaves the process ("url", "quit") with its details, for the log.
  std::function<void(const std::string& what, const std::string& details)> on_call;

 private:
  Settings settings_;
  bool quit_requested_ = false;
};

}  // namespace desktop
