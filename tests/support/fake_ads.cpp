// The scriptable advertising SDK: call records, can_show answers, queued events.
#include "tests/support/fake_ads.hpp"

namespace testing_support {
namespace {

std::string flag(bool value) {
  return value ? "true" : "false";
}

// An empty placement adds no trailing space, so "can_show interstitial" can be compared as it
// stands.
std::string with_placement(std::string call, const std::string& placement) {
  return placement.empty() ? call : call + " " + placement;
}

const char* gravity_name(platform::BannerGravity gravity) {
  switch (gravity) {
    case platform::BannerGravity::Left:
      return "left";
    case platform::BannerGravity::Center:
      return "center";
    case platform::BannerGravity::Right:
      return "right";
  }
  // Reached by a value that none of the cases names.
  return "unknown";
}

}  // namespace

// The member pointer selects which of the three listener fields serves the event, so one body
// handles every kind. The queued closure holds this fake by raw pointer, which must still be valid
// when the engine runs it.
template <typename Listener>
void FakeAds::post(double delay, std::string name, Listener* FakeAds::*listener,
                   std::function<void(Listener&)> call) {
  // The due time is fixed here from the engine's clock: queued at 2 s with a delay of 0.5, the
  // event is due at 2.5 s.
  engine_->events().post(engine_->now() + engine::seconds_to_ticks(delay),
                         [this, name = std::move(name), listener, call = std::move(call)] {
                           // The field is read at delivery, not when queued, so a listener
                           // registered or replaced in between gets the event, and one set to null
                           // in between does not.
                           Listener* target = this->*listener;
                           if (!target) {
                             delivered.push_back("dropped " + name);
                             return;
                           }
                           // Noted before the listener runs, so a handler that leads to further
                           // records finds its own event already listed.
                           delivered.push_back(name);
                           call(*target);
                         });
}

// The key is the exact pair of value and placement, and a repeated pair overwrites the earlier
// answer. A combined value is a key of its own: an answer set for 3 is not found when 1 or 2 is
// asked, nor is one set without a placement found for a named one.
void FakeAds::set_can_show(int ad_types, bool answer, const std::string& placement) {
  can_show_[{ad_types, placement}] = answer;
}

// --- events

using platform::BannerListener;
using platform::InterstitialListener;
using platform::RewardedVideoListener;

void FakeAds::banner_loaded(int height, bool precache, double delay) {
  // The listener type is spelled out because a lambda cannot be deduced as a std::function
  // parameter. The lambda copies height and precache, since it runs after this method has
  // returned.
  post<BannerListener>(delay, "onBannerLoaded", &FakeAds::banner_listener,
                       [=](BannerListener& l) { l.onBannerLoaded(height, precache); });
}
void FakeAds::banner_failed_to_load(double delay) {
  post<BannerListener>(delay, "onBannerFailedToLoad", &FakeAds::banner_listener,
                       [](BannerListener& l) { l.onBannerFailedToLoad(); });
}
void FakeAds::banner_shown(double delay) {
  post<BannerListener>(delay, "onBannerShown", &FakeAds::banner_listener,
                       [](BannerListener& l) { l.onBannerShown(); });
}
void FakeAds::banner_clicked(double delay) {
  post<BannerListener>(delay, "onBannerClicked", &FakeAds::banner_listener,
                       [](BannerListener& l) { l.onBannerClicked(); });
}
void FakeAds::banner_expired(double delay) {
  post<BannerListener>(delay, "onBannerExpired", &FakeAds::banner_listener,
                       [](BannerListener& l) { l.onBannerExpired(); });
}

void FakeAds::interstitial_loaded(bool precache, double delay) {
  post<InterstitialListener>(delay, "onInterstitialLoaded", &FakeAds::interstitial_listener,
                             [=](InterstitialListener& l) { l.onInterstitialLoaded(precache); });
}
void FakeAds::interstitial_failed_to_load(double delay) {
  post<InterstitialListener>(delay, "onInterstitialFailedToLoad", &FakeAds::interstitial_listener,
                             [](InterstitialListener& l) { l.onInterstitialFailedToLoad(); });
}
void FakeAds::interstitial_show_failed(double delay) {
  // Not tied to show_result: a show() that returns false queues nothing, so a test wanting this
  // callback has to ask for it.
  post<InterstitialListener>(delay, "onInterstitialShowFailed", &FakeAds::interstitial_listener,
                             [](InterstitialListener& l) { l.onInterstitialShowFailed(); });
}
void FakeAds::interstitial_shown(double delay) {
  post<InterstitialListener>(delay, "onInterstitialShown", &FakeAds::interstitial_listener,
                             [](InterstitialListener& l) { l.onInterstitialShown(); });
}
void FakeAds::interstitial_closed(double delay) {
  // No check is made that a shown event came before; a test that needs the full sequence queues
  // each step itself.
  post<InterstitialListener>(delay, "onInterstitialClosed", &FakeAds::interstitial_listener,
                             [](InterstitialListener& l) { l.onInterstitialClosed(); });
}
void FakeAds::interstitial_clicked(double delay) {
  post<InterstitialListener>(delay, "onInterstitialClicked", &FakeAds::interstitial_listener,
                             [](InterstitialListener& l) { l.onInterstitialClicked(); });
}
void FakeAds::interstitial_expired(double delay) {
  post<InterstitialListener>(delay, "onInterstitialExpired", &FakeAds::interstitial_listener,
                             [](InterstitialListener& l) { l.onInterstitialExpired(); });
}

void FakeAds::rewarded_loaded(bool precache, double delay) {
  post<RewardedVideoListener>(delay, "onRewardedVideoLoaded", &FakeAds::rewarded_listener,
                              [=](RewardedVideoListener& l) { l.onRewardedVideoLoaded(precache); });
}
void FakeAds::rewarded_failed_to_load(double delay) {
  post<RewardedVideoListener>(delay, "onRewardedVideoFailedToLoad", &FakeAds::rewarded_listener,
                              [](RewardedVideoListener& l) { l.onRewardedVideoFailedToLoad(); });
}
void FakeAds::rewarded_show_failed(double delay) {
  post<RewardedVideoListener>(delay, "onRewardedVideoShowFailed", &FakeAds::rewarded_listener,
                              [](RewardedVideoListener& l) { l.onRewardedVideoShowFailed(); });
}
void FakeAds::rewarded_shown(double delay) {
  post<RewardedVideoListener>(delay, "onRewardedVideoShown", &FakeAds::rewarded_listener,
                              [](RewardedVideoListener& l) { l.onRewardedVideoShown(); });
}
void FakeAds::rewarded_finished(double amount, const std::string& name, double delay) {
  // The [=] capture copies the string behind the name reference, so the caller may pass a
  // temporary even with a long delay.
  post<RewardedVideoListener>(
      delay, "onRewardedVideoFinished", &FakeAds::rewarded_listener,
      [=](RewardedVideoListener& l) { l.onRewardedVideoFinished(amount, name); });
}
void FakeAds::rewarded_closed(bool finished, double delay) {
  // The flag is passed on as given and does not depend on rewarded_finished(); a test playing a
  // fully watched video queues both events with matching values.
  post<RewardedVideoListener>(delay, "onRewardedVideoClosed", &FakeAds::rewarded_listener,
                              [=](RewardedVideoListener& l) { l.onRewardedVideoClosed(finished); });
}
void FakeAds::rewarded_expired(double delay) {
  post<RewardedVideoListener>(delay, "onRewardedVideoExpired", &FakeAds::rewarded_listener,
                              [](RewardedVideoListener& l) { l.onRewardedVideoExpired(); });
}
void FakeAds::rewarded_clicked(double delay) {
  post<RewardedVideoListener>(delay, "onRewardedVideoClicked", &FakeAds::rewarded_listener,
                              [](RewardedVideoListener& l) { l.onRewardedVideoClicked(); });
}

// --- platform::AdvertisingSdk

void FakeAds::set_testing(bool testing) {
  // Like the other setters below, this keeps no state: the recorded text is the only trace, and
  // later answers and events do not change with it.
  record("set_testing " + flag(testing));
}
void FakeAds::disable_location_permission_check() {
  record("disable_location_permission_check");
}
void FakeAds::set_trigger_on_loaded_on_precache(int ad_types, bool trigger) {
  // Starting from a std::string makes each + a string concatenation, even where both neighbours
  // would be plain C strings.
  record(std::string("set_trigger_on_loaded_on_precache ") + platform::ad_type_name(ad_types) +
         " " + flag(trigger));
}
void FakeAds::set_smart_banners(bool enabled) {
  record("set_smart_banners " + flag(enabled));
}
void FakeAds::set_banner_animation(bool enabled) {
  record("set_banner_animation " + flag(enabled));
}
void FakeAds::set_tablet_banners(bool enabled) {
  record("set_tablet_banners " + flag(enabled));
}
void FakeAds::set_banner_background(bool enabled) {
  record("set_banner_background " + flag(enabled));
}
void FakeAds::set_child_directed_treatment(bool enabled) {
  record("set_child_directed_treatment " + flag(enabled));
}
void FakeAds::mute_videos_if_calls_muted(bool mute) {
  record("mute_videos_if_calls_muted " + flag(mute));
}
void FakeAds::set_shared_ads_instance_across_activities(bool shared) {
  record("set_shared_ads_instance_across_activities " + flag(shared));
}
void FakeAds::set_auto_cache(int ad_types, bool auto_cache) {
  record(std::string("set_auto_cache ") + platform::ad_type_name(ad_types) + " " +
         flag(auto_cache));
}
void FakeAds::initialize(const std::string& app_key, int ad_types, bool has_consent) {
  // The two overloads share the word "initialize" and differ in the last field. Because
  // "has_consent=" also contains "consent=", a search for the other form needs the space in front:
  // " consent=".
  record("initialize " + app_key + " " + platform::ad_type_name(ad_types) +
         " has_consent=" + flag(has_consent));
}
void FakeAds::initialize(const std::string& app_key, int ad_types,
                         const platform::Consent& consent) {
  record("initialize " + app_key + " " + platform::ad_type_name(ad_types) +
         " consent=" + consent.to_text());
}
void FakeAds::set_banner_callbacks(platform::BannerListener* listener) {
  // The pointer is kept without ownership, so the listener must outlive its registration. Passing
  // null unregisters it, and banner events still queued are then recorded as dropped.
  banner_listener = listener;
  record(std::string("set_banner_callbacks ") + (listener ? "set" : "null"));
}
void FakeAds::set_interstitial_callbacks(platform::InterstitialListener* listener) {
  interstitial_listener = listener;
  record(std::string("set_interstitial_callbacks ") + (listener ? "set" : "null"));
}
void FakeAds::set_rewarded_video_callbacks(platform::RewardedVideoListener* listener) {
  // The three listener slots are independent: replacing this one leaves the banner and
  // interstitial listeners as they are.
  rewarded_listener = listener;
  record(std::string("set_rewarded_video_callbacks ") + (listener ? "set" : "null"));
}
bool FakeAds::can_show(int ad_types, const std::string& placement) {
  record(with_placement(std::string("can_show ") + platform::ad_type_name(ad_types), placement));
  // find() keeps a question from adding an entry to the map; a pair that was not scripted answers
  // false. The question itself is already recorded, whatever the answer.
  const auto it = can_show_.find({ad_types, placement});
  return it != can_show_.end() && it->second;
}
bool FakeAds::show(platform::ShowStyle style, const std::string& placement) {
  record(with_placement(std::string("show ") + platform::show_style_name(style), placement));
  // The same answer serves every style and show_banner_view() too. It does not consult can_show_,
  // and no shown event follows by itself.
  return show_result;
}
bool FakeAds::show_banner_view(int y_position, platform::BannerGravity gravity,
                               const std::string& placement) {
  // Placement is appended here even when empty, unlike in show(): y 10, centre and no placement
  // give "show_banner_view 10 center " with a trailing space, which an exact comparison must
  // include.
  record("show_banner_view " + std::to_string(y_position) + " " + gravity_name(gravity) + " " +
         placement);
  return show_result;
}
void FakeAds::hide(int ad_types) {
  // Recorded only; banner_listener and the other slots stay registered, so events can still be
  // delivered after a hide.
  record(std::string("hide ") + platform::ad_type_name(ad_types));
}
void FakeAds::hide_banner_view() {
  record("hide_banner_view");
}
void FakeAds::cache(int ad_types) {
  // No load starts here: the app sees a loaded or failed event when the test queues one.
  record(std::string("cache ") + platform::ad_type_name(ad_types));
}
void FakeAds::destroy(int ad_types) {
  // Listeners, scripted can_show answers and queued events all survive this call, so a test can
  // check how the app treats late events.
  record(std::string("destroy ") + platform::ad_type_name(ad_types));
}

}  // namespace testing_support
