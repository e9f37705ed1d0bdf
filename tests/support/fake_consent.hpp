// A scriptable consent manager for unit tests: records every call in order as text, answers the
// value queries from fields the test sets, and delivers the information and form events
// through the engine's event queue (step 5 of a frame) only when the test says so.
//
//   FakeConsent consent(*engine_);  services().consent = &consent;
//   load_scene(2);                                   // the app asks: "request_consent_info_update
//   KEY" consent.info_updated(platform::Consent{});  frame();
//
// Call texts: "request_consent_info_update KEY", "cancel_consent_info_update",
// "should_show_consent_dialog", "consent_zone", "consent_status", "consent", "build_form",
// "form.load", "form.show_as_dialog", "form.show_as_activity", "form.is_loaded", "set_custom_vendor
// BUNDLE", "custom_vendor BUNDLE". Destroy the engine (its scene) before the fake.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "platform/consent.hpp"

namespace testing_support {

class FakeConsent : public platform::ConsentManager {
 public:
  explicit FakeConsent(engine::Engine& engine) : engine_(&engine) {}

  // --- answers to the value queries
  platform::ShouldShow should_show = platform::ShouldShow::False;
  platform::ConsentZone zone = platform::ConsentZone::None;
  platform::ConsentStatus status = platform::ConsentStatus::Unknown;
  std::optional<platform::Consent> held;  // what consent() answers
  bool can_build_form = true;             // false: build_form answers null
  bool form_is_loaded = false;            // what a built form's is_loaded answers

  // --- events, delivered at step 5 of the first frame at least `delay` seconds later to the
  // listener of the last request / the last built form (none, or cancelled, or its form
  // destroyed: recorded as "dropped NAME")
  void info_updated(const platform::Consent& consent, double delay = 0);
  void info_failed(const platform::ConsentManagerError& error, double delay = 0);
  void form_loaded(double delay = 0);
  void form_error(const platform::ConsentManagerError& error, double delay = 0);
  void form_opened(double delay = 0);
  void form_closed(const platform::Consent& consent, double delay = 0);

  // --- what happened (the queries are const in the contract, yet a test wants to see them)
  mutable std::vector<std::string> calls;
  std::vector<std::string> delivered;
  platform::ConsentInfoUpdateListener* info_listener = nullptr;
  platform::ConsentFormListener* form_listener = nullptr;
  std::string last_app_key;
  std::map<std::string, platform::Vendor> vendors;

  // --- platform::ConsentManager
  void request_consent_info_update(const std::string& app_key,
                                   platform::ConsentInfoUpdateListener* listener) override;
  void cancel_consent_info_update(platform::ConsentInfoUpdateListener* listener) override;
  platform::ShouldShow should_show_consent_dialog() const override;
  platform::ConsentZone consent_zone() const override;
  platform::ConsentStatus consent_status() const override;
  std::optional<platform::Consent> consent() const override;
  std::unique_ptr<platform::ConsentForm> build_form(
      platform::ConsentFormListener* listener) override;
  void set_custom_vendor(const platform::Vendor& vendor) override;
  std::optional<platform::Vendor> custom_vendor(const std::string& bundle) const override;

 private:
  friend class FakeConsentForm;
  template <typename Listener, typename Call>
  void post(double delay, std::string name, Listener* FakeConsent::*listener, Call call);

  void record(std::string call) const { calls.push_back(std::move(call)); }

  engine::Engine* engine_;
};

}  // namespace testing_support
