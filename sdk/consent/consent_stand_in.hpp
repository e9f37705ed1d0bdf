// Our consent manager: answers the consent information request after a latency (a consent, a
// failure with a reason and a code, or nothing), builds forms that load, open and close with
// the status the person chose, and keeps custom vendors. Listener calls are posted to the
// engine's EventQueue, so they arrive on the frame thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event_queue.hpp"
#include "engine/core/time.hpp"
#include "platform/consent.hpp"

namespace sdk {

// What the manager answers to an information request.
struct ConsentInfoAnswer {
  enum class Kind { Ok, Fail, Silent };
  Kind kind = Kind::Ok;
  platform::ShouldShow dialog = platform::ShouldShow::False;
  platform::ConsentZone zone = platform::ConsentZone::None;
  platform::ConsentStatus status = platform::ConsentStatus::Unknown;
  platform::ConsentManagerError error;  // for Fail
};

enum class FormStyle { Dialog, Activity };

// A date as TCF strings write it: deciseconds since 1970-01-01T00:00:00Z.
using TcfTime = std::int64_t;

// The simulated calendar of a host without a wall clock: 2024-01-01T00:00:00Z at tick zero, so
// consent strings are the same on every run.
TcfTime simulated_tcf_time(engine::Ticks at);

// The consent string for a zone and status made at a time: a TCF v2 core string for GDPR (Created
// and LastUpdated both `made`), a US privacy string for CCPA, empty where none applies.
std::string iab_consent_string(platform::ConsentZone zone, platform::ConsentStatus status,
                               TcfTime made);

class ConsentStandIn : public platform::ConsentManager {
 public:
  using Clock = std::function<engine::Ticks()>;
  // The date consent strings are made at (a real manager's is the device's date).
  using Calendar = std::function<TcfTime()>;
  using CallHook = std::function<void(const std::string& call, const std::string& args)>;

  struct FormOnScreen {
    FormStyle style = FormStyle::Dialog;
    engine::Ticks shown_at = 0;
    platform::ConsentZone zone = platform::ConsentZone::Unknown;
    std::uint64_t form_id = 0;
  };

  // Without a calendar the dates are simulated_tcf_time of the clock.
  ConsentStandIn(engine::EventQueue& events, Clock now, Calendar calendar = {});
  ~ConsentStandIn() override;
  ConsentStandIn(const ConsentStandIn&) = delete;
  ConsentStandIn& operator=(const ConsentStandIn&) = delete;

  // Every call the app makes, with its arguments as the app passed them.
  CallHook on_call;

  // How the manager behaves: the answer for the requests from now on, how long it takes to
  // answer a request and to load a form, and how a form load ends (no reason: it loads).
  void set_info_answer(ConsentInfoAnswer answer) { answer_ = std::move(answer); }
  const ConsentInfoAnswer& info_answer() const { return answer_; }
  void set_latency(engine::Ticks latency) { latency_ = latency; }
  engine::Ticks latency() const { return latency_; }
  void set_form_load_error(std::optional<std::string> reason) { form_error_ = std::move(reason); }

  int info_requests() const { return info_requests_; }

  // The answer the person gave in an earlier launch, as a real manager keeps it in the app's
  // preferences: while one is stored, every information request answers with it and needs no
  // form. Closing a form stores the new answer and tells `on_answer_stored`, for a host that
  // keeps it across launches.
  void set_stored_status(std::optional<platform::ConsentStatus> status) { stored_ = status; }
  const std::optional<platform::ConsentStatus>& stored_status() const { return stored_; }
  std::function<void(platform::ConsentStatus)> on_answer_stored;

  // The form on screen, for a host to draw.
  const std::optional<FormOnScreen>& form_on_screen() const { return form_on_screen_; }
  // The person closes the form on screen having chosen `status`; false when none is shown.
  bool close_form(platform::ConsentStatus status);
  // The desktop dialog's two buttons.
  bool accept_all() { return close_form(platform::ConsentStatus::Personalized); }
  bool reject_all() { return close_form(platform::ConsentStatus::NonPersonalized); }

  // platform::ConsentManager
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
  class Form;
  friend class Form;

  struct Held {
    platform::ShouldShow should_show = platform::ShouldShow::Unknown;
    platform::ConsentZone zone = platform::ConsentZone::Unknown;
    platform::ConsentStatus status = platform::ConsentStatus::Unknown;
    std::string iab;
  };

  void report(const std::string& call, const std::string& args = {}) const;
  void post(engine::Ticks due, std::function<void()> event);
  platform::Consent make_consent(const Held& held) const;

  // Called by forms.
  void form_load(Form& form);
  void form_show(Form& form, FormStyle style);
  void form_gone(std::uint64_t id);

  engine::EventQueue& events_;
  Clock now_;
  Calendar calendar_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  ConsentInfoAnswer answer_;
  engine::Ticks latency_ = engine::seconds_to_ticks(0.5);
  std::optional<std::string> form_error_;
  int info_requests_ = 0;
  // Listeners whose answers are still due, by request; cancelling removes a listener's.
  std::map<std::uint64_t, platform::ConsentInfoUpdateListener*> owed_;
  std::uint64_t next_request_id_ = 1;

  std::optional<Held> held_;  // the last consent obtained, by a request or a closed form
  std::optional<platform::ConsentStatus> stored_;
  std::map<std::string, platform::Vendor> vendors_;

  std::map<std::uint64_t, Form*> forms_;
  std::uint64_t next_form_id_ = 1;
  std::optional<FormOnScreen> form_on_screen_;
};

}  // namespace sdk
