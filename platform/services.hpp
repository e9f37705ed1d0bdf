// The platform services the host installs at start and the app reaches through services().
// app/ never constructs a service; tests install their own with ScopedServices.
#pragma once

#include <cassert>

namespace engine {
class EventQueue;
}

namespace platform {

class Device;
class AdvertisingSdk;
class ConsentManager;
class AnalyticsSdk;
class GalleryPlugin;
class JavaBridge;
class AddonCheck;
class SkinPackBuilder;
class GameContents;

struct Services {
  Device* device = nullptr;
  AdvertisingSdk* ads = nullptr;
  ConsentManager* consent = nullptr;
  AnalyticsSdk* analytics = nullptr;
  GalleryPlugin* gallery = nullptr;
  JavaBridge* java = nullptr;             // null where the platform has no Java bridge
  AddonCheck* addon_check = nullptr;      // null: add-ons are handed over unchecked
  SkinPackBuilder* skin_packs = nullptr;  // null: no skin goes into the game as a pack
  GameContents* game_contents = nullptr;  // null: the app cannot tell what the game holds
};

// The installed services. Asserts when the host installed none.
Services& services();
Device& device();
// Whether a host or test installed services (code outside the app asks before it reaches them).
bool services_installed();

void install(const Services& services);
void uninstall();

// Installs services for a scope and restores the previous ones after it.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services previous_;
  bool had_previous_;
};

}  // namespace platform
