// A scriptable advertising SDK for unit tests: records every call in order as text, answers
// can_show as the test sets, and delivers listener events through the engine's event queue
// (step 5 of a frame) only when the test says so.
//
//   FakeAds ads(*engine_);  services().ads = &ads;
//   ads.set_can_show(platform::kAdInterstitial, true);
//   ...; ads.interstitial_closed();  frame();   // the closed event arrives in that frame
//
// Call texts: the method name, then its arguments separated by spaces, kinds and styles by
// their SDK-line names ("can_show interstitial", "show rewarded rewardPlacement",
// "initialize KEY interstitial|banner|rewarded has_consent=true", "cache interstitial").
// Destroy the engine (its scene) before the fake: a scene's destroy hook may still call it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "platform/advertising.hpp"

namespace testing_support {

class FakeAds : public platform::AdvertisingSdk {
 public:
  explicit FakeAds(engine::Engine& engine) : engine_(&engine) {}

  // --- scripting
  // What can_show answers for these kinds and placement (default false).
  void set_can_show(int ad_types, bool answer, const std::string& placement = {});
  // What the show calls return (default true; the app must not rely on it).
  bool show_result = true;

  // Events: queued now, delivered at step 5 of the first frame at least `delay` seconds later,
  // to the listener registered when they are delivered (none registered: the event is dropped
  // and recorded as "dropped NAME").
  void banner_loaded(int height, bool precache, double delay = 0);
  void banner_failed_to_load(double delay = 0);
  void banner_shown(double delay = 0);
  void banner_clicked(double delay = 0);
  void banner_expired(double delay = 0);
  void interstitial_loaded(bool precache, double delay = 0);
  void interstitial_failed_to_load(double delay = 0);
  void interstitial_show_failed(double delay = 0);
  void interstitial_shown(double delay = 0);
  void interstitial_closed(double delay = 0);
  void interstitial_clicked(double delay = 0);
  void interstitial_expired(double delay = 0);
  void rewarded_loaded(bool precache, double delay = 0);
  void rewarded_failed_to_load(double delay = 0);
  void rewarded_show_failed(double delay = 0);
  void rewarded_shown(double delay = 0);
  void rewarded_finished(double amount, const std::string& name, double delay = 0);
  void rewarded_closed(bool finished, double delay = 0);
  void rewarded_expired(double delay = 0);
  void rewarded_clicked(double delay = 0);

  // --- what happened
  std::vector<std::string> calls;      // every SDK call of the app, in order
  std::vector<std::string> delivered;  // every event delivered ("onInterstitialClosed")
  void clear() {
    calls.clear();
    delivered.clear();
  }
  platform::BannerListener* banner_listener = nullptr;
  platform::InterstitialListener* interstitial_listener = nullptr;
  platform::RewardedVideoListener* rewarded_listener = nullptr;

  // --- platform::AdvertisingSdk
  void set_testing(bool testing) override;
  void disable_location_permission_check() override;
  void set_trigger_on_loaded_on_precache(int ad_types, bool trigger) override;
  void set_smart_banners(bool enabled) override;
  void set_banner_animation(bool enabled) override;
  void set_tablet_banners(bool enabled) override;
  void set_banner_background(bool enabled) override;
  void set_child_directed_treatment(bool enabled) override;
  void mute_videos_if_calls_muted(bool mute) override;
  void set_shared_ads_instance_across_activities(bool shared) override;
  void set_auto_cache(int ad_types, bool auto_cache) override;
  void initialize(const std::string& app_key, int ad_types, bool has_consent) override;
  void initialize(const std::string& app_key, int ad_types,
                  const platform::Consent& consent) override;
  void set_banner_callbacks(platform::BannerListener* listener) override;
  void set_interstitial_callbacks(platform::InterstitialListener* listener) override;
  void set_rewarded_video_callbacks(platform::RewardedVideoListener* listener) override;
  bool can_show(int ad_types, const std::string& placement = {}) override;
  bool show(platform::ShowStyle style, const std::string& placement = {}) override;
  bool show_banner_view(int y_position, platform::BannerGravity gravity,
                        const std::string& placement) override;
  void hide(int ad_types) override;
  void hide_banner_view() override;
  void cache(int ad_types) override;
  void destroy(int ad_types) override;

 private:
  template <typename Listener>
  void post(double delay, std::string name, Listener* FakeAds::*listener,
            std::function<void(Listener&)> call);
  void record(std::string call) { calls.push_back(std::move(call)); }

  engine::Engine* engine_;
  std::map<std::pair<int, std::string>, bool> can_show_;
};

}  // namespace testing_support
