// Names and text forms of the consent values.
#include "platform/consent.hpp"

namespace platform {

// Turns the consent values into the fixed upper-case words the SDK prints, looks up one vendor's
// consent, and puts a consent's zone, status and IAB string into one line of text. In the switches
// Unknown breaks out to the return at the end, which also catches a number outside the
// enumeration.
const char* name_of(ShouldShow value) {
  switch (value) {
    case ShouldShow::True:
      return "TRUE";
    case ShouldShow::False:
      return "FALSE";
    case ShouldShow::Unknown:
      break;
  }
  return "UNKNOWN";
}

const char* name_of(ConsentZone value) {
  switch (value) {
    case ConsentZone::None:
      return "NONE";
    case ConsentZone::GDPR:
      return "GDPR";
    case ConsentZone::CCPA:
      return "CCPA";
    case ConsentZone::Unknown:
      break;
  }
  return "UNKNOWN";
}

const char* name_of(ConsentStatus value) {
  switch (value) {
    case ConsentStatus::NonPersonalized:
      return "NON_PERSONALIZED";
    case ConsentStatus::PartlyPersonalized:
      return "PARTLY_PERSONALIZED";
    case ConsentStatus::Personalized:
      return "PERSONALIZED";
    case ConsentStatus::Unknown:
      break;
  }
  return "UNKNOWN";
}

const char* name_of(HasConsent value) {
  switch (value) {
    case HasConsent::True:
      return "TRUE";
    case HasConsent::False:
      return "FALSE";
    case HasConsent::Unknown:
      break;
  }
  return "UNKNOWN";
}

HasConsent Consent::has_consent_for_vendor(const std::string& bundle) const {
  // A vendor missing from the map answers Unknown, not False, so a caller can tell a missing
  // answer from a refusal.
  auto it = vendor_consents.find(bundle);
  return it == vendor_consents.end() ? HasConsent::Unknown : it->second;
}

std::string Consent::to_text() const {
  // The vendor consents stay out of the text. A default Consent prints
  // {"zone":"UNKNOWN","status":"UNKNOWN","iab":""}.
  return std::string("{\"zone\":\"") + name_of(zone) + "\",\"status\":\"" + name_of(status) +
         "\",\"iab\":\"" + iab_consent_string + "\"}";
}

}  // namespace platform
