// The advertising set-ups as the recording double writes them down, for tests that check the
// exact call order of a start-up path.
#pragma once

#include <string>
#include <vector>

#include "app/catalogue/app_config.hpp"

namespace testing_support {

inline std::string testing_call() {
  return std::string("set_testing ") + (app::AppConfig::TESTADS ? "true" : "false");
}

inline std::string initialize_call(const std::string& consent_argument) {
  return "initialize " + app::AppConfig::ironsourse + " interstitial|banner|rewarded " +
         consent_argument;
}

// The full set-up; `consent_argument` is "has_consent=true" or "consent=<the consent as text>".
inline std::vector<std::string> full_setup_calls(const std::string& consent_argument) {
  return {testing_call(),
          "disable_location_permission_check",
          "set_trigger_on_loaded_on_precache interstitial true",
          "set_smart_banners true",
          "set_banner_animation false",
          "set_tablet_banners false",
          "set_banner_background false",
          "set_child_directed_treatment false",
          "mute_videos_if_calls_muted true",
          "set_shared_ads_instance_across_activities false",
          "set_auto_cache interstitial false",
          "set_auto_cache rewarded false",
          initialize_call(consent_argument),
          "set_banner_callbacks set",
          "set_interstitial_callbacks set",
          "set_rewarded_video_callbacks set"};
}

// The reduced set-up, used when there is no consent to be had.
inline std::vector<std::string> reduced_setup_calls() {
  return {testing_call(),
          "disable_location_permission_check",
          "set_auto_cache interstitial false",
          "set_auto_cache rewarded false",
          initialize_call("has_consent=false"),
          "set_banner_callbacks set",
          "set_interstitial_callbacks set",
          "set_rewarded_video_callbacks set"};
}

}  // namespace testing_support
