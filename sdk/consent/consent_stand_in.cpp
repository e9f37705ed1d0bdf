// The consent manager stand-in: information answers, forms, consent strings and vendors.
#include "sdk/consent/consent_stand_in.hpp"

#include <algorithm>
#include <cassert>
#include <vector>

namespace sdk {
namespace {

// 2024-01-01T00:00:00Z: simulated time zero.
constexpr std::int64_t kEpochSeconds = 1'704'067'200;
// CMP ids are given out from 2 up (0 and 1 are invalid, and decoders refuse them): 2 stands for
// the manager the stand-in plays.
constexpr int kCmpId = 2;
constexpr int kCmpVersion = 1;
constexpr int kVendorListVersion = 150;
constexpr int kTcfPolicyVersion = 4;
// Sets the length of both vendor bit fields; a partial consent grants the lower half, vendors 1 to
// 6.
constexpr int kMaxVendorId = 12;

// Gathers fields of any width as one run of bits, highest bit first, and cuts it into characters
// only at the end, so fields need not align with the six-bit characters.
class BitWriter {
 public:
  // put(2, 6) appends 000010. Bits of the value above the given width are dropped without notice,
  // so the width must fit the value.
  void put(std::uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      bits_.push_back(((value >> i) & 1u) != 0);
    }
  }
  // Needs two capital letters, each written as its distance from A: "EN" becomes 4 and 13.
  void put_letters(const char* two) {
    put(static_cast<std::uint64_t>(two[0] - 'A'), 6);
    put(static_cast<std::uint64_t>(two[1] - 'A'), 6);
  }
  // Base64url without padding, as TCF strings are written.
  std::string base64url() const {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    for (std::size_t i = 0; i < bits_.size(); i += 6) {
      int sextet = 0;
      for (std::size_t j = 0; j < 6; ++j) {
        // Positions past the end count as zero, which fills up the last character. A GDPR string
        // here has 283 bits, so 48 characters, the last holding one real bit and five zeros.
        sextet = (sextet << 1) | (i + j < bits_.size() && bits_[i + j] ? 1 : 0);
      }
      out += kAlphabet[sextet];
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

// Bit n-1 of the field is purpose (or feature, or vendor) n, first purpose leftmost.
std::uint64_t id_bits(const std::vector<int>& ids, int width) {
  std::uint64_t bits = 0;
  for (int id : ids) {
    // Ids must lie in 1 to width, or the shift goes wrong. In a width of 12, features 1 and 2 set
    // bits 11 and 10, which gives 3072.
    bits |= std::uint64_t{1} << (width - id);
  }
  return bits;
}

// Picks what the status grants, then writes the fields in a fixed order. They carry no names or
// separators, so a field moved or resized shifts everything a decoder reads after it.
std::string tcf_string(platform::ConsentStatus status, TcfTime made) {
  using S = platform::ConsentStatus;
  std::vector<int> purposes;
  std::vector<int> legitimate;
  std::vector<int> features;
  int vendors = 0;
  switch (status) {
    case S::Personalized:
      purposes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
      legitimate = {2, 7, 8, 9, 10};
      features = {1, 2};
      vendors = kMaxVendorId;
      break;
    case S::PartlyPersonalized:
      // The same purposes as kGranted in vendor_consent; the two lists must change together, or
      // the string and the vendor answers disagree.
      purposes = {1, 2, 7, 8, 9, 10};
      legitimate = {2, 7, 8, 9, 10};
      vendors = kMaxVendorId / 2;
      break;
    case S::NonPersonalized:
      // Purpose 1 alone stays granted; vendors stays 0, so both vendor fields are all zeros.
      purposes = {1};
      break;
    case S::Unknown:
      // No choice has been made, so there is no string at all rather than one that refuses
      // everything.
      return {};
  }
  BitWriter w;
  w.put(2, 6);                                  // version
  // The time is in tenths of a second. 36 bits hold values up to 68,719,476,735, and simulated
  // time starts at 17,040,672,000.
  w.put(static_cast<std::uint64_t>(made), 36);  // created
  w.put(static_cast<std::uint64_t>(made), 36);  // last updated
  w.put(kCmpId, 12);
  w.put(kCmpVersion, 12);
  w.put(1, 6);  // consent screen
  w.put_letters("EN");
  w.put(kVendorListVersion, 12);
  w.put(kTcfPolicyVersion, 6);
  w.put(1, 1);  // service specific
  w.put(0, 1);  // standard texts
  w.put(id_bits(features, 12), 12);
  w.put(id_bits(purposes, 24), 24);
  w.put(id_bits(legitimate, 24), 24);
  w.put(0, 1);  // purpose one treatment
  w.put_letters("AA");
  // Vendor consents and legitimate interests as bit fields over vendors 1..kMaxVendorId.
  for (int section = 0; section < 2; ++section) {
    w.put(kMaxVendorId, 16);
    w.put(0, 1);  // bit field, not ranges
    for (int id = 1; id <= kMaxVendorId; ++id) {
      // Vendors are granted from 1 upward, so a partial consent writes 111111000000. Both sections
      // get the same bits.
      w.put(id <= vendors ? 1 : 0, 1);
    }
  }
  w.put(0, 12);  // no publisher restrictions
  return w.base64url();
}

platform::HasConsent vendor_consent(platform::ConsentStatus status,
                                    const platform::Vendor& vendor) {
  using S = platform::ConsentStatus;
  switch (status) {
    case S::Personalized:
      return platform::HasConsent::True;
    case S::NonPersonalized:
      return platform::HasConsent::False;
    case S::PartlyPersonalized: {
      // Partly: a vendor has consent when all it asks for lies among the granted purposes.
      static const std::vector<int> kGranted = {1, 2, 7, 8, 9, 10};
      // Purposes 1 and 7 give True, while 1 and 3 give False because 3 is not granted. A vendor
      // that lists no purposes gets True, since all_of holds for an empty range. Legitimate
      // interest purposes are not looked at.
      const bool all = std::all_of(
          vendor.purpose_ids.begin(), vendor.purpose_ids.end(),
          [](int id) { return std::find(kGranted.begin(), kGranted.end(), id) != kGranted.end(); });
      return all ? platform::HasConsent::True : platform::HasConsent::False;
    }
    case S::Unknown:
      break;
  }
  return platform::HasConsent::Unknown;
}

std::string join(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) {
    // out is empty only before the first id, so commas fall between ids: 1, 2 and 7 give "1,2,7".
    if (!out.empty()) {
      out += ',';
    }
    out += std::to_string(id);
  }
  return out;
}

}  // namespace

TcfTime simulated_tcf_time(engine::Ticks at) {
  // Both terms are in tenths of a second: the start date is multiplied by ten, and the ticks are
  // divided by the ticks in one tenth.
  return kEpochSeconds * 10 + at / (engine::kTicksPerSecond / 10);
}

// Only the GDPR string carries the date; made is ignored for the other zones.
std::string iab_consent_string(platform::ConsentZone zone, platform::ConsentStatus status,
                               TcfTime made) {
  using S = platform::ConsentStatus;
  switch (zone) {
    case platform::ConsentZone::GDPR:
      return tcf_string(status, made);
    case platform::ConsentZone::CCPA:
      // US privacy string: version 1, notice given, opted out of sale unless personalised.
      if (status == S::Unknown) {
        return "1---";
      }
      // The third character is the opt-out from sale. A partial consent counts as opted out, the
      // same as a non-personalised one.
      return status == S::Personalized ? "1YNN" : "1YYN";
    case platform::ConsentZone::None:
    case platform::ConsentZone::Unknown:
      break;
  }
  return {};
}

// A form built for one listener. It reports through the manager, which must outlive it (the
// manager is the process's shared instance).
class ConsentStandIn::Form : public platform::ConsentForm {
 public:
  Form(ConsentStandIn& manager, platform::ConsentFormListener* listener, std::uint64_t id)
      : manager_(manager), manager_alive_(manager.alive_), listener_(listener), id_(id) {}
  // Takes the form out of the manager's map, which holds only a plain pointer to it. The check
  // lets a form be destroyed after the manager; the other methods use the manager directly and
  // need it alive.
  ~Form() override {
    if (!manager_alive_.expired()) {
      manager_.form_gone(id_);
    }
  }

