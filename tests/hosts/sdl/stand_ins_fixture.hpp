// The advertising and consent stand-ins on a stepped clock, as the SDL hosts' overlay and layers
// read them, for the tests of what is drawn over the scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"
#include "tests/sdk/frame_clock.hpp"

namespace testing_support {

inline const std::string kAdKey(48, 'a');
inline constexpr int kAllAdKinds =
    platform::kAdInterstitial | platform::kAdBanner | platform::kAdRewardedVideo;

struct StandInsOnClock {
  // The consent form of a person in the GDPR zone, loaded and shown as a dialog.
  void show_consent_form() {
    sdk::ConsentInfoAnswer answer;
    answer.dialog = platform::ShouldShow::True;
    answer.zone = platform::ConsentZone::GDPR;
    consent.set_info_answer(answer);
    consent.request_consent_info_update(kAdKey, nullptr);
    clock.run_for(0.6);
    form = consent.build_form(nullptr);
    form->load();
    clock.run_for(0.6);
    form->show_as_dialog();
    ASSERT_TRUE(consent.form_on_screen());
  }

  FrameClock clock;
  sdk::AdvertisingStandIn ads{clock.queue, clock.clock()};
  sdk::ConsentStandIn consent{clock.queue, clock.clock()};
  std::unique_ptr<platform::ConsentForm> form;
};

}  // namespace testing_support
