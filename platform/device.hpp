// What the app needs of the device and of the engine's host: language, identity, platform,
// screen, the two folders, and handing things to the system (URLs, quitting).
#pragma once

#include <string>

namespace platform {

// The running platform, as the engine reports it.
enum class RuntimePlatform { Android, WindowsEditor, Linux, IPhone, Windows };

struct Resolution {
  int width = 0;
  int height = 0;
};

class Device {
 public:
  virtual ~Device() = default;

  // The system language as an ISO 639-1 code ("en", "ru", "ar"); language only, no region.
  virtual std::string system_language() const = 0;
  // The app's package identifier as the system reports it ("org.example.app").
  virtual std::string package_identifier() const = 0;
  virtual RuntimePlatform running_platform() const = 0;
  // The screen's current resolution in pixels.
  virtual Resolution current_resolution() const = 0;

  // The read-only packaged assets folder and the app's private writable data folder; absolute.
  virtual std::string packaged_assets_path() const = 0;
  virtual std::string private_data_path() const = 0;

  // Hands a URL to the system (browser, store); the app learns nothing of the outcome.
  virtual void open_url(const std::string& url) = 0;
  // Asks the host to quit after the current frame.
  virtual void quit() = 0;
};

}  // namespace platform