  void load() override {
    manager_.report("consent.form.load");
    manager_.form_load(*this);
  }
  void show_as_dialog() override {
    manager_.report("consent.form.showAsDialog");
    manager_.form_show(*this, FormStyle::Dialog);
  }
  void show_as_activity() override {
    manager_.report("consent.form.showAsActivity");
    manager_.form_show(*this, FormStyle::Activity);
  }
  bool is_loaded() const override {
    manager_.report("consent.form.isLoaded");
    return loaded_;
  }

  platform::ConsentFormListener* listener() const { return listener_; }
  std::uint64_t id() const { return id_; }
  // Set when a load completes and cleared when the shown form is closed, so a form must be loaded
  // again before it can be shown again.
  bool loaded_ = false;
  // Counts the loads asked for, so that a pending load can tell whether a newer one has replaced
  // it.
  std::uint64_t load_generation = 0;

 private:
  ConsentStandIn& manager_;
  std::weak_ptr<int> manager_alive_;
  // Not owned and may be null, so it is checked before each call; if set, it must stay valid as
  // long as the form can report to it.
  platform::ConsentFormListener* listener_;
  std::uint64_t id_;
};

ConsentStandIn::ConsentStandIn(engine::EventQueue& events, Clock now, Calendar calendar)
    : events_(events), now_(std::move(now)), calendar_(std::move(calendar)) {
  assert(now_ && "the consent stand-in needs a clock");
  if (!calendar_) {
    // Captures a copy of the clock rather than this. It is taken from now_ because the parameter
    // has been moved from.
    calendar_ = [clock = now_] { return simulated_tcf_time(clock()); };
  }
}

ConsentStandIn::~ConsentStandIn() = default;

void ConsentStandIn::report(const std::string& call, const std::string& args) const {
  if (on_call) {
    on_call(call, args);
  }
}

// Events may capture this freely, because the wrapper drops them once the manager is destroyed.
void ConsentStandIn::post(engine::Ticks due, std::function<void()> event) {
  events_.post(due, [alive = std::weak_ptr<int>(alive_), event = std::move(event)] {
    if (!alive.expired()) {
      event();
    }
  });
}

// Vendor answers are worked out afresh from the vendors known now, so one added after the request
// appears the next time the consent is asked for.
platform::Consent ConsentStandIn::make_consent(const Held& held) const {
  platform::Consent consent;
  consent.zone = held.zone;
  consent.status = held.status;
  consent.iab_consent_string = held.iab;
  for (const auto& [bundle, vendor] : vendors_) {
    consent.vendor_consents[bundle] = vendor_consent(held.status, vendor);
  }
  return consent;
}

// --- the information request ---------------------------------------------------------------

void ConsentStandIn::request_consent_info_update(const std::string& app_key,
                                                 platform::ConsentInfoUpdateListener* listener) {
  report("consent.requestConsentInfoUpdate", app_key);
  ++info_requests_;
  // A copy, so changing the configured answer later does not affect a request already under way.
  ConsentInfoAnswer answer = answer_;
  if (app_key.empty()) {
    // A real manager refuses a request without an application key.
    answer.kind = ConsentInfoAnswer::Kind::Fail;
    answer.error = {"The application key is empty", 3};
  }
  // Tested after the empty key, so a request without a key fails even when the manager is set to
  // stay silent. A silent request is counted but posts nothing.
  if (answer.kind == ConsentInfoAnswer::Kind::Silent) {
    return;
  }
  // Keyed by request and not by listener, as one listener may wait on several requests.
  const std::uint64_t request = next_request_id_++;
  owed_[request] = listener;
  post(now_() + latency_, [this, answer, request] {
    // A cancelled request still completes inside the manager; only its listener is gone.
    platform::ConsentInfoUpdateListener* listener = nullptr;
    if (auto owed = owed_.find(request); owed != owed_.end()) {
      listener = owed->second;
      // Removed before the listener is called, so the callback can cancel or send a new request
      // without meeting this entry.
      owed_.erase(owed);
    }
    // A failure leaves held_ alone, so a consent obtained earlier stays readable.
    if (answer.kind == ConsentInfoAnswer::Kind::Fail) {
      if (listener) {
        listener->onFailedToUpdateConsentInfo(answer.error);
      }
      return;
    }
    Held held{answer.dialog, answer.zone, answer.status, {}};
    // Read when the answer falls due, so a form closed during the latency already counts. The zone
    // still comes from the configured answer.
    if (stored_) {
      // Asked and answered in an earlier launch: the stored answer, and no form.
      held.should_show = platform::ShouldShow::False;
      held.status = *stored_;
    }
    // Built after the stored status has been put in, so the string matches the status that is
    // reported.
    held.iab = iab_consent_string(held.zone, held.status, calendar_());
    // Set before the listener is told, so that queries made inside the callback see the new
    // consent.
    held_ = held;
    if (listener) {
      listener->onConsentInfoUpdated(make_consent(*held_));
    }
  });
}

void ConsentStandIn::cancel_consent_info_update(platform::ConsentInfoUpdateListener* listener) {
  report("consent.cancelConsentInfoUpdate");
  // Drops the listener from every request it waits on, not just the latest.
  std::erase_if(owed_, [listener](const auto& entry) { return entry.second == listener; });
}

platform::ShouldShow ConsentStandIn::should_show_consent_dialog() const {
  report("consent.shouldShowConsentDialog");
  return held_ ? held_->should_show : platform::ShouldShow::Unknown;
}

platform::ConsentZone ConsentStandIn::consent_zone() const {
  report("consent.getConsentZone");
  return held_ ? held_->zone : platform::ConsentZone::Unknown;
}

platform::ConsentStatus ConsentStandIn::consent_status() const {
  report("consent.getConsentStatus");
  return held_ ? held_->status : platform::ConsentStatus::Unknown;
}

std::optional<platform::Consent> ConsentStandIn::consent() const {
  report("consent.getConsent");
  if (!held_) {
    return std::nullopt;
  }
  return make_consent(*held_);
}

// --- forms ---------------------------------------------------------------------------------

std::unique_ptr<platform::ConsentForm> ConsentStandIn::build_form(
    platform::ConsentFormListener* listener) {
  report("consent.buildForm");
  const std::uint64_t id = next_form_id_++;
  auto form = std::make_unique<Form>(*this, listener, id);
  // The caller owns the form; this pointer lets later events find it by id, and the form's
  // destructor removes it.
  forms_[id] = form.get();
  return form;
}

// The outcome is fixed at the time of the call and delivered after the latency. Missing consent
// information takes precedence over a configured form error.
void ConsentStandIn::form_load(Form& form) {
  std::optional<platform::ConsentManagerError> error;
  if (!held_) {
    error = platform::ConsentManagerError{"Consent information has not been updated", 3};
  } else if (form_error_) {
    error = platform::ConsentManagerError{*form_error_, 1};
  }
  const std::uint64_t id = form.id();
  // If load is called twice, the events carry 1 and 2. When the first runs the form is already at
  // 2, so it is dropped and the listener hears one result.
  const std::uint64_t generation = ++form.load_generation;
  post(now_() + latency_, [this, id, generation, error] {
    auto it = forms_.find(id);
    if (it == forms_.end() || it->second->load_generation != generation) {
      return;  // the form is gone, or a later load supersedes this one
    }
    Form& f = *it->second;
    if (error) {
      if (f.listener()) {
        f.listener()->onConsentFormError(*error);
      }
      return;
    }
    // Set before the callback, so a listener can show the form straight from onConsentFormLoaded.
    f.loaded_ = true;
    if (f.listener()) {
      f.listener()->onConsentFormLoaded();
    }
  });
}

void ConsentStandIn::form_show(Form& form, FormStyle style) {
  std::optional<platform::ConsentManagerError> error;
  if (!form.loaded_) {
    error = platform::ConsentManagerError{"The consent form is not loaded", 3};
  } else if (form_on_screen_) {
    error = platform::ConsentManagerError{"A consent form is already shown", 3};
  }
  const std::uint64_t id = form.id();
  if (!error) {
    // Takes the screen at once and not in the posted event, so a second show before the queue runs
    // is refused. The listener hears of the opening later.
    form_on_screen_ =
        FormOnScreen{style, now_(), held_ ? held_->zone : platform::ConsentZone::Unknown, id};
  }
  // Captures the id and not the form, which may be destroyed before the event runs.
  post(now_(), [this, id, error] {
    auto it = forms_.find(id);
    if (it == forms_.end() || !it->second->listener()) {
      return;
    }
    if (error) {
      it->second->listener()->onConsentFormError(*error);
    } else {
      it->second->listener()->onConsentFormOpened();
    }
  });
}

void ConsentStandIn::form_gone(std::uint64_t id) {
  forms_.erase(id);
  // A form destroyed while shown leaves the screen without an answer; otherwise later forms would
  // be refused as already shown.
  if (form_on_screen_ && form_on_screen_->form_id == id) {
    form_on_screen_.reset();
  }
}

bool ConsentStandIn::close_form(platform::ConsentStatus status) {
  if (!form_on_screen_) {
    return false;
  }
  // Copied before the reset, which destroys the record that holds it.
  const std::uint64_t id = form_on_screen_->form_id;
  form_on_screen_.reset();
  auto it = forms_.find(id);
  if (it != forms_.end()) {
    it->second->loaded_ = false;  // a form is shown once
  }
  // The person answered: the manager holds that consent and need not ask again.
  Held held = held_.value_or(Held{});
  held.should_show = platform::ShouldShow::False;
  held.status = status;
  // The zone is the one from the last request, so the kind of string follows it; only the status
  // is new.
  held.iab = iab_consent_string(held.zone, status, calendar_());
  held_ = held;
  // From now on information requests answer with this status and ask for no form.
  stored_ = status;
  // Called directly, before the closing event is queued, so the host hears the answer ahead of the
  // form's listener.
  if (on_answer_stored) {
    on_answer_stored(status);
  }
  // Built now, so the listener gets the consent as it stood at closing, whatever changes before
  // the event runs.
  const platform::Consent consent = make_consent(held);
  post(now_(), [this, id, consent] {
    auto found = forms_.find(id);
    if (found != forms_.end() && found->second->listener()) {
      found->second->listener()->onConsentFormClosed(consent);
    }
  });
  return true;
}

// --- vendors -------------------------------------------------------------------------------

void ConsentStandIn::set_custom_vendor(const platform::Vendor& vendor) {
  report("consent.setCustomVendor",
         "\"" + vendor.name + "\" " + vendor.bundle + " " + vendor.policy_url +
             " purposes=" + join(vendor.purpose_ids) + " features=" + join(vendor.feature_ids) +
             " legitimate=" + join(vendor.legitimate_interest_purpose_ids));
  if (vendor.bundle.empty()) {
    return;  // a vendor is known by its bundle identifier; without one it cannot be kept
  }
  // A vendor with the same bundle is replaced whole, not merged.
  vendors_[vendor.bundle] = vendor;
}

std::optional<platform::Vendor> ConsentStandIn::custom_vendor(const std::string& bundle) const {
  report("consent.getCustomVendor", bundle);
  auto it = vendors_.find(bundle);
  if (it == vendors_.end()) {
    return std::nullopt;
  }
  // Returns a copy; changing it has no effect until it is passed to set_custom_vendor.
  return it->second;
}

}  // namespace sdk
