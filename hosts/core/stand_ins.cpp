// The stand-in set every host installs.
#include "hosts/core/stand_ins.hpp"

#include <filesystem>

#include "engine/core/event_queue.hpp"
#include "hosts/core/app_files.hpp"
#include "packs/addon_check.hpp"
#include "packs/game_contents.hpp"
#include "packs/skin_pack_builder.hpp"
#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/analytics/analytics_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"
#include "sdk/gallery/gallery_stand_in.hpp"

namespace hosts {

StandIns::StandIns(engine::EventQueue& events, std::function<engine::Ticks()> clock,
                   const StandInSettings& settings) {
  ads_ = std::make_unique<sdk::AdvertisingStandIn>(events, clock);
  ads_->on_call = settings.report;
  consent_ = std::make_unique<sdk::ConsentStandIn>(events, clock, settings.consent_date);
  consent_->on_call = settings.report;
  analytics_ = std::make_unique<sdk::AnalyticsStandIn>(
      std::filesystem::path(settings.data_folder) / kAnalyticsFile, events, clock);
  analytics_->on_call = settings.report;
  addon_check_ = std::make_unique<packs::PackAddonCheck>();
  skin_packs_ = std::make_unique<packs::PackSkinPackBuilder>();
  if (settings.game_folder) {
    game_contents_ =
        std::make_unique<packs::PackGameContents>(settings.assets_folder, settings.game_folder);
  }
  if (settings.gallery_folder) {
    // Completions reach the frame thread through the event queue, as a real plug-in's do.
    gallery_ = std::make_unique<sdk::GalleryStandIn>(
        *settings.gallery_folder,
        [&events, clock](std::function<void()> fn) { events.post(clock(), std::move(fn)); });
  }
}

StandIns::~StandIns() = default;

// Hands out plain pointers without ownership, so this object must outlive their use. The gallery
// and game contents pointers are null when those were not created, which overwrites whatever
// `services` held there.
void StandIns::install_into(platform::Services& services) {
  services.ads = ads_.get();
  services.consent = consent_.get();
  services.analytics = analytics_.get();
  services.gallery = gallery_.get();
  services.addon_check = addon_check_.get();
  services.skin_packs = skin_packs_.get();
  services.game_contents = game_contents_.get();
}

}  // namespace hosts
