// The consent manager that comes with the advertising SDK, as the app needs it: a consent
// information request, the consent values, a consent form, and custom vendors.
//
// Contract for an adapter over a real SDK: the information listener and the form listener are
// called on the frame thread (post to the engine's EventQueue); the request may fail with a
// reason and a code, or never answer; a form reports itself opened when it is shown.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ShouldShow { Unknown, True, False };
enum class ConsentZone { Unknown, None, GDPR, CCPA };
enum class ConsentStatus { Unknown, NonPersonalized, PartlyPersonalized, Personalized };
enum class HasConsent { Unknown, True, False };

// The names the SDK prints: "UNKNOWN", "TRUE", "FALSE", "GDPR", "PARTLY_PERSONALIZED", ...
const char* name_of(ShouldShow value);
const char* name_of(ConsentZone value);
const char* name_of(ConsentStatus value);
const char* name_of(HasConsent value);

// A consent as the manager reports it; handed unchanged to the advertising SDK's initialise.
struct Consent {
  ConsentZone zone = ConsentZone::Unknown;
  ConsentStatus status = ConsentStatus::Unknown;
  std::string iab_consent_string;
  std::map<std::string, HasConsent> vendor_consents;  // by bundle identifier

  HasConsent has_consent_for_vendor(const std::string& bundle) const;
  // The consent as text, as the SDK's own objects print themselves.
  std::string to_text() const;
};

struct ConsentManagerError {
  std::string reason;
  int code = 0;
};

class ConsentInfoUpdateListener {
 public:
  virtual ~ConsentInfoUpdateListener() = default;
  virtual void onConsentInfoUpdated(const Consent& consent) = 0;
  virtual void onFailedToUpdateConsentInfo(const ConsentManagerError& error) = 0;
};

class ConsentFormListener {
 public:
  virtual ~ConsentFormListener() = default;
  virtual void onConsentFormLoaded() = 0;
  virtual void onConsentFormError(const ConsentManagerError& error) = 0;
  virtual void onConsentFormOpened() = 0;
  virtual void onConsentFormClosed(const Consent& consent) = 0;
};

// Destroying a form drops the events it has not delivered yet: its listener may be going too.
class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  virtual void load() = 0;
  virtual void show_as_dialog() = 0;
  virtual void show_as_activity() = 0;
  virtual bool is_loaded() const = 0;
};

struct Vendor {
  std::string name;
  std::string bundle;
  std::string policy_url;
  std::vector<int> purpose_ids;
  std::vector<int> feature_ids;
  std::vector<int> legitimate_interest_purpose_ids;
};

class ConsentManager {
 public:
  virtual ~ConsentManager() = default;

  virtual void request_consent_info_update(const std::string& app_key,
                                           ConsentInfoUpdateListener* listener) = 0;
  // Drops every answer still owed to `listener`, so a listener about to be destroyed is never
  // called. The app calls it from the listener's destroy hook.
  virtual void cancel_consent_info_update(ConsentInfoUpdateListener* listener) = 0;
  virtual ShouldShow should_show_consent_dialog() const = 0;
  virtual ConsentZone consent_zone() const = 0;
  virtual ConsentStatus consent_status() const = 0;
  // The consent the manager holds, if any.
  virtual std::optional<Consent> consent() const = 0;

  // The form builder: a form reporting to `listener`; null when no form can be built.
  virtual std::unique_ptr<ConsentForm> build_form(ConsentFormListener* listener) = 0;

  virtual void set_custom_vendor(const Vendor& vendor) = 0;
  virtual std::optional<Vendor> custom_vendor(const std::string& bundle) const = 0;
};

}  // namespace platform
