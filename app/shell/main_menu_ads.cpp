// MainMenu and the advertising SDK: the full and the reduced set-up, manual caching with its
// 10-second retries, every listener event, the rewarded video's pay-out through the install
// gate and the skin gate, the banner operations and the saved notice.
#include <array>
#include <string>
#include <utility>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/shell/decimal_text.hpp"
#include "app/shell/main_menu.hpp"
#include "app/skins/save_skin.hpp"
#include "engine/core/log.hpp"
#include "platform/device.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

// Connects the controller to the advertising SDK: it configures and initialises the SDK, asks for
// adverts, and reacts to what the listener events report. Interstitial and rewarded adverts
// circulate in a loop, in which a closed advert is replaced at once and a failed load is retried
// after a pause. Interstitial events also open the shared interIsShow gate. A finished rewarded
// video pays out through shared flags, either the waiting install or one chosen skin, and each
// pay-out starts a save, a screen change and a notice sequence that reads the save's outcome.
constexpr int kAllKinds =
    platform::kAdInterstitial | platform::kAdBanner | platform::kAdRewardedVideo;
constexpr const char* kRewardPlacement = "rewardPlacement";
constexpr const char* kBannerPlacement = "default";
constexpr double kRetrySeconds = 10.0;
constexpr double kNoticeDelaySeconds = 1.0;
constexpr double kNoticeSeconds = 2.0;

// Null where the host has no advertising SDK: every call is then skipped, as an SDK with no
// adverts to give would leave things.
platform::AdvertisingSdk* sdk() {
  return platform::services().ads;
}

// Spells the value out as a word, since std::to_string would print a bool as 1 or 0.
const char* true_false(bool value) {
  return value ? "True" : "False";
}

// Maps a skin number to SaveSkin's own static flag, so a write through the pointer is seen by the
// whole process. The number must be 1 to 5: skin 1 reads index 0 and skin 5 index 4, and the array
// access does no range check.
bool* skin_flag(int skin) {
  static const std::array<bool*, 5> flags{&SaveSkin::isSkin1, &SaveSkin::isSkin2,
                                          &SaveSkin::isSkin3, &SaveSkin::isSkin4,
                                          &SaveSkin::isSkin5};
  return flags[static_cast<std::size_t>(skin - 1)];
}

}  // namespace

// --- set-up

void MainMenu::set_up_advertising(Setup setup, bool has_consent, const platform::Consent* consent) {
  platform::AdvertisingSdk* ads_sdk = sdk();
  if (!ads_sdk) {
    engine::log::error("MainMenu: no advertising SDK is installed; adverts are not set up");
    return;
  }
  // The settings from here to the auto-cache calls are applied before initialize(), so they are in
  // place when the SDK starts. The reduced set-up skips the block below and keeps the SDK's own
  // values for those settings.
  ads_sdk->set_testing(AppConfig::TESTADS);
  ads_sdk->disable_location_permission_check();
  if (setup == Setup::Full) {
    ads_sdk->set_trigger_on_loaded_on_precache(platform::kAdInterstitial, true);
    ads_sdk->set_smart_banners(true);
    ads_sdk->set_banner_animation(false);
    ads_sdk->set_tablet_banners(false);
    ads_sdk->set_banner_background(false);
    ads_sdk->set_child_directed_treatment(false);
    ads_sdk->mute_videos_if_calls_muted(true);
    ads_sdk->set_shared_ads_instance_across_activities(false);
  }
  // With automatic caching off for these two kinds, this class has to ask for each advert itself:
  // first in cache_first_adverts(), then from the closed and failed-to-load events.
  ads_sdk->set_auto_cache(platform::kAdInterstitial, false);
  ads_sdk->set_auto_cache(platform::kAdRewardedVideo, false);
  // A consent object takes precedence: when one is given, has_consent is not read at all.
  if (consent) {
    ads_sdk->initialize(appKey, kAllKinds, *consent);
  } else {
    ads_sdk->initialize(appKey, kAllKinds, has_consent);
  }
  listen_to_ads(*ads_sdk);
  // Reached only when an SDK was present, so a host without one leaves the flag false.
  advertising_set_up = true;
}

