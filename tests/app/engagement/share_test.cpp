// Sharing: the exact Java calls of the share intent, every handle released, and the policy link.
#include <gtest/gtest.h>

#include "app/catalogue/app_config.hpp"
#include "app/engagement/share.hpp"
#include "engine/core/log.hpp"
#include "platform/services.hpp"
#include "tests/support/fake_device.hpp"
#include "tests/support/recording_java_bridge.hpp"

namespace {

// Runs the share code against a fake device and a Java bridge that records each call as text. No
// scene is needed, since the tests call the components directly.
class ShareTest : public testing::Test {
 protected:
  ShareTest() {
    services_.device = &device_;
    services_.java = &java_;
    // Installed only once the device and bridge are filled in, which is why the member is optional
    // and not built in the initialiser list.
    installed_.emplace(services_);
    device_.package = "org.example.shared";
  }
  testing_support::FakeDevice device_;
  testing_support::RecordingJavaBridge java_;
  platform::Services services_;
  // Declared after the device, bridge and services, so it is destroyed before them and nothing
  // stays installed that points at dead objects.
  std::optional<platform::ScopedServices> installed_;
  engine::log::Capture log_;
  app::Share share_;
};

TEST_F(ShareTest, makes_the_intent_calls_in_order_and_releases_every_handle) {
  share_.OnShareClicked();
  // The order is part of the check: the text and type are set on the intent before it is wrapped
  // in the chooser, and the chooser result is what gets started.
  const std::vector<std::string> expected = {
      "find_class android.content.Intent",
      std::string("find_class ") + platform::kEngineActivityClass,
      "new class android.content.Intent()",
      "static class android.content.Intent.ACTION_SEND",
      "object of class android.content.Intent.setAction(\"android.intent.ACTION_SEND\")",
      "static class android.content.Intent.EXTRA_TEXT",
      "object of class android.content.Intent.putExtra(\"android.intent.EXTRA_TEXT\", "
      "\"market://details?id=org.example.shared\")",
      "object of class android.content.Intent.setType(\"text/plain\")",
      std::string("static class ") + platform::kEngineActivityClass + ".currentActivity",
      "class android.content.Intent::createChooser(object of class android.content.Intent, "
      "\"Share\")",
      "currentActivity.startActivity(createChooser result)",
  };
  EXPECT_EQ(java_.calls, expected);
  // No live handles and no double releases together mean that each handle was released exactly
  // once.
  EXPECT_EQ(java_.live_handles(), 0u);
  EXPECT_EQ(java_.double_releases, 0);
}

TEST_F(ShareTest, keeps_the_chooser_title_in_english_and_builds_a_new_intent_each_press) {
  device_.language = "ru";
  share_.OnShareClicked();
  share_.OnShareClicked();
  int intents = 0;
  for (const auto& c : java_.calls) {
    // The comparison counts as 0 or 1, so two presses must add up to two new intents.
    intents += c == "new class android.content.Intent()";
    if (c.find("::createChooser(") != std::string::npos) {
      EXPECT_NE(c.find("\"Share\")"), std::string::npos) << c;
    }
  }
  EXPECT_EQ(intents, 2);
  EXPECT_EQ(java_.live_handles(), 0u);
}

// Fails the sequence at four different points, each with other handles already held, and expects
// none left over.
TEST_F(ShareTest, a_failed_java_call_stops_the_share_and_still_releases_every_handle) {
  for (const char* member : {"putExtra", "currentActivity", "createChooser", "startActivity"}) {
    // Cleared for each round, so the last entry checked below belongs to this press.
    java_.calls.clear();
    java_.fail_on = member;
    share_.OnShareClicked();
    EXPECT_EQ(java_.live_handles(), 0u) << member;
    // The failing call is recorded, and being the last entry shows that no further call was made
    // after it.
    EXPECT_NE(java_.calls.back().find(member), std::string::npos) << member;
  }
}

TEST_F(ShareTest, without_a_java_bridge_the_share_is_logged_as_unavailable_and_nothing_else) {
  services_.java = nullptr;
  // Installs the services again without a bridge, on top of the fixture's own, for the rest of
  // this test.
  platform::ScopedServices no_java(services_);
  share_.OnShareClicked();
  EXPECT_TRUE(log_.contains("Share is not available: this platform has no Java bridge"));
  EXPECT_TRUE(java_.calls.empty());
  EXPECT_TRUE(device_.opened_urls.empty());
}

// The address reaches the device exactly as configured, with nothing added, and is opened once for
// one click.
TEST_F(ShareTest, the_policy_link_opens_unchanged) {
  app::OpenPolicy policy;
  policy.Click();
  ASSERT_EQ(device_.opened_urls.size(), 1u);
  EXPECT_EQ(device_.opened_urls[0], app::AppConfig::privacyPolicyURL);
}

}  // namespace
