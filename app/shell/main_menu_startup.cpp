// MainMenu's creation set-up and its consent information request: the request goes out first,
// then the flags are reset and the controller's own SaveSkin is made. On destroy the request is
// cancelled, since its answer may come after the scene is gone.
#include "app/shell/main_menu.hpp"

#include <string>

#include "app/skins/save_skin.hpp"
#include "engine/core/log.hpp"
#include "platform/services.hpp"

namespace app {

MainMenu::MainMenu() = default;
MainMenu::~MainMenu() = default;

void MainMenu::on_create() {
  consentManager = platform::services().consent;
  requestConsentInfoUpdate();
  ads = false;
  interIsShow = false;
  isDown = false;
  saveskin = std::make_unique<SaveSkin>();
  LoadA = true;
}

void MainMenu::on_destroy() {
  if (consentManager) {
    consentManager->cancel_consent_info_update(this);
  }
}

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
  switch (error.code) {
    case 0:
      engine::log::info("onFailedToUpdateConsentInfo - UNKNOWN");
      break;
    case 1:
      engine::log::info(
          "onFailedToUpdateConsentInfo - INTERNAL - Error on SDK side. Includes JS-bridge or "
          "encoding/decoding errors");
      break;
    case 2:
      engine::log::info(
          "onFailedToUpdateConsentInfo - NETWORKING - HTTP errors, parse request/response ");
      break;
    case 3:
      engine::log::info("onFailedToUpdateConsentInfo - INCONSISTENT - Incorrect SDK API usage");
      break;
    default:
      break;
  }
}

}  // namespace app
