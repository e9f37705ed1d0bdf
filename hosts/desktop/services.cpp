// The one place where the desktop host makes its SDK services.
#include "hosts/desktop/services.hpp"

#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "packs/addon_check.hpp"
#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/analytics/analytics_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"
#include "sdk/gallery/gallery_stand_in.hpp"
#include "sdk/gallery/pictures_folder.hpp"
#include "sdk/java/desktop_java.hpp"

namespace desktop {

namespace {

constexpr const char* kAnalyticsFile = "analytics_events.jsonl";

// A network that answers as a person would notice it: a second to load, an interstitial that
// holds the person for a few seconds, a video that plays for a while and then pays out.
constexpr double kAdLatencySeconds = 1.0;
constexpr double kInterstitialCountdownSeconds = 3.0;
constexpr double kRewardedPlaySeconds = 8.0;

// The consent manager's answer for the person's region: in the GDPR zone the person is asked.
sdk::ConsentInfoAnswer consent_answer(platform::ConsentZone zone) {
  sdk::ConsentInfoAnswer answer;
  answer.kind = sdk::ConsentInfoAnswer::Kind::Ok;
  answer.zone = zone;
  answer.status = platform::ConsentStatus::Unknown;
  answer.dialog = zone == platform::ConsentZone::GDPR ? platform::ShouldShow::True
                                                      : platform::ShouldShow::False;
  return answer;
}

}  // namespace

DesktopServices::DesktopServices(DesktopDevice& device, const Context& context) {
  services_.device = &device;
  engine::EventQueue& events = context.engine.events();

  // INSTALL POINT: consent manager. In the GDPR zone it asks for the form, which the host's
  // overlay draws as a dialog with "Accept all" and "Reject all" (form_on_screen, accept_all).
  auto consent = std::make_shared<sdk::ConsentStandIn>(events, context.clock);
  consent->on_call = context.report;
  consent->set_info_answer(consent_answer(context.consent_zone));
  services_.consent = consent.get();
  consent_ = consent.get();
  owned_.push_back(consent);

  // INSTALL POINT: analytics. Its events go to a file in the private data folder.
  auto analytics = std::make_shared<sdk::AnalyticsStandIn>(
      std::filesystem::path(context.data_folder) / kAnalyticsFile, events, context.clock);
  analytics->on_call = context.report;
  services_.analytics = analytics.get();
  owned_.push_back(analytics);

  // INSTALL POINT: gallery, the user's pictures folder. Completions reach the frame thread
  // through the event queue, as a real plug-in's do.
  if (auto pictures = sdk::desktop_pictures_folder()) {
    engine::Engine* engine = &context.engine;
    auto clock = context.clock;
    auto gallery = std::make_shared<sdk::GalleryStandIn>(
        pictures.value(), [engine, clock](std::function<void()> fn) {
          engine->events().post(clock(), std::move(fn));
        });
    services_.gallery = gallery.get();
    owned_.push_back(gallery);
  } else {
    engine::log::error("desktop: no gallery: " + pictures.error().message);
  }

  // INSTALL POINT: advertising. Its adverts are drawn over the scene by the host's overlay,
  // where the person closes them (advert_on_screen, close) or a video plays to its end.
  auto ads = std::make_shared<sdk::AdvertisingStandIn>(events, context.clock);
  ads->on_call = context.report;
  ads->set_latency(engine::seconds_to_ticks(kAdLatencySeconds));
  ads->set_close_countdown(engine::seconds_to_ticks(kInterstitialCountdownSeconds));
  ads->set_play_time(engine::seconds_to_ticks(kRewardedPlaySeconds));
  for (int kind : {platform::kAdInterstitial, platform::kAdBanner, platform::kAdRewardedVideo}) {
    ads->set_fill(kind, sdk::AdFill::Fill);
  }
  services_.ads = ads.get();
  ads_ = ads.get();
  owned_.push_back(ads);

  // INSTALL POINT: Java bridge. The engine's activity, whose share chooser opens the host's
  // share sheet; Intent; and the content opener, which opens an installed add-on with the
  // desktop's handler for its type (xdg-open or gio open).
  auto java = std::make_shared<sdk::java::DesktopJava>(context.share_sheet);
  java->bridge().on_call = [report = context.report](const std::string& call,
                                                     const std::string& args) {
    if (report) {
      report("java." + call, args);
    }
  };
  services_.java = &java->bridge();
  owned_.push_back(java);

  auto addon_check = std::make_shared<packs::PackAddonCheck>();
  services_.addon_check = addon_check.get();
  owned_.push_back(addon_check);
}

DesktopServices::~DesktopServices() {
  while (!owned_.empty()) {
    owned_.pop_back();
  }
}

}  // namespace desktop
