// The desktop host's install point for the SDKs: every service the app reaches through
// platform::services() is made here and nowhere else, so a stand-in or a real SDK's adapter is
// wired in one place. What is not installed yet stays null, and the app runs without it.
#pragma once

#include <memory>
#include <vector>

#include "hosts/desktop/desktop_device.hpp"
#include "platform/services.hpp"

namespace engine {
class Engine;
}

namespace desktop {

// Owns the services it builds; keep it alive while the app runs (installed with
// platform::ScopedServices by the host).
class DesktopServices {
 public:
  DesktopServices(DesktopDevice& device, engine::Engine& engine);
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  const platform::Services& services() const { return services_; }

 private:
  platform::Services services_;
  // Type-erased owners of the stand-ins, destroyed in reverse order of installation.
  std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace desktop
