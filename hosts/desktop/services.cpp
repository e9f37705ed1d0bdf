// The one place where the desktop host chooses its SDK services.
#include "hosts/desktop/services.hpp"

#include <chrono>

#include "engine/core/log.hpp"
#include "hosts/desktop/consent_memory.hpp"
#include "hosts/desktop/pictures_folder.hpp"
#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"

namespace desktop {

namespace {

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

void install_services(hosts::AppRun& run, DesktopDevice& device, sdk::java::FileHandoff open_file,
                      const ServiceSettings& settings) {
  run.services().device = &device;

  // INSTALL POINT: the stand-ins. Analytics keeps its events in the state folder (the private
  // data folder without one); the gallery is the user's pictures folder, when there is one.
  std::optional<std::string> gallery;
  if (auto pictures = pictures_folder()) {
    gallery = pictures.value();
  } else {
    engine::log::error("desktop: no gallery: " + pictures.error().message);
  }
  // Consent strings carry the desktop's real date, as a phone's manager writes its own.
  const auto today = [] {
    using Deciseconds = std::chrono::duration<std::int64_t, std::deci>;
    return std::chrono::duration_cast<Deciseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  hosts::StandIns& stand_ins = run.add_stand_ins(
      {.data_folder = settings.state_folder.empty() ? settings.data_folder : settings.state_folder,
       .gallery_folder = gallery,
       .consent_date = today,
       .game_folder = [folder = settings.game_folder] { return folder; },
       .assets_folder = settings.assets_folder});

  // The consent manager: in the GDPR zone it asks for the form, which the host's overlay draws
  // as a dialog with "Accept all" and "Reject all" (form_on_screen, accept_all).
  stand_ins.consent().set_info_answer(consent_answer(settings.consent_zone));
  // Once the person answered, later launches get that answer and no form, as from a real
  // manager. A stored answer that cannot be read is reported and the person is asked again.
  if (!settings.preference_folder.empty()) {
    if (auto stored = read_consent_memory(settings.preference_folder)) {
      stand_ins.consent().set_stored_status(stored.value());
    } else {
      engine::log::error("desktop: " + stored.error().message);
    }
    stand_ins.consent().on_answer_stored =
        [folder = settings.preference_folder](platform::ConsentStatus status) {
          if (auto written = write_consent_memory(folder, status); !written) {
            engine::log::error("desktop: " + written.error().message);
          }
        };
  }

  // The advertising network: its adverts are drawn over the scene by the host's overlay, where
  // the person closes them (advert_on_screen, close) or a video plays to its end.
  sdk::AdvertisingStandIn& ads = stand_ins.ads();
  ads.set_latency(engine::seconds_to_ticks(kAdLatencySeconds));
  ads.set_close_countdown(engine::seconds_to_ticks(kInterstitialCountdownSeconds));
  ads.set_play_time(engine::seconds_to_ticks(kRewardedPlaySeconds));
  for (const platform::AdType kind :
       {platform::kAdInterstitial, platform::kAdBanner, platform::kAdRewardedVideo}) {
    ads.set_fill(kind, sdk::AdFill::Fill);
  }

  // INSTALL POINT: Java bridge. The engine's activity, whose share chooser opens the host's
  // share sheet; Intent; and the content opener, which imports an add-on into the game's data
  // folder or, with no game found, opens it with the desktop's handler for its type.
  run.add_java(settings.share_sheet, std::move(open_file));
  run.install_services();
}

}  // namespace desktop