void MainMenu::listen_to_ads(platform::AdvertisingSdk& ads_sdk) {
  ads_sdk.set_banner_callbacks(this);
  ads_sdk.set_interstitial_callbacks(this);
  ads_sdk.set_rewarded_video_callbacks(this);
  listening_to_ads_ = true;
}

void MainMenu::initialize() {
  initWithConsent(currentConsent.has_value());
}

void MainMenu::initWithConsent(bool isConsent) {
  // Both tests are needed before the object is used: a caller may pass true while currentConsent
  // is empty, and dereferencing an empty optional is undefined.
  if (isConsent && currentConsent) {
    set_up_advertising(Setup::Full, true, &*currentConsent);
  } else {
    set_up_advertising(Setup::Full, true, nullptr);
  }
}

// --- caching

void MainMenu::cache_first_adverts() {
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->cache(platform::kAdInterstitial);
    ads_sdk->cache(platform::kAdRewardedVideo);
  }
}

engine::Sequence MainMenu::cacheInter() {
  // This waits before asking again, so a load that fails at once cannot spin. If the new request
  // fails too, onInterstitialFailedToLoad() starts another of these sequences, so retries go on
  // for as long as failures are reported.
  co_await engine::wait_seconds(kRetrySeconds);
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->cache(platform::kAdInterstitial);
  }
}

engine::Sequence MainMenu::cacheReward() {
  co_await engine::wait_seconds(kRetrySeconds);
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->cache(platform::kAdRewardedVideo);
  }
}

// --- showing

void MainMenu::showRewardedVideo() {
  platform::AdvertisingSdk* ads_sdk = sdk();
  // When no video is ready for this placement the call does nothing, and the shared flags stay as
  // they were.
  if (ads_sdk && ads_sdk->can_show(platform::kAdRewardedVideo, kRewardPlacement)) {
    ads_sdk->show(platform::ShowStyle::RewardedVideo, kRewardPlacement);
  }
}

void MainMenu::showBanner() {
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->show(platform::ShowStyle::BannerTop, kBannerPlacement);
  }
}

void MainMenu::hideBanner() {
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->hide(platform::kAdBanner);
  }
}

void MainMenu::showBannerView() {
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    const int height = platform::device().current_resolution().height;
    // Nine tenths of the screen height, in integer arithmetic: 1920 gives 1920 - 192 = 1728, and
    // 1085 gives 1085 - 108 = 977.
    ads_sdk->show_banner_view(height - height / 10, platform::BannerGravity::Center,
                              kBannerPlacement);
  }
}

void MainMenu::hideBannerView() {
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->hide_banner_view();
  }
}

void MainMenu::showBannerLeft() {
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->show(platform::ShowStyle::BannerLeft);
  }
}

void MainMenu::showBannerRight() {
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->show(platform::ShowStyle::BannerRight);
  }
}

// --- banner events

void MainMenu::onBannerLoaded(int height, bool precache) {
  engine::log::info("onBannerLoaded");
  engine::log::info("Banner height - " + std::to_string(height));
  engine::log::info(std::string("Banner precache - ") + true_false(precache));
}

void MainMenu::onBannerFailedToLoad() {
  engine::log::info("onBannerFailedToLoad");
}

void MainMenu::onBannerShown() {
  engine::log::info("onBannerShown");
}

void MainMenu::onBannerClicked() {
  engine::log::info("onBannerClicked");
}

void MainMenu::onBannerExpired() {
  engine::log::info("onBannerExpired");
}

// --- interstitial events

void MainMenu::onInterstitialLoaded(bool isPrecache) {
  if (isPrecache) {
    engine::log::info("A precached interstitial was loaded");
  }
  engine::log::info("onInterstitialLoaded");
}

