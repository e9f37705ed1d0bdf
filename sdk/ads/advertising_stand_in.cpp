// The advertising network stand-in: fills, no-fills, silence, showing, closing and banners, with
// every listener call delivered through the engine's EventQueue.
#include "sdk/ads/advertising_stand_in.hpp"

#include <algorithm>
#include <cassert>

namespace sdk {
namespace {

const char* bool_text(bool value) {
  return value ? "true" : "false";
}

// Gives the word used in the report of show_banner_view. The return after the switch covers a
// value outside the three cases, so the result is never null.
const char* gravity_name(platform::BannerGravity gravity) {
  switch (gravity) {
    case platform::BannerGravity::Left:
      return "left";
    case platform::BannerGravity::Center:
      return "center";
    case platform::BannerGravity::Right:
      return "right";
  }
  return "center";
}

// An empty placement, the default one, adds nothing, so the reported text has no trailing space.
std::string with_placement(const std::string& head, const std::string& placement) {
  return placement.empty() ? head : head + " " + placement;
}

// Methods that take an ad_types mask walk this list and test each kind as a bit, because a slot
// belongs to exactly one kind.
constexpr platform::AdType kKinds[] = {platform::kAdInterstitial, platform::kAdBanner,
                                       platform::kAdRewardedVideo};

}  // namespace

const char* name_of(AdsInit init) {
  switch (init) {
    case AdsInit::None:
      return "none";
    case AdsInit::HasConsentTrue:
      return "has-consent-true";
    case AdsInit::HasConsentFalse:
      return "has-consent-false";
    case AdsInit::ConsentObject:
      return "consent";
  }
  return "none";
}

AdvertisingStandIn::AdvertisingStandIn(engine::EventQueue& events, Clock now)
    : events_(events), now_(std::move(now)) {
  // The assert tests now_ and not the parameter, which has already been moved from here.
  assert(now_ && "the advertising stand-in needs a clock");
}

AdvertisingStandIn::~AdvertisingStandIn() = default;

// Maps one kind to its place in slots_. It takes a single kind, not a mask; a combined value
// reaches the default case and its assert.
int AdvertisingStandIn::slot_index(platform::AdType kind) {
  switch (kind) {
    case platform::kAdInterstitial:
      return 0;
    case platform::kAdBanner:
      return 1;
    case platform::kAdRewardedVideo:
      return 2;
    default:
      assert(false && "one advert kind is expected here");
      return 0;
  }
}

// Queued events may hold `this`, so each is wrapped with a weak_ptr to alive_. This object holds
// the only shared_ptr, so once it is destroyed the weak_ptr has expired and the event is skipped
// without touching the dead object.
void AdvertisingStandIn::post(engine::Ticks due, std::function<void()> event) {
  events_.post(due, [alive = std::weak_ptr<int>(alive_), event = std::move(event)] {
    if (!alive.expired()) {
      event();
    }
  });
}

// Takes a pointer to the listener member, not the listener itself. The member is read again at
// delivery, so a listener that the app cleared or replaced after the post is not called through an
// old pointer.
template <typename Listener, typename Call>
void AdvertisingStandIn::post_to(Listener* AdvertisingStandIn::*listener, Call call) {
  post(now_(), [this, listener, call = std::move(call)] {
    if (Listener* heard = this->*listener) {
      call(*heard);
    }
  });
}

// The hook runs at once, inside the app's call, not through the queue. With no hook set this does
// nothing.
void AdvertisingStandIn::report(const std::string& call, const std::string& args) {
  if (on_call) {
    on_call(call, args);
  }
}

// The key is stored without the "ads." prefix that the hook sees: set_testing(true) stores
// "setTesting" -> "true" and reports "ads.setTesting". Stored values are read back by setting()
// alone, so they change no load or show.
void AdvertisingStandIn::record_setting(const std::string& call, const std::string& value) {
  settings_[call] = value;
  report("ads." + call, value);
}

// --- how the network behaves -------------------------------------------------------------

void AdvertisingStandIn::set_fill(platform::AdType kind, AdFill fill) {
  // request_load reads the fill when a load is requested and carries it with the event, so a
  // change here does not alter answers already in flight.
  slot(kind).fill = fill;
}
AdFill AdvertisingStandIn::fill(platform::AdType kind) const {
  return slot(kind).fill;
}
void AdvertisingStandIn::fail_next_show(platform::AdType kind) {
  // The flag waits until show_full_screen gets past its checks with a loaded advert and a free
  // screen, and is cleared there. Banner shows do not read it.
  slot(kind).fail_next_show = true;
}

// Used when a video ends by its play time, and read at that moment, not when the video was shown.
// A direct finish() call brings its own amount and name.
void AdvertisingStandIn::set_reward(double amount, std::string name) {
  reward_amount_ = amount;
  reward_name_ = std::move(name);
}

int AdvertisingStandIn::cache_requests(platform::AdType kind) const {
  return slot(kind).cache_requests;
}
bool AdvertisingStandIn::auto_cache(platform::AdType kind) const {
  return slot(kind).auto_cache;
}
bool AdvertisingStandIn::is_loaded(platform::AdType kind) const {
  return slot(kind).loaded;
}

// nullopt means the call was never made, while a call without a value is stored as "". The calls
// that take ad types are keyed with the type name after a space, as in "setAutoCache " plus that
// name.
std::optional<std::string> AdvertisingStandIn::setting(const std::string& call) const {
  auto it = settings_.find(call);
  if (it == settings_.end()) {
    return std::nullopt;
  }
  return it->second;
}

// The kind must be among the bits given to the initialisation that took hold; later calls cannot
// add kinds.
bool AdvertisingStandIn::initialised_for(platform::AdType kind) const {
  return init_mode_ != AdsInit::None && (init_ad_types_ & kind) != 0;
}

// The match is exact and case-sensitive. The empty string is in the list, so a call without a
// placement passes.
bool AdvertisingStandIn::known_placement(const std::string& placement) {
  return std::any_of(kPlacements.begin(), kPlacements.end(),
                     [&](const char* known) { return placement == known; });
}

// --- set-up --------------------------------------------------------------------------------

void AdvertisingStandIn::set_testing(bool testing) {
  record_setting("setTesting", bool_text(testing));
}
void AdvertisingStandIn::disable_location_permission_check() {
  record_setting("disableLocationPermissionCheck", "");
}
void AdvertisingStandIn::set_trigger_on_loaded_on_precache(int ad_types, bool trigger) {
  // Our network loads full adverts only, never precache ones, so this changes no event.
  const std::string value =
      std::string(platform::ad_type_name(ad_types)) + " " + bool_text(trigger);
  // The type name is part of the key, so calls for different ad types keep separate values instead
  // of overwriting one another.
  settings_["setTriggerOnLoadedOnPrecache " + std::string(platform::ad_type_name(ad_types))] =
      bool_text(trigger);
  report("ads.setTriggerOnLoadedOnPrecache", value);
}
void AdvertisingStandIn::set_smart_banners(bool enabled) {
  record_setting("setSmartBanners", bool_text(enabled));
}
void AdvertisingStandIn::set_banner_animation(bool enabled) {
  record_setting("setBannerAnimation", bool_text(enabled));
}
void AdvertisingStandIn::set_tablet_banners(bool enabled) {
  record_setting("setTabletBanners", bool_text(enabled));
}
void AdvertisingStandIn::set_banner_background(bool enabled) {
  record_setting("setBannerBackground", bool_text(enabled));
}
void AdvertisingStandIn::set_child_directed_treatment(bool enabled) {
  record_setting("setChildDirectedTreatment", bool_text(enabled));
}
void AdvertisingStandIn::mute_videos_if_calls_muted(bool mute) {
  record_setting("muteVideosIfCallsMuted", bool_text(mute));
}
void AdvertisingStandIn::set_shared_ads_instance_across_activities(bool shared) {
  record_setting("setSharedAdsInstanceAcrossActivities", bool_text(shared));
}

// Changes the flags but neither starts nor cancels a load. They are read at initialisation, after
// a full-screen advert closes and when a banner is shown, so switching off the first automatic
// load has to come before initialize.
void AdvertisingStandIn::set_auto_cache(int ad_types, bool auto_cache) {
  for (platform::AdType kind : kKinds) {
    if (ad_types & kind) {
      slot(kind).auto_cache = auto_cache;
    }
  }
  // Stored under the name of the whole mask, not once per kind; auto_cache(kind) gives the state
  // of a single kind.
  settings_["setAutoCache " + std::string(platform::ad_type_name(ad_types))] =
      bool_text(auto_cache);
  report("ads.setAutoCache",
         std::string(platform::ad_type_name(ad_types)) + " " + bool_text(auto_cache));
}

// The flag survives as the init mode alone; init_consent_ stays empty on this path.
void AdvertisingStandIn::initialize(const std::string& app_key, int ad_types, bool has_consent) {
  initialise(app_key, ad_types, has_consent ? AdsInit::HasConsentTrue : AdsInit::HasConsentFalse,
             std::nullopt, has_consent ? "true" : "false");
}

void AdvertisingStandIn::initialize(const std::string& app_key, int ad_types,
                                    const platform::Consent& consent) {
  // The IAB string stays out of the line: the zone and status say what the app passed.
  initialise(app_key, ad_types, AdsInit::ConsentObject, consent,
             std::string("object zone=") + platform::name_of(consent.zone) +
                 " status=" + platform::name_of(consent.status));
}

void AdvertisingStandIn::initialise(const std::string& app_key, int ad_types, AdsInit mode,
                                    std::optional<platform::Consent> consent,
                                    const std::string& consent_text) {
  // Reported before the checks below, so the hook also sees calls that are then ignored.
  report("ads.initialize",
         app_key + " " + platform::ad_type_name(ad_types) + " consent=" + consent_text);
  // As a real network: the first initialisation holds, and without a key there is none.
  if (init_mode_ != AdsInit::None || app_key.empty() || ad_types == 0) {
    return;
  }
  // The mode and ad types must be set before the loop below: initialised_for reads both, and
  // without them no automatic load would start.
  init_mode_ = mode;
  init_app_key_ = app_key;
  init_ad_types_ = ad_types;
  init_consent_ = std::move(consent);
  // Banners are left out because show_banner loads one when it is first needed. These automatic
  // loads do not count in cache_requests, which counts the app's own cache calls.
  for (platform::AdType kind : {platform::kAdInterstitial, platform::kAdRewardedVideo}) {
    if (initialised_for(kind) && slot(kind).auto_cache) {
      request_load(kind);
    }
  }
}

void AdvertisingStandIn::set_banner_callbacks(platform::BannerListener* listener) {
  // The pointer is kept as it is and not owned, so the listener must outlive its use here or be
  // replaced with null first. The other two setters work the same way.
  banner_listener_ = listener;
  report("ads.setBannerCallbacks", listener ? "" : "null");
}
void AdvertisingStandIn::set_interstitial_callbacks(platform::InterstitialListener* listener) {
  interstitial_listener_ = listener;
  report("ads.setInterstitialCallbacks", listener ? "" : "null");
}
void AdvertisingStandIn::set_rewarded_video_callbacks(platform::RewardedVideoListener* listener) {
  rewarded_listener_ = listener;
  report("ads.setRewardedVideoCallbacks", listener ? "" : "null");
}

// --- caching -------------------------------------------------------------------------------

void AdvertisingStandIn::cache(int ad_types) {
  report("ads.cache", platform::ad_type_name(ad_types));
  for (platform::AdType kind : kKinds) {
    if (ad_types & kind) {
      // Counted before the outcome is known, so requests made before initialisation or left
      // unanswered by a Silent fill count too. A mask of two kinds adds one to each.
      ++slot(kind).cache_requests;
      request_load(kind);
    }
  }
}

void AdvertisingStandIn::request_load(platform::AdType kind) {
  // Before initialisation, or for a kind it was not initialised for, the network has nothing
  // to give: the request fails like a no-fill.
  const AdFill fill = initialised_for(kind) ? slot(kind).fill : AdFill::NoFill;
  // Returns before loads_in_flight goes up. A silent request therefore never counts as pending,
  // and a later show_banner can ask again.
  if (fill == AdFill::Silent) {
    return;
  }
  Slot& s = slot(kind);
  ++s.loads_in_flight;
  // Remembers which generation asked. destroy raises the slot's number, which is how the event
  // below learns that its answer is no longer wanted.
  const std::uint64_t generation = s.generation;
  post(now_() + latency_, [this, kind, fill, generation] {
    Slot& current = slot(kind);
    // This check must come before the decrement. For example, a load asked for at generation 0
    // leaves loads_in_flight at 1; destroy sets it to 0 and the generation to 1. Decrementing for
    // the old answer would give -1, or take away the count of a newer load.
    if (current.generation != generation) {
      return;  // destroyed since the request
    }
    // Lowered before the answer is delivered, so a listener that shows a banner from its callback
    // sees the right count.
    --current.loads_in_flight;
    answer_load(kind, fill);
  });
}

// Runs inside an event already taken from the queue, so it calls the listeners directly instead of
// through post_to.
void AdvertisingStandIn::answer_load(platform::AdType kind, AdFill fill) {
  const bool filled = fill == AdFill::Fill;
  // Set before the listener is told, so the app can show the advert from within its loaded
  // callback. A no-fill leaves an advert loaded earlier in place.
  if (filled) {
    slot(kind).loaded = true;
  }
  switch (kind) {
    case platform::kAdInterstitial:
      if (interstitial_listener_) {
        filled ? interstitial_listener_->onInterstitialLoaded(false)
               : interstitial_listener_->onInterstitialFailedToLoad();
      }
      break;
    case platform::kAdRewardedVideo:
      if (rewarded_listener_) {
        filled ? rewarded_listener_->onRewardedVideoLoaded(false)
               : rewarded_listener_->onRewardedVideoFailedToLoad();
      }
      break;
    case platform::kAdBanner:
      if (banner_listener_) {
        filled ? banner_listener_->onBannerLoaded(banner_height_, false)
               : banner_listener_->onBannerFailedToLoad();
      }
      // Checked after onBannerLoaded because that callback may hide the banner and so clear the
      // waiting one. After a no-fill the waiting banner stays, and a later filled load shows it.
      if (filled && banner_waiting_) {
        BannerOnScreen banner = *banner_waiting_;
        banner_waiting_.reset();
        put_banner_on_screen(std::move(banner));
        // Tested again because the loaded callback above may have changed the listener.
        if (banner_listener_) {
          banner_listener_->onBannerShown();
        }
      }
      break;
  }
}

// Called by close and finish once the screen is free, so that the next advert of that kind is
// already loading.
void AdvertisingStandIn::auto_cache_after_close(platform::AdType kind) {
  if (initialised_for(kind) && slot(kind).auto_cache) {
    request_load(kind);
  }
}

// --- showing -------------------------------------------------------------------------------

bool AdvertisingStandIn::can_show(int ad_types, const std::string& placement) {
  // True as soon as one kind in the mask is loaded. It looks neither at an advert already on
  // screen nor at a pending fail_next_show, so a show right after it can still return false.
  report("ads.canShow", with_placement(platform::ad_type_name(ad_types), placement));
  if (!known_placement(placement)) {
    return false;
  }
  for (platform::AdType kind : kKinds) {
    if ((ad_types & kind) && initialised_for(kind) && slot(kind).loaded) {
      return true;
    }
  }
  return false;
}

bool AdvertisingStandIn::show(platform::ShowStyle style, const std::string& placement) {
  report("ads.show", with_placement(platform::show_style_name(style), placement));
  switch (style) {
    case platform::ShowStyle::Interstitial:
      return show_full_screen(platform::kAdInterstitial, placement);
    case platform::ShowStyle::RewardedVideo:
      return show_full_screen(platform::kAdRewardedVideo, placement);
    case platform::ShowStyle::BannerTop:
      // The two closing zeros are the height and the time shown, which put_banner_on_screen fills
      // in when the banner really appears.
      return show_banner({BannerPlace::Top, 0, platform::BannerGravity::Center, placement, 0, 0});
    case platform::ShowStyle::BannerLeft:
      return show_banner({BannerPlace::Left, 0, platform::BannerGravity::Center, placement, 0, 0});
    case platform::ShowStyle::BannerRight:
      return show_banner({BannerPlace::Right, 0, platform::BannerGravity::Center, placement, 0, 0});
  }
  return false;
}

// Shows a loaded interstitial or rewarded video. The order of the checks decides what happens to
// the advert: a busy screen keeps it loaded, while a failure set by fail_next_show uses it up.
// Results for the listener are posted, so they arrive after this call has returned.
bool AdvertisingStandIn::show_full_screen(platform::AdType kind, const std::string& placement) {
  Slot& s = slot(kind);
  if (!initialised_for(kind) || !known_placement(placement) || !s.loaded) {
    return false;  // nothing to show: a real network answers false and tells no listener
  }
  const bool interstitial = kind == platform::kAdInterstitial;
  auto show_failed = [this, interstitial] {
    if (interstitial) {
      post_to(&AdvertisingStandIn::interstitial_listener_,
              [](auto& l) { l.onInterstitialShowFailed(); });
    } else {
      post_to(&AdvertisingStandIn::rewarded_listener_,
              [](auto& l) { l.onRewardedVideoShowFailed(); });
    }
  };
  if (advert_on_screen_) {
    show_failed();  // one full-screen advert at a time; the loaded one stays for later
    return false;
  }
  // Each full-screen advert is shown once. After a forced failure no reload starts by itself,
  // since automatic caching follows close and finish.
  s.loaded = false;
  if (s.fail_next_show) {
    s.fail_next_show = false;
    show_failed();
    return false;
  }
  // The id tells this showing from later ones of the same kind, for the play-time event below.
  const std::uint64_t id = next_advert_id_++;
  advert_on_screen_ = AdvertOnScreen{kind, placement, now_(), id};
  if (interstitial) {
    post_to(&AdvertisingStandIn::interstitial_listener_, [](auto& l) { l.onInterstitialShown(); });
  } else {
    post_to(&AdvertisingStandIn::rewarded_listener_, [](auto& l) { l.onRewardedVideoShown(); });
  }
  if (!interstitial && play_time_) {
    // The event is not cancelled when the video closes early, so it checks the id. With a play
    // time of 10 s, video 1 closed at 3 s and video 2 shown at 5 s, the event due at 10 s finds id
    // 2 instead of 1 and leaves video 2 playing.
    post(now_() + *play_time_, [this, id] {
      if (advert_on_screen_ && advert_on_screen_->id == id) {
        finish(reward_amount_, reward_name_);
      }
    });
  }
  return true;
}

bool AdvertisingStandIn::show_banner_view(int y_position, platform::BannerGravity gravity,
                                          const std::string& placement) {
  report("ads.showBannerView",
         std::to_string(y_position) + " " + gravity_name(gravity) + " " + placement);
  return show_banner({BannerPlace::View, y_position, gravity, placement, 0, 0});
}

// True means the banner was accepted, not that it is visible: it may still be waiting for a load.
// Two waiting requests do not queue up; the later one replaces the earlier.
bool AdvertisingStandIn::show_banner(BannerOnScreen banner) {
  constexpr platform::AdType kind = platform::kAdBanner;
  if (!initialised_for(kind) || !known_placement(banner.placement)) {
    return false;
  }
  // Showing does not use the banner up: loaded stays true until expire or destroy, so hiding and
  // showing again needs no new load.
  if (slot(kind).loaded) {
    put_banner_on_screen(std::move(banner));
    post_to(&AdvertisingStandIn::banner_listener_, [](auto& l) { l.onBannerShown(); });
    return true;
  }
  if (!slot(kind).auto_cache) {
    return false;
  }
  // Banners cache themselves unless told not to: load one and show it when it arrives.
  banner_waiting_ = std::move(banner);
  // One load is enough, because answer_load shows whatever banner is waiting when a fill arrives,
  // whoever asked for that load.
  if (slot(kind).loads_in_flight == 0) {
    request_load(kind);
  }
  return true;
}

// Height and time are taken at the moment of showing, so a banner that waited for its load does
// not count the wait. There is one banner at a time; a new one replaces the old.
void AdvertisingStandIn::put_banner_on_screen(BannerOnScreen banner) {
  banner.height = banner_height_;
  banner.shown_at = now_();
  banner_on_screen_ = std::move(banner);
}

void AdvertisingStandIn::hide(int ad_types) {
  report("ads.hide", platform::ad_type_name(ad_types));
  // Full-screen adverts are closed by the person, not hidden by the app.
  if (ad_types & platform::kAdBanner) {
    // Banner views are left to hide_banner_view; each of the two methods touches its own sort. The
    // slot stays loaded.
    if (banner_on_screen_ && banner_on_screen_->place != BannerPlace::View) {
      banner_on_screen_.reset();
    }
    // Dropping the waiting banner matters as well, or a load still in flight would put it on
    // screen after the app had hidden it.
    if (banner_waiting_ && banner_waiting_->place != BannerPlace::View) {
      banner_waiting_.reset();
    }
  }
}

void AdvertisingStandIn::hide_banner_view() {
  report("ads.hideBannerView");
  if (banner_on_screen_ && banner_on_screen_->place == BannerPlace::View) {
    banner_on_screen_.reset();
  }
  if (banner_waiting_ && banner_waiting_->place == BannerPlace::View) {
    banner_waiting_.reset();
  }
}

// Forgets loaded adverts and pending answers without telling a listener. The initialisation and
// the auto-cache flags stay, and so does a full-screen advert already on screen.
void AdvertisingStandIn::destroy(int ad_types) {
  report("ads.destroy", platform::ad_type_name(ad_types));
  for (platform::AdType kind : kKinds) {
    if (ad_types & kind) {
      Slot& s = slot(kind);
      s.loaded = false;
      // Zeroed here because the dropped answers return before their own decrement. Left above
      // zero, it would stop show_banner from asking for a new load.
      s.loads_in_flight = 0;
      ++s.generation;
    }
  }
  if (ad_types & platform::kAdBanner) {
    banner_on_screen_.reset();
    banner_waiting_.reset();
  }
}

// --- on screen -----------------------------------------------------------------------------

bool AdvertisingStandIn::is_shown(platform::AdType kind) const {
  if (kind == platform::kAdBanner) {
    return banner_on_screen_.has_value();
  }
  return advert_on_screen_ && advert_on_screen_->kind == kind;
}

// Shown at 10 s with a countdown of 5 s, it gives 3 at 12 s and 0 from 15 s on. A rewarded video
// gives 0 as well, so person_may_close is true for it from the start.
double AdvertisingStandIn::seconds_until_closable() const {
  if (!advert_on_screen_ || advert_on_screen_->kind != platform::kAdInterstitial) {
    return 0;
  }
  const engine::Ticks left = advert_on_screen_->shown_at + close_countdown_ - now_();
  return left > 0 ? engine::ticks_to_seconds(left) : 0;
}

double AdvertisingStandIn::play_progress() const {
  // The test for a play time above zero also guards the division below.
  if (!advert_on_screen_ || advert_on_screen_->kind != platform::kAdRewardedVideo || !play_time_ ||
      *play_time_ <= 0) {
    return 0;
  }
  const double played = engine::ticks_to_seconds(now_() - advert_on_screen_->shown_at) /
                        engine::ticks_to_seconds(*play_time_);
  // The finishing event can be delivered a little late, so the share played is held at 1; 4 s of a
  // 10 s video give 0.4.
  return std::clamp(played, 0.0, 1.0);
}

double AdvertisingStandIn::seconds_until_finished() const {
  if (!advert_on_screen_ || advert_on_screen_->kind != platform::kAdRewardedVideo || !play_time_) {
    return 0;
  }
  const engine::Ticks left = advert_on_screen_->shown_at + *play_time_ - now_();
  return left > 0 ? engine::ticks_to_seconds(left) : 0;
}

// Does not check the countdown; a host that wants to hold the person asks person_may_close first.
bool AdvertisingStandIn::close() {
  if (!advert_on_screen_) {
    return false;
  }
  // Copied out before the reset, which destroys the advert it is read from.
  const platform::AdType kind = advert_on_screen_->kind;
  advert_on_screen_.reset();
  if (kind == platform::kAdInterstitial) {
    post_to(&AdvertisingStandIn::interstitial_listener_, [](auto& l) { l.onInterstitialClosed(); });
  } else {
    post_to(&AdvertisingStandIn::rewarded_listener_,
            [](auto& l) { l.onRewardedVideoClosed(false); });
  }
  auto_cache_after_close(kind);
  return true;
}

bool AdvertisingStandIn::finish(double amount, const std::string& name) {
  if (!advert_on_screen_ || advert_on_screen_->kind != platform::kAdRewardedVideo) {
    return false;
  }
  // Cleared before anything is posted, so the screen is already free for another show when the
  // listener hears of the end.
  advert_on_screen_.reset();
  // The amount and name are captured by value because the event runs after this call, when the
  // caller's string may be gone. The reward is posted ahead of the closing call.
  post_to(&AdvertisingStandIn::rewarded_listener_,
          [amount, name](auto& l) { l.onRewardedVideoFinished(amount, name); });
  post_to(&AdvertisingStandIn::rewarded_listener_, [](auto& l) { l.onRewardedVideoClosed(true); });
  auto_cache_after_close(platform::kAdRewardedVideo);
  return true;
}

// A full-screen advert takes the click ahead of a banner. The click changes nothing on screen.
bool AdvertisingStandIn::click() {
  if (advert_on_screen_) {
    const platform::AdType kind = advert_on_screen_->kind;
    if (kind == platform::kAdInterstitial) {
      post_to(&AdvertisingStandIn::interstitial_listener_,
              [](auto& l) { l.onInterstitialClicked(); });
    } else {
      post_to(&AdvertisingStandIn::rewarded_listener_, [](auto& l) { l.onRewardedVideoClicked(); });
    }
    return true;
  }
  if (banner_on_screen_) {
    post_to(&AdvertisingStandIn::banner_listener_, [](auto& l) { l.onBannerClicked(); });
    return true;
  }
  return false;
}

// Affects the loaded advert, not one already on screen. Unlike close, it starts no new load, so
// the app has to cache again or, for a banner with auto-cache on, show again.
bool AdvertisingStandIn::expire(platform::AdType kind) {
  Slot& s = slot(kind);
  if (!s.loaded) {
    return false;
  }
  s.loaded = false;
  switch (kind) {
    case platform::kAdInterstitial:
      post_to(&AdvertisingStandIn::interstitial_listener_,
              [](auto& l) { l.onInterstitialExpired(); });
      break;
    case platform::kAdRewardedVideo:
      post_to(&AdvertisingStandIn::rewarded_listener_, [](auto& l) { l.onRewardedVideoExpired(); });
      break;
    case platform::kAdBanner:
      post_to(&AdvertisingStandIn::banner_listener_, [](auto& l) { l.onBannerExpired(); });
      break;
  }
  return true;
}

}  // namespace sdk
