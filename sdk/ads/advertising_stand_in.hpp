// Our advertising network: it answers cache requests after a latency with a fill, a no-fill or
// nothing, shows one loaded advert per show, and keeps what is on screen for a host to draw.
// Every listener call is posted to the engine's EventQueue, so it arrives on the frame thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event_queue.hpp"
#include "engine/core/time.hpp"
#include "platform/advertising.hpp"

namespace sdk {

// How the network answers a cache request of one kind.
enum class AdFill { Fill, NoFill, Silent };

// How the app initialised the network.
enum class AdsInit { None, HasConsentTrue, HasConsentFalse, ConsentObject };

// "none", "has-consent-true", "has-consent-false", "consent": the flow words.
const char* name_of(AdsInit init);

class AdvertisingStandIn : public platform::AdvertisingSdk {
 public:
  using Clock = std::function<engine::Ticks()>;
  using CallHook = std::function<void(const std::string& call, const std::string& args)>;

  // A full-screen advert (interstitial or rewarded video) the person is looking at.
  struct AdvertOnScreen {
    platform::AdType kind = platform::kAdInterstitial;  // or platform::kAdRewardedVideo
    std::string placement;
    engine::Ticks shown_at = 0;
    std::uint64_t id = 0;
  };

  enum class BannerPlace { Top, Left, Right, View };

  struct BannerOnScreen {
    BannerPlace place = BannerPlace::Top;
    int y = 0;  // the vertical position of a banner view, in screen pixels
    platform::BannerGravity gravity = platform::BannerGravity::Center;
    std::string placement;
    int height = 0;
    engine::Ticks shown_at = 0;
  };

  // Placements the network knows; "" is the default placement.
  static constexpr std::array<const char*, 3> kPlacements = {"", "default", "rewardPlacement"};

  AdvertisingStandIn(engine::EventQueue& events, Clock now);
  ~AdvertisingStandIn() override;
  AdvertisingStandIn(const AdvertisingStandIn&) = delete;
  AdvertisingStandIn& operator=(const AdvertisingStandIn&) = delete;

  // Every call the app makes, with its arguments as the app passed them.
  CallHook on_call;

  // How the network behaves for one kind of advert.
  void set_fill(platform::AdType kind, AdFill fill);
  AdFill fill(platform::AdType kind) const;
  // The next show of that kind, with an advert loaded, reports show-failed.
  void fail_next_show(platform::AdType kind);
  void set_latency(engine::Ticks latency) { latency_ = latency; }
  engine::Ticks latency() const { return latency_; }
  // How long an interstitial must be looked at before the person may close it.
  void set_close_countdown(engine::Ticks countdown) { close_countdown_ = countdown; }
  // How long a rewarded video plays before it finishes by itself; unset, it plays until
  // finish() or close() (the headless host leaves it to the flow).
  void set_play_time(std::optional<engine::Ticks> play_time) { play_time_ = play_time; }
  void set_reward(double amount, std::string name);
  void set_banner_height(int height) { banner_height_ = height; }

  // What the app did.
  AdsInit init_mode() const { return init_mode_; }
  const std::string& init_app_key() const { return init_app_key_; }
  int init_ad_types() const { return init_ad_types_; }
  const std::optional<platform::Consent>& init_consent() const { return init_consent_; }
  int cache_requests(platform::AdType kind) const;
  // The last value of each set-up switch, by call name ("setTesting" -> "true").
  std::optional<std::string> setting(const std::string& call) const;
  bool auto_cache(platform::AdType kind) const;
  bool is_loaded(platform::AdType kind) const;

  // What is on screen, for a host to draw.
  const std::optional<AdvertOnScreen>& advert_on_screen() const { return advert_on_screen_; }
  const std::optional<BannerOnScreen>& banner_on_screen() const { return banner_on_screen_; }
  bool is_shown(platform::AdType kind) const;
  // Seconds the interstitial on screen still holds the person; 0 when it may be closed.
  double seconds_until_closable() const;
  bool person_may_close() const { return advert_on_screen_ && seconds_until_closable() <= 0; }
  // How far the rewarded video on screen has played, 0 to 1; 0 without a play time.
  double play_progress() const;
  // Seconds the rewarded video on screen still plays before it finishes by itself; 0 without
  // a play time.
  double seconds_until_finished() const;

  // The person (or a flow). Each is false when there is nothing to act on.
  // Closes the full-screen advert at once; a rewarded video closed so is not finished.
  bool close();
  // The rewarded video on screen plays to its end: finished, then closed(true).
  bool finish(double amount, const std::string& name);
  // Clicks the full-screen advert on screen, or else the banner on screen.
  bool click();
  // A loaded advert of that kind went stale and cannot be shown any more.
  bool expire(platform::AdType kind);

  // platform::AdvertisingSdk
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
  struct Slot {
    AdFill fill = AdFill::Fill;
    bool fail_next_show = false;
    bool auto_cache = true;
    bool loaded = false;
    int cache_requests = 0;
    int loads_in_flight = 0;
    std::uint64_t generation = 0;  // bumped by destroy, so answers in flight are dropped
  };

  static int slot_index(platform::AdType kind);
  Slot& slot(platform::AdType kind) { return slots_[static_cast<std::size_t>(slot_index(kind))]; }
  const Slot& slot(platform::AdType kind) const {
    return slots_[static_cast<std::size_t>(slot_index(kind))];
  }
  bool initialised_for(platform::AdType kind) const;
  static bool known_placement(const std::string& placement);

  void report(const std::string& call, const std::string& args = {});
  void record_setting(const std::string& call, const std::string& value);
  void initialise(const std::string& app_key, int ad_types, AdsInit mode,
                  std::optional<platform::Consent> consent, const std::string& consent_text);
  void request_load(platform::AdType kind);
  void answer_load(platform::AdType kind, AdFill fill);
  bool show_full_screen(platform::AdType kind, const std::string& placement);
  bool show_banner(BannerOnScreen banner);
  void put_banner_on_screen(BannerOnScreen banner);
  void auto_cache_after_close(platform::AdType kind);
  // Posts an event for the frame thread; it is dropped if this stand-in is gone by then.
  void post(engine::Ticks due, std::function<void()> event);
  // Posts, due now, `call` on the listener in `listener` as it is set when the event is
  // delivered; without a listener then, the event reaches no one.
  template <typename Listener, typename Call>
  void post_to(Listener* AdvertisingStandIn::*listener, Call call);

  engine::EventQueue& events_;
  Clock now_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  std::array<Slot, 3> slots_{};
  engine::Ticks latency_ = engine::seconds_to_ticks(0.5);
  engine::Ticks close_countdown_ = engine::seconds_to_ticks(5.0);
  std::optional<engine::Ticks> play_time_;
  double reward_amount_ = 10;
  std::string reward_name_ = "coins";
  int banner_height_ = 50;

  AdsInit init_mode_ = AdsInit::None;
  std::string init_app_key_;
  int init_ad_types_ = 0;
  std::optional<platform::Consent> init_consent_;
  std::map<std::string, std::string> settings_;

  platform::BannerListener* banner_listener_ = nullptr;
  platform::InterstitialListener* interstitial_listener_ = nullptr;
  platform::RewardedVideoListener* rewarded_listener_ = nullptr;

  std::optional<AdvertOnScreen> advert_on_screen_;
  std::uint64_t next_advert_id_ = 1;
  std::optional<BannerOnScreen> banner_on_screen_;
  // A banner asked for before one was loaded; shown when the load answers.
  std::optional<BannerOnScreen> banner_waiting_;
};

}  // namespace sdk
