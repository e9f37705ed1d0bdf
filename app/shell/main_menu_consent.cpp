// MainMenu and the consent manager: the consent information request and its answers, the
// per-frame check that acts on them, the consent form and its listener, and the diagnostics that
// write the consent state to the log. The consent flow is the gate in front of the advertising
// SDK: every path through it ends in one of the set-ups.
#include <string>

#include "app/shell/main_menu.hpp"
#include "engine/core/log.hpp"

namespace app {
namespace {

const char* failure_line(int code) {
  switch (code) {
    case 0:
      return "onFailedToUpdateConsentInfo - UNKNOWN";
    case 1:
      return "onFailedToUpdateConsentInfo - INTERNAL - Error on SDK side. Includes JS-bridge or "
             "encoding/decoding errors";
    case 2:
      return "onFailedToUpdateConsentInfo - NETWORKING - HTTP errors, parse request/response ";
    case 3:
      return "onFailedToUpdateConsentInfo - INCONSISTENT - Incorrect SDK API usage";
    default:
      return nullptr;
  }
}

// The diagnostics need the manager; without one they say so instead of printing nothing.
bool manager_present(const platform::ConsentManager* manager, const char* operation) {
  if (!manager) {
    engine::log::error(std::string("MainMenu.") + operation +
                       ": no consent manager is installed; nothing to print");
  }
  return manager != nullptr;
}

}  // namespace

platform::Vendor MainMenu::custom_vendor() {
  platform::Vendor vendor;
  vendor.name = "Ads SDK Test Vendor";
  vendor.bundle = "com.example.adssdk.testvendor";
  vendor.policy_url = "https://example.com/ads-sdk-test-vendor/privacy";
  vendor.purpose_ids = {100, 200, 300};
  vendor.feature_ids = {400, 500, 600};
  vendor.legitimate_interest_purpose_ids = {700, 800, 900};
  return vendor;
}

// --- consent information

void MainMenu::requestConsentInfoUpdate() {
  if (!consentManager) {
    engine::log::error(
        "MainMenu: no consent manager is installed; consent information is not requested");
    return;
  }
  consentManager->request_consent_info_update(appKey, this);
}

void MainMenu::onConsentInfoUpdated(const platform::Consent& consent) {
  currentConsent = consent;
  engine::log::info("onConsentInfoUpdated" + consent.to_text());
  RequesT = true;
}

void MainMenu::onFailedToUpdateConsentInfo(const platform::ConsentManagerError& error) {
  engine::log::info("onFailedToUpdateConsentInfo");
  engine::log::info("onFailedToUpdateConsentInfo Reason: " + error.reason);
  if (const char* line = failure_line(error.code)) {
    engine::log::info(line);
  }
  set_up_advertising(Setup::Reduced, false, nullptr);
  begin_start_up(Splash2());
}

void MainMenu::update() {
  if (RequesT) {
    const platform::ShouldShow answer =
        consentManager ? consentManager->should_show_consent_dialog() : platform::ShouldShow::False;
    if (answer == platform::ShouldShow::True) {
      if (start_up_ == StartUp::AwaitingConsentInfo) {
        start_up_ = StartUp::AwaitingForm;
      }
      loadConsentForm();
    } else {
      set_up_advertising(Setup::Full, true, nullptr);
      begin_start_up(Splash2());
    }
    RequesT = false;
  }
  if (ConFormLoaded) {
    showFormAsDialog();
    ConFormLoaded = false;
  }
}

// --- the consent form

void MainMenu::loadConsentForm() {
  if (!consentManager) {
    engine::log::error("MainMenu: no consent manager is installed; no consent form is built");
    return;
  }
  consentForm = consentManager->build_form(this);
  if (consentForm) {
    consentForm->load();
  }
}

void MainMenu::showFormAsDialog() {
  if (consentForm) {
    consentForm->show_as_dialog();
  } else {
    engine::log::info("showForm - false");
  }
}

void MainMenu::showFormAsActivity() {
  if (consentForm) {
    consentForm->show_as_activity();
  } else {
    engine::log::info("showForm - false");
  }
}

void MainMenu::onConsentFormLoaded() {
  engine::log::info("ConsentFormListener - onConsentFormLoaded");
  ConFormLoaded = true;
}

void MainMenu::onConsentFormError(const platform::ConsentManagerError& error) {
  engine::log::info("ConsentFormListener - onConsentFormError, reason - " + error.reason);
  // While start-up waits on the form, a form that cannot be shown leaves us without consent, as
  // a failed information request does, so start-up goes on the same way: adverts without
  // consent, then the loading screen. Stopping there would leave the start-up screen up for
  // good. Any later error (a form shown again from a control, a late report from the SDK) is
  // only logged: start-up already runs or ran, and a second set-up without consent would undo
  // the person's answer.
  if (start_up_ != StartUp::AwaitingForm) {
    return;
  }
  set_up_advertising(Setup::Reduced, false, nullptr);
  begin_start_up(Splash2());
}

void MainMenu::onConsentFormOpened() {
  engine::log::info("ConsentFormListener - onConsentFormOpened");
}

void MainMenu::onConsentFormClosed(const platform::Consent& consent) {
  currentConsent = consent;
  engine::log::info(std::string("ConsentFormListener - onConsentFormClosed, consentStatus - ") +
                    platform::name_of(consent.status));
  begin_start_up(Splash1());
}

// --- diagnostics

void MainMenu::shouldShowForm() {
  if (!manager_present(consentManager, "shouldShowForm")) {
    return;
  }
  engine::log::info(std::string("shouldShowConsentDialog: ") +
                    platform::name_of(consentManager->should_show_consent_dialog()));
}

void MainMenu::getConsentZone() {
  if (!manager_present(consentManager, "getConsentZone")) {
    return;
  }
  engine::log::info(std::string("getConsentZone: ") +
                    platform::name_of(consentManager->consent_zone()));
}

void MainMenu::getConsentStatus() {
  if (!manager_present(consentManager, "getConsentStatus")) {
    return;
  }
  engine::log::info(std::string("getConsentStatus: ") +
                    platform::name_of(consentManager->consent_status()));
}

void MainMenu::isLoadedConsentForm() {
  if (consentForm) {
    engine::log::info(std::string("isLoadedConsentForm:  ") +
                      (consentForm->is_loaded() ? "True" : "False"));
  }
}

void MainMenu::printIABString() {
  if (!manager_present(consentManager, "printIABString")) {
    return;
  }
  if (const auto consent = consentManager->consent()) {
    engine::log::info("Consent IAB String is: " + consent->iab_consent_string);
  }
}

void MainMenu::printCurrentConsent() {
  if (!manager_present(consentManager, "printCurrentConsent")) {
    return;
  }
  const auto consent = consentManager->consent();
  if (!consent) {
    return;
  }
  engine::log::info("consent.getIabConsentString() - " + consent->iab_consent_string);
  engine::log::info(std::string("consent.hasConsentForVendor() - ") +
                    platform::name_of(consent->has_consent_for_vendor(custom_vendor().bundle)));
  engine::log::info(std::string("consent.getStatus() - ") + platform::name_of(consent->status));
  engine::log::info(std::string("consent.getZone() - ") + platform::name_of(consent->zone));
}

void MainMenu::setCustomVendor() {
  if (!manager_present(consentManager, "setCustomVendor")) {
    return;
  }
  const platform::Vendor vendor = custom_vendor();
  consentManager->set_custom_vendor(vendor);
  const auto stored = consentManager->custom_vendor(vendor.bundle);
  if (!stored) {
    return;
  }
  engine::log::info("Vendor getName: " + stored->name);
  engine::log::info("Vendor getBundle: " + stored->bundle);
  engine::log::info("Vendor getPolicyUrl: " + stored->policy_url);
  for (int id : stored->purpose_ids) {
    engine::log::info("Vendor getPurposeIds: " + std::to_string(id));
  }
  for (int id : stored->feature_ids) {
    engine::log::info("Vendor getFeatureIds: " + std::to_string(id));
  }
  for (int id : stored->legitimate_interest_purpose_ids) {
    engine::log::info("Vendor getLegitimateInterestPurposeIds: " + std::to_string(id));
  }
}

}  // namespace app
