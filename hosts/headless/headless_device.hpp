// The headless host's device: every answer is set by the flow, every call that leaves the
// process is recorded (and printed as a CALL line by the runner).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/record.hpp"
#include "platform/device.hpp"

namespace headless {

class HeadlessDevice : public platform::Device {
 public:
  std::string system_language() const override { return language_; }
  std::string package_identifier() const override { return package_; }
  platform::RuntimePlatform running_platform() const override { return platform_; }
  platform::Resolution current_resolution() const override { return resolution_; }
  std::string packaged_assets_path() const override { return assets_path_; }
  std::string private_data_path() const override { return data_path_; }
  void open_url(const std::string& url) override;
  void quit() override;

  void set_language(std::string code) { language_ = std::move(code); }
  void set_package(std::string id) { package_ = std::move(id); }
  void set_platform(platform::RuntimePlatform p) { platform_ = p; }
  void set_resolution(platform::Resolution r) { resolution_ = r; }
  void set_paths(std::string assets, std::string data) {
    assets_path_ = std::move(assets);
    data_path_ = std::move(data);
  }

  // Called for every call that leaves the process: (what, details).
  std::function<void(const std::string&, const std::string&)> on_call;

  Record<std::string> urls;  // every URL opened, for `expect url`
  bool quit_requested = false;

 private:
  std::string language_ = "en";
  std::string package_;
  platform::RuntimePlatform platform_ = platform::RuntimePlatform::Android;
  platform::Resolution resolution_{1080, 1920};
  std::string assets_path_;
  std::string data_path_;
};

}  // namespace headless