void MainMenu::onInterstitialFailedToLoad() {
  engine::log::info("onInterstitialFailedToLoad");
  // The gate opens on failure as well as on close, so an interstitial that never loads does not
  // keep it shut.
  interIsShow = true;
  start(cacheInter());
}

void MainMenu::onInterstitialShowFailed() {
  engine::log::info("onInterstitialShowFailed");
  interIsShow = true;
}

void MainMenu::onInterstitialShown() {}

void MainMenu::onInterstitialClosed() {
  interIsShow = true;
  engine::log::info("InterstitialCache");
  // The advert just shown is used up, so the next is requested at once, without the pause that
  // follows a failed load.
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->cache(platform::kAdInterstitial);
  }
}

void MainMenu::onInterstitialClicked() {
  engine::log::info("onInterstitialClicked");
}

void MainMenu::onInterstitialExpired() {
  engine::log::info("onInterstitialExpired");
}

// --- rewarded video events

void MainMenu::onRewardedVideoLoaded(bool /*isPrecache*/) {
  engine::log::info("onRewardedVideoLoaded");
}

void MainMenu::onRewardedVideoFailedToLoad() {
  engine::log::info("onRewardedVideoFailedToLoad");
  start(cacheReward());
}

void MainMenu::onRewardedVideoShowFailed() {
  engine::log::info("onRewardedVideoShowFailed");
}

void MainMenu::onRewardedVideoShown() {
  engine::log::info("onRewardedVideoShown");
}

void MainMenu::onRewardedVideoFinished(double amount, const std::string& name) {
  // A waiting install takes priority over the skin flags. Those are not touched in this branch, so
  // a skin chosen earlier stays flagged for a later video.
  if (isDown) {
    // The install waiting for this video runs now; skin 1 comes with it, whatever was chosen.
    start(load());
    SaveOutcomePtr outcome = start_gated_save(1);
    start(e(std::move(outcome)));
    isDown = false;
    NotAd(s11);
  } else {
    // One video pays for one skin, the lowest flagged. With skins 2 and 4 flagged, this video
    // saves 2, clears its flag and shows screens()[4], which is s5; skin 4 waits for the next
    // video. With none flagged, only the reward line below is logged.
    for (int skin = 1; skin <= 5; ++skin) {
      bool* flag = skin_flag(skin);
      if (!*flag) {
        continue;
      }
      // The save is only started here. The flag is cleared and the screen changed without waiting
      // for its result.
      SaveOutcomePtr outcome = start_gated_save(skin);
      *flag = false;
      NotAd(screens()[static_cast<std::size_t>(skin + 2)]);  // s(N+3)
      start(e(std::move(outcome)));
      break;
    }
  }
  // The amount goes through default_decimal_text() because std::to_string would pad it: 10 is
  // logged as "10", not "10.000000".
  engine::log::info("onRewardedVideoFinished. Reward: " + default_decimal_text(amount) + " " +
                    name);
}

void MainMenu::onRewardedVideoClosed(bool finished) {
  // The next video is requested whether or not this one was watched to the end; the reward itself
  // is handled in onRewardedVideoFinished().
  if (platform::AdvertisingSdk* ads_sdk = sdk()) {
    ads_sdk->cache(platform::kAdRewardedVideo);
  }
  engine::log::info(std::string("onRewardedVideoClosed. Finished - ") + true_false(finished));
}

void MainMenu::onRewardedVideoExpired() {
  engine::log::info("onRewardedVideoExpired");
}

void MainMenu::onRewardedVideoClicked() {
  engine::log::info("onRewardedVideoClicked");
}

// --- the reward's saves and the notice

