// A device for unit tests: every answer settable, every outside call recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/device.hpp"

namespace testing_support {

// Answers each platform query from a public field that a test can set before or between calls,
// since the getters read the field afresh each time. The two outside actions have no effect beyond
// the record: open_url appends to opened_urls in call order, and quit only raises quit_calls, so
// the test carries on afterwards.
class FakeDevice : public platform::Device {
 public:
  std::string system_language() const override { return language; }
  std::string package_identifier() const override { return package; }
  platform::RuntimePlatform running_platform() const override { return platform; }
  platform::Resolution current_resolution() const override { return resolution; }
  std::string packaged_assets_path() const override { return assets_path; }
  std::string private_data_path() const override { return data_path; }
  void open_url(const std::string& url) override { opened_urls.push_back(url); }
  void quit() override { ++quit_calls; }

  std::string language = "en";
  std::string package = "org.example.test";
  platform::RuntimePlatform platform = platform::RuntimePlatform::Android;
  platform::Resolution resolution{1080, 1920};
  std::string assets_path;
  std::string data_path;

  std::vector<std::string> opened_urls;
  int quit_calls = 0;
};

}  // namespace testing_support
