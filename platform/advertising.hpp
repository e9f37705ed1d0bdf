// The advertising SDK as the app needs it: set-up switches, initialisation (with a has-consent
// flag or a consent object), manual caching, availability, showing and hiding, and three
// listener groups whose method names are the SDK's own.
//
// Contract for an adapter over a real SDK:
// - every listener call arrives on the frame thread (post to the engine's EventQueue; the app
//   starts sequences and shows screen objects from inside the handlers);
// - a cache request may be answered much later, or never; a failed load is not retried by the SDK
//   (auto-caching is switched off by the app);
// - can_show is true only for a loaded advert; showing consumes it;
// - the bool results of the show calls carry no promise: the events tell what happened.
#pragma once

#include <string>

#include "platform/consent.hpp"

namespace platform {

// Advert kinds, combinable for initialise and for the calls that take kinds.
enum AdType : int {
  kAdInterstitial = 1 << 0,
  kAdBanner = 1 << 1,
  kAdRewardedVideo = 1 << 2,
};

// What a show call shows, and where a banner goes.
enum class ShowStyle { Interstitial, RewardedVideo, BannerTop, BannerLeft, BannerRight };

// Horizontal gravity of a banner view.
enum class BannerGravity { Left, Center, Right };

const char* ad_type_name(
    int types);  // "interstitial", "banner", "rewarded", "interstitial|banner|rewarded"
const char* show_style_name(ShowStyle style);

class BannerListener {
 public:
  virtual ~BannerListener() = default;
  virtual void onBannerLoaded(int height, bool precache) = 0;
  virtual void onBannerFailedToLoad() = 0;
  virtual void onBannerShown() = 0;
  virtual void onBannerClicked() = 0;
  virtual void onBannerExpired() = 0;
};

class InterstitialListener {
 public:
  virtual ~InterstitialListener() = default;
  virtual void onInterstitialLoaded(bool isPrecache) = 0;
  virtual void onInterstitialFailedToLoad() = 0;
  virtual void onInterstitialShowFailed() = 0;
  virtual void onInterstitialShown() = 0;
  virtual void onInterstitialClosed() = 0;
  virtual void onInterstitialClicked() = 0;
  virtual void onInterstitialExpired() = 0;
};

class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void onRewardedVideoLoaded(bool isPrecache) = 0;
  virtual void onRewardedVideoFailedToLoad() = 0;
  virtual void onRewardedVideoShowFailed() = 0;
  virtual void onRewardedVideoShown() = 0;
  virtual void onRewardedVideoFinished(double amount, const std::string& name) = 0;
  virtual void onRewardedVideoClosed(bool finished) = 0;
  virtual void onRewardedVideoExpired() = 0;
  virtual void onRewardedVideoClicked() = 0;
};

class AdvertisingSdk {
 public:
  virtual ~AdvertisingSdk() = default;

  // Set-up switches, before initialise.
  virtual void set_testing(bool testing) = 0;
  virtual void disable_location_permission_check() = 0;
  virtual void set_trigger_on_loaded_on_precache(int ad_types, bool trigger) = 0;
  virtual void set_smart_banners(bool enabled) = 0;
  virtual void set_banner_animation(bool enabled) = 0;
  virtual void set_tablet_banners(bool enabled) = 0;
  virtual void set_banner_background(bool enabled) = 0;
  virtual void set_child_directed_treatment(bool enabled) = 0;
  virtual void mute_videos_if_calls_muted(bool mute) = 0;
  virtual void set_shared_ads_instance_across_activities(bool shared) = 0;
  virtual void set_auto_cache(int ad_types, bool auto_cache) = 0;

  virtual void initialize(const std::string& app_key, int ad_types, bool has_consent) = 0;
  virtual void initialize(const std::string& app_key, int ad_types, const Consent& consent) = 0;

  virtual void set_banner_callbacks(BannerListener* listener) = 0;
  virtual void set_interstitial_callbacks(InterstitialListener* listener) = 0;
  virtual void set_rewarded_video_callbacks(RewardedVideoListener* listener) = 0;

  // Placement "" is the SDK's default placement.
  virtual bool can_show(int ad_types, const std::string& placement = {}) = 0;
  virtual bool show(ShowStyle style, const std::string& placement = {}) = 0;
  virtual bool show_banner_view(int y_position, BannerGravity gravity,
                                const std::string& placement) = 0;
  virtual void hide(int ad_types) = 0;
  virtual void hide_banner_view() = 0;
  virtual void cache(int ad_types) = 0;
  virtual void destroy(int ad_types) = 0;
};

}  // namespace platform
