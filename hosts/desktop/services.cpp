// The one place where the desktop host makes its SDK services.
#include "hosts/desktop/services.hpp"

#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "sdk/analytics/analytics_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"
#include "sdk/gallery/gallery_stand_in.hpp"
#include "sdk/gallery/pictures_folder.hpp"
#include "sdk/java/desktop_java.hpp"

namespace desktop {

namespace {

constexpr const char* kAnalyticsFile = "analytics_events.jsonl";

}  // namespace

DesktopServices::DesktopServices(DesktopDevice& device, const Context& context) {
  services_.device = &device;
  engine::EventQueue& events = context.engine.events();

  // INSTALL POINT: consent manager. Answers "no dialog needed" after its latency; a form it is
  // told to show would need drawing with accept/reject controls (form_on_screen, accept_all).
  auto consent = std::make_shared<sdk::ConsentStandIn>(events, context.clock);
  consent->on_call = context.report;
  services_.consent = consent.get();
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

  // INSTALL POINT: advertising (sdk::AdvertisingStandIn). Not installed yet: an advert it shows
  // has to be drawn over the scene with a control that closes it (advert_on_screen, close),
  // or the app would wait for a close that never comes. Without it the app behaves as with no
  // advert to show.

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
}

DesktopServices::~DesktopServices() {
  while (!owned_.empty()) {
    owned_.pop_back();
  }
}

}  // namespace desktop
