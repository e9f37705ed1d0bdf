// The desktop host's install point for the SDKs: every service the app reaches through
// platform::services() is made here and nowhere else, so a stand-in or a real SDK's adapter is
// wired in one place. What is not installed stays null, and the app runs without it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "hosts/desktop/desktop_device.hpp"
#include "platform/consent.hpp"
#include "platform/services.hpp"

namespace engine {
class Engine;
}

namespace sdk {
class AdvertisingStandIn;
class ConsentStandIn;
}  // namespace sdk

namespace desktop {

// Owns the services it builds; keep it alive while the app runs (the host installs them with
// platform::ScopedServices) and destroy it after the engine.
class DesktopServices {
 public:
  struct Context {
    engine::Engine& engine;                // its event queue carries the SDKs' answers
    std::function<engine::Ticks()> clock;  // the engine's clock, for the SDKs' latencies
    std::string data_folder;               // the app's private data folder
    // Told of every call the app makes into an SDK ("consent.request_info", arguments).
    std::function<void(const std::string& call, const std::string& args)> report;
    // Opens the host's share sheet with what the app shares through the Android share chooser.
    std::function<void(const std::string& text, const std::string& title)> share_sheet;
    // The person's region as the consent manager reports it (--consent-zone).
    platform::ConsentZone consent_zone = platform::ConsentZone::GDPR;
  };

  DesktopServices(DesktopDevice& device, const Context& context);
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  const platform::Services& services() const { return services_; }
  // The stand-ins whose screens the host draws and the person answers; null when not installed.
  sdk::AdvertisingStandIn* ads() const { return ads_; }
  sdk::ConsentStandIn* consent() const { return consent_; }

 private:
  platform::Services services_;
  sdk::AdvertisingStandIn* ads_ = nullptr;
  sdk::ConsentStandIn* consent_ = nullptr;
  // The stand-ins, destroyed in reverse order of installation.
  std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace desktop
