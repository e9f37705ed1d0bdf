// The SDK stand-ins every host installs: advertising network, consent manager, analytics,
// (where the host has a place for pictures) the gallery, and the add-on check the game's
// importer would make, the one-skin pack builder and (where the host sees the game's folder)
// what the game holds, done with the pack library. They answer
// through the engine's event queue on the host's clock, as the real SDKs answer on the frame
// thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/time.hpp"
#include "platform/services.hpp"

namespace engine {
class EventQueue;
}

namespace sdk {
class AdvertisingStandIn;
class ConsentStandIn;
class AnalyticsStandIn;
class GalleryStandIn;
}  // namespace sdk

namespace packs {
class PackAddonCheck;
class PackSkinPackBuilder;
class PackGameContents;
}  // namespace packs

namespace hosts {

// Told of every call the app makes into an SDK: ("ads.cache", "interstitial").
using SdkReport = std::function<void(const std::string& call, const std::string& arguments)>;

struct StandInSettings {
  std::string data_folder;                    // the app's private data folder
  std::optional<std::string> gallery_folder;  // unset: no gallery is installed
  // The date the consent manager writes into consent strings, in deciseconds since 1970 (a host
  // with a wall clock gives its date); unset: a simulated date from the host's clock.
  std::function<std::int64_t()> consent_date;
  SdkReport report;
  // Where the host sees the game's data folder at the moment of asking (none: no game found),
  // and the packaged assets folder: what the game holds of the packaged add-ons. Unset: the
  // host cannot see the game, and no such service is installed.
  std::function<std::optional<std::filesystem::path>()> game_folder;
  std::string assets_folder;
};

class StandIns {
 public:
  StandIns(engine::EventQueue& events, std::function<engine::Ticks()> clock,
           const StandInSettings& settings);
  ~StandIns();
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  // Sets the services the stand-ins provide (the gallery only when there is one).
  void install_into(platform::Services& services);

  sdk::AdvertisingStandIn& ads() { return *ads_; }
  sdk::ConsentStandIn& consent() { return *consent_; }
  sdk::AnalyticsStandIn& analytics() { return *analytics_; }
  // Null when the host has no gallery.
  sdk::GalleryStandIn* gallery() { return gallery_.get(); }

 private:
  std::unique_ptr<sdk::AdvertisingStandIn> ads_;
  std::unique_ptr<sdk::ConsentStandIn> consent_;
  std::unique_ptr<sdk::AnalyticsStandIn> analytics_;
  std::unique_ptr<sdk::GalleryStandIn> gallery_;
  std::unique_ptr<packs::PackAddonCheck> addon_check_;
  std::unique_ptr<packs::PackSkinPackBuilder> skin_packs_;
  std::unique_ptr<packs::PackGameContents> game_contents_;
};

}  // namespace hosts
