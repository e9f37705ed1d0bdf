// The scriptable consent manager and its form: call records, set answers, queued events.
#include "tests/support/fake_consent.hpp"

#include <utility>

namespace testing_support {

// A form reporting to its manager's record; its events go through the manager.
class FakeConsentForm : public platform::ConsentForm {
 public:
  // The form keeps a raw pointer to its manager and uses it even in its destructor, so the manager
  // must outlive every form it built.
  FakeConsentForm(FakeConsent& owner, platform::ConsentFormListener* listener)
      : owner_(&owner), listener_(listener) {}
  ~FakeConsentForm() override {
    // Cleared only if the slot still holds this form's listener: when a newer form with another
    // listener has been built, destroying the older one must not cut off the newer one's events.
    if (owner_->form_listener == listener_) {
      owner_->form_listener = nullptr;
    }
  }
  void load() override { owner_->record("form.load"); }
  void show_as_dialog() override { owner_->record("form.show_as_dialog"); }
  void show_as_activity() override { owner_->record("form.show_as_activity"); }
  bool is_loaded() const override {
    owner_->record("form.is_loaded");
    // Read from the manager at each call, so a test can change the answer after the form was
    // built.
    return owner_->form_is_loaded;
  }

 private:
  FakeConsent* owner_;
  platform::ConsentFormListener* listener_;
};

// The callable's type is deduced as it is, without std::function, so the calls below need no
// explicit template arguments.
template <typename Listener, typename Call>
void FakeConsent::post(double delay, std::string name, Listener* FakeConsent::*listener,
                       Call call) {
  engine_->events().post(engine_->now() + engine::seconds_to_ticks(delay),
                         [this, name = std::move(name), listener, call = std::move(call)] {
                           // Looked up at delivery: a cancel, or the form's destruction, between
                           // queueing and the frame turns the event into a "dropped" entry.
                           Listener* target = this->*listener;
                           if (!target) {
                             delivered.push_back("dropped " + name);
                             return;
                           }
                           delivered.push_back(name);
                           call(*target);
                         });
}

void FakeConsent::info_updated(const platform::Consent& consent, double delay) {
  // Consent is captured by value because the event outlives the argument. Delivery does not update
  // held, zone or status; a test that wants the queries to agree sets them too.
  post(delay, "onConsentInfoUpdated", &FakeConsent::info_listener,
       [consent](platform::ConsentInfoUpdateListener& l) { l.onConsentInfoUpdated(consent); });
}
void FakeConsent::info_failed(const platform::ConsentManagerError& error, double delay) {
  post(delay, "onFailedToUpdateConsentInfo", &FakeConsent::info_listener,
       [error](platform::ConsentInfoUpdateListener& l) { l.onFailedToUpdateConsentInfo(error); });
}
void FakeConsent::form_loaded(double delay) {
  post(delay, "onConsentFormLoaded", &FakeConsent::form_listener,
       [](platform::ConsentFormListener& l) { l.onConsentFormLoaded(); });
}
void FakeConsent::form_error(const platform::ConsentManagerError& error, double delay) {
  post(delay, "onConsentFormError", &FakeConsent::form_listener,
       [error](platform::ConsentFormListener& l) { l.onConsentFormError(error); });
}
void FakeConsent::form_opened(double delay) {
  post(delay, "onConsentFormOpened", &FakeConsent::form_listener,
       [](platform::ConsentFormListener& l) { l.onConsentFormOpened(); });
}
void FakeConsent::form_closed(const platform::Consent& consent, double delay) {
  post(delay, "onConsentFormClosed", &FakeConsent::form_listener,
       [consent](platform::ConsentFormListener& l) { l.onConsentFormClosed(consent); });
}

void FakeConsent::request_consent_info_update(const std::string& app_key,
                                              platform::ConsentInfoUpdateListener* listener) {
  record("request_consent_info_update " + app_key);
  last_app_key = app_key;
  // There is one slot, so a second request replaces the first listener. No reply is queued here.
  info_listener = listener;
}

void FakeConsent::cancel_consent_info_update(platform::ConsentInfoUpdateListener* listener) {
  record("cancel_consent_info_update");
  // A cancel for a listener other than the current one is recorded but leaves the current one
  // registered.
  if (info_listener == listener) {
    info_listener = nullptr;
  }
}

platform::ShouldShow FakeConsent::should_show_consent_dialog() const {
  record("should_show_consent_dialog");
  return should_show;
}
platform::ConsentZone FakeConsent::consent_zone() const {
  record("consent_zone");
  return zone;
}
platform::ConsentStatus FakeConsent::consent_status() const {
  record("consent_status");
  return status;
}
std::optional<platform::Consent> FakeConsent::consent() const {
  record("consent");
  return held;
}

std::unique_ptr<platform::ConsentForm> FakeConsent::build_form(
    platform::ConsentFormListener* listener) {
  record("build_form");
  // A refusal leaves form_listener untouched, so an earlier form's listener keeps its events.
  if (!can_build_form) {
    return nullptr;
  }
  // Registered at build time, so form events can arrive whether or not load() was called.
  form_listener = listener;
  return std::make_unique<FakeConsentForm>(*this, listener);
}

void FakeConsent::set_custom_vendor(const platform::Vendor& vendor) {
  record("set_custom_vendor " + vendor.bundle);
  // A vendor with the same bundle replaces the earlier one.
  vendors[vendor.bundle] = vendor;
}

std::optional<platform::Vendor> FakeConsent::custom_vendor(const std::string& bundle) const {
  record("custom_vendor " + bundle);
  // find() works on the const map and adds nothing for an unknown bundle.
  const auto it = vendors.find(bundle);
  if (it == vendors.end()) {
    return std::nullopt;
  }
  return it->second;
}

}  // namespace testing_support
