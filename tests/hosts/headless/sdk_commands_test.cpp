// The headless host's SDK wiring: the stand-ins are the installed services, every call the app
// makes into them is an SDK line, and the flow commands drive them as the outside world would.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/core/smoke_scene.hpp"
#include "hosts/headless/headless_host.hpp"
#include "platform/advertising.hpp"
#include "platform/analytics.hpp"
#include "platform/consent.hpp"
#include "platform/services.hpp"
#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"

namespace {

// Records the listener callbacks of ads and consent as strings in one list, so a test can compare
// both what came and in what order. The fixture gives each test its own headless host, which
// prints into `out`. Tests call platform::services() as the app does, and play the outside world
// with flow text passed to run(). Time passes through the flow's waits, so an answer with a
// latency reaches the listener during a later run().
struct Heard : platform::InterstitialListener, platform::ConsentInfoUpdateListener {
  std::vector<std::string> events;
  void onInterstitialLoaded(bool) override { events.push_back("loaded"); }
  void onInterstitialFailedToLoad() override { events.push_back("failed"); }
  void onInterstitialShowFailed() override { events.push_back("show-failed"); }
  void onInterstitialShown() override { events.push_back("shown"); }
  void onInterstitialClosed() override { events.push_back("closed"); }
  void onInterstitialClicked() override {}
  void onInterstitialExpired() override {}
  void onConsentInfoUpdated(const platform::Consent&) override { events.push_back("updated"); }
  void onFailedToUpdateConsentInfo(const platform::ConsentManagerError& e) override {
    events.push_back("consent-failed " + std::to_string(e.code) + " " + e.reason);
  }
};

class HeadlessSdkTest : public ::testing::Test {
 protected:
  HeadlessSdkTest() : host(options(), out) {}
  // Static, since it is called while the fixture's members are still being built.
  static headless::HeadlessHost::Options options() {
    headless::HeadlessHost::Options o;
    o.scene = hosts::kSmokeSceneIndex;
    return o;
  }
  int run(const std::string& flow) { return host.run_text(flow, "test.flow"); }

  // Declared before host, because members are built in this order and host's constructor is given
  // out.
  std::ostringstream out;
  headless::HeadlessHost host;
  Heard heard;
};

TEST_F(HeadlessSdkTest, the_stand_ins_are_the_installed_services_and_every_call_is_printed) {
  platform::Services& s = platform::services();
  ASSERT_EQ(s.ads, static_cast<platform::AdvertisingSdk*>(&host.ads()));
  ASSERT_EQ(s.consent, static_cast<platform::ConsentManager*>(&host.consent()));
  ASSERT_TRUE(s.analytics);
  s.ads->cache(platform::kAdInterstitial);
  s.consent->request_consent_info_update("key48", &heard);
  EXPECT_NE(out.str().find("T=0.000 SDK ads.cache interstitial\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("T=0.000 SDK consent.requestConsentInfoUpdate key48\n"),
            std::string::npos);
}

TEST_F(HeadlessSdkTest, flow_commands_set_the_answers_and_act_as_the_person) {
  auto& ads = *platform::services().ads;
  // Set before initialize, which would otherwise cache an interstitial by itself; the one call
  // counted below is then the explicit cache.
  ads.set_auto_cache(platform::kAdInterstitial, false);
  ads.initialize("key", platform::kAdInterstitial, true);
  ads.set_interstitial_callbacks(&heard);
  ASSERT_EQ(run("ads latency 1\n"), 0);
  ads.cache(platform::kAdInterstitial);
  ASSERT_EQ(run("wait 0.9\n"
                "expect ad-calls interstitial 1\n"
                "expect ads-init has-consent-true\n"),
            0)
      << out.str();
  EXPECT_TRUE(heard.events.empty()) << "the latency is 1 s";
  // The clock carries on from one run() to the next: 0.9 + 0.2 = 1.1 s since the cache call, past
  // the latency of 1 s.
  ASSERT_EQ(run("wait 0.2\n"), 0);
  EXPECT_EQ(heard.events, std::vector<std::string>{"loaded"});

  ASSERT_TRUE(ads.show(platform::ShowStyle::Interstitial));
  ASSERT_EQ(run("expect ad interstitial shown\n"
                "ad close\n"
                "expect ad interstitial hidden\n"
                "frames 1\n"),
            0)
      << out.str();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "shown", "closed"}));

  // A command that can't be carried out makes the flow return 1, and the reason goes to out.
  EXPECT_EQ(run("ad finish\n"), 1) << "nothing on screen to finish";
  EXPECT_NE(out.str().find("no rewarded video is on screen"), std::string::npos);
}

TEST_F(HeadlessSdkTest, a_consent_failure_set_by_the_flow_reaches_the_listener) {
  // The quotes keep the reason's words together as one argument; the listener gets it with code 2.
  // The wait of 0.3 s below outlasts the latency of 0.25 s.
  ASSERT_EQ(run("consent info fail 2 \"no route to host\"\n"
                "consent latency 0.25\n"),
            0);
  platform::services().consent->request_consent_info_update("key", &heard);
  ASSERT_EQ(run("wait 0.3\n"
                "expect consent-form hidden\n"),
            0);
  EXPECT_EQ(heard.events, std::vector<std::string>{"consent-failed 2 no route to host"});
}

TEST_F(HeadlessSdkTest, the_analytics_records_go_into_the_run_data_folder) {
  platform::AnalyticsOptions o;
  o.api_key = "ABCDEFGHIJ0123456789";
  platform::services().analytics->start(o);
  EXPECT_EQ(platform::services().analytics->log_event("Sample"),
            platform::EventRecordStatus::Recorded);
  // No wait or frame comes after log_event, so the file must exist by the time it returns.
  EXPECT_TRUE(
      std::filesystem::exists(std::filesystem::path(host.data_folder()) / hosts::kAnalyticsFile));
}

}  // namespace
