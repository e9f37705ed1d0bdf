// The one place where the desktop host makes its SDK services.
#include "hosts/desktop/services.hpp"

#include "engine/core/engine.hpp"

namespace desktop {

DesktopServices::DesktopServices(DesktopDevice& device, engine::Engine& engine) {
  services_.device = &device;
  (void)engine;  // the stand-ins deliver their events through engine.events()

  // INSTALL POINT: each stand-in from sdk/ (or a real SDK's adapter) is made here, kept in
  // owned_, and put into services_; events it delivers go through engine.events(), so they
  // reach the app at step 5 of a frame. Pattern:
  //
  //   auto ads = std::make_shared<sdk::AdvertisingStandIn>(engine.events(), ...);
  //   services_.ads = ads.get();
  //   owned_.push_back(ads);
  //
  // INSTALL POINT: advertising  -> services_.ads        (interstitial, rewarded, banner)
  // INSTALL POINT: consent      -> services_.consent    (information request and form)
  // INSTALL POINT: analytics    -> services_.analytics
  // INSTALL POINT: gallery      -> services_.gallery    (albums under the user's pictures)
  // INSTALL POINT: Java bridge  -> services_.java       (content opener, share sheet)
  //
  // Until then they stay null: the app must treat a missing service as unavailable.
}

DesktopServices::~DesktopServices() {
  while (!owned_.empty()) {
    owned_.pop_back();
  }
}

}  // namespace desktop