MainMenu::SaveOutcomePtr MainMenu::start_gated_save(int skin) {
  // Shared between the caller's notice and the save's callback, since the save may still be
  // running when this method returns.
  auto outcome = std::make_shared<SaveOutcome>();
  // A save disposed of before it reports (its scene went) saved nothing: the reporter's last
  // copy going away says so, so the notice never waits for an answer that cannot come.
  struct Reporter {
    SaveOutcomePtr outcome;
    ~Reporter() {
      if (!outcome->saved) {
        outcome->saved = false;
      }
    }
  };
  auto reporter = std::make_shared<Reporter>(Reporter{outcome});
  SaveSkin::SaveDone on_done = [reporter](bool saved) { reporter->outcome->saved = saved; };
  if (!saveskin) {
    engine::log::error("MainMenu: no SaveSkin of its own yet; skin " + std::to_string(skin) +
                       " is not saved");
    return outcome;  // the reporter goes with this frame: not saved
  }
  switch (skin) {
    case 1:
      start(saveskin->save1(std::move(on_done)));
      break;
    case 2:
      start(saveskin->save2(std::move(on_done)));
      break;
    case 3:
      start(saveskin->save3(std::move(on_done)));
      break;
    case 4:
      start(saveskin->save4(std::move(on_done)));
      break;
    // Takes skin 5 and any other number as well, so callers must keep to 1 to 5.
    default:
      start(saveskin->save5(std::move(on_done)));
      break;
  }
  return outcome;
}

// Shows the saved notice with no save behind it: the null outcome makes e() skip the result check
// and keep the success text.
void MainMenu::Toast() {
  start(e(nullptr));
}

engine::Sequence MainMenu::e(SaveOutcomePtr outcome) {
  co_await engine::wait_seconds(kNoticeDelaySeconds);
  // NOTE: after a gated save the notice waits for the gallery's answer and stays away when the
  // image was not saved: "Saved to Gallery" over a failed save would be a lie.
  // A failed one shows the failure notice in its place, so the person learns the tap did not
  // save.
  engine::Text* notice = toast;
  // The pointer is kept across a possible suspension, so the text functions must return references
  // to strings that outlive the sequence.
  const std::string* words = &saved_notice_text();
  if (outcome) {
    if (!outcome->saved) {
      co_await engine::wait_until([outcome] { return outcome->saved.has_value(); });
    }
    if (!*outcome->saved) {
      // Without a failure text the sequence ends with nothing shown; it does not fall back to the
      // success toast.
      if (!failed_toast) {
        co_return;
      }
      notice = failed_toast;
      words = &save_failed_notice_text();
    }
  }
  if (!notice) {
    engine::log::error("MainMenu: no toast is set, so the saved notice cannot be shown");
    co_return;
  }
  // The words are set before the object is made active, so text left from an earlier notice does
  // not appear first.
  notice->set_text(*words);
  notice->object().set_active(true);
  // For a plain Toast() the notice is visible from about one second after the call until about
  // three.
  co_await engine::wait_seconds(kNoticeSeconds);
  notice->object().set_active(false);
}

// --- skin screens and permissions

void MainMenu::BackSkin() {
  const int skin = SelectMod::SKIN;
  // Checked before s13 is hidden, so an out-of-range skin leaves the current screen up. In range,
  // skin N goes back to s(N+3): skin 1 to s4, skin 5 to s8.
  if (skin < 1 || skin > 5) {
    return;
  }
  if (s13) {
    s13->set_active(false);
  }
  if (engine::ScreenObject* target = screens()[static_cast<std::size_t>(skin + 2)]) {
    target->set_active(true);
  }
}

// Drops every pending skin choice, so a video that finishes afterwards saves no skin unless a new
// one is flagged or an install is waiting.
void MainMenu::isSkinFalse() {
  for (int skin = 1; skin <= 5; ++skin) {
    *skin_flag(skin) = false;
  }
}

void MainMenu::writeExternalStorageResponse(int result) {
  // Zero is Android's PERMISSION_GRANTED; any other result is logged as a refusal.
  engine::log::info(result == 0 ? "WRITE_EXTERNAL_STORAGE permission granted"
                                : "WRITE_EXTERNAL_STORAGE permission grant refused");
}

void MainMenu::accessCoarseLocationResponse(int result) {
  engine::log::info(result == 0 ? "ACCESS_COARSE_LOCATION permission granted"
                                : "ACCESS_COARSE_LOCATION permission grant refused");
}

}  // namespace app
