// The desktop host's install point for the SDKs: every service the app reaches through
// platform::services() is chosen here and nowhere else, so a stand-in or a real SDK's adapter is
// wired in one place. What is not installed stays null, and the app runs without it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "hosts/core/app_run.hpp"
#include "hosts/desktop/desktop_device.hpp"
#include "platform/consent.hpp"
#include "sdk/java/content_opener.hpp"

namespace desktop {

struct ServiceSettings {
  std::string data_folder;   // the app's private data folder
  std::string state_folder;  // where the analytics record goes; empty: the data folder
  // Opens the host's share sheet with what the app shares through the Android share chooser.
  sdk::java::ShareSheet share_sheet;
  // The person's region as the consent manager reports it (--consent-zone).
  platform::ConsentZone consent_zone = platform::ConsentZone::GDPR;
  // Where the consent manager remembers the person's answer across launches; empty: nowhere.
  std::string preference_folder;
  // The game's data folder the hand-offs import into, when one was found; and the packaged
  // assets, whose add-ons are looked up there.
  std::optional<std::filesystem::path> game_folder;
  std::string assets_folder;
};

// Puts the desktop's services into the run and installs them. `opener` opens installed add-ons
// with the desktop's handler for their type; it must outlive the run.
void install_services(hosts::AppRun& run, DesktopDevice& device, sdk::java::FileHandoff open_file,
                      const ServiceSettings& settings);

}  // namespace desktop
