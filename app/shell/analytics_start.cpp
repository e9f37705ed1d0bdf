// The analytics start-up and its messaging listener.
#include "app/shell/analytics_start.hpp"

#include <memory>
#include <string>

#include "build_settings.hpp"
#include "engine/core/log.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

// Starts the analytics SDK once, when the component is created, and hands it a listener that turns
// its messaging callbacks into log lines. Control runs in one pass through on_create(): the
// options are filled and the SDK started, the versions are logged, the user's data and the
// listener are set, and two sample events are recorded with their statuses logged. With no SDK the
// pass ends at the first check, so none of this happens.
constexpr const char* kSampleEvent = "Sample Event";
constexpr const char* kSampleTimedEvent = "Sample Timed Event";
constexpr const char* kAnalyticsVendor = "Analytics SDK";

}  // namespace

// The key is copied into a public member here and read again only in on_create(), so a value
// assigned between the two is the one used.
AnalyticsStart::AnalyticsStart() : ANALYTICS_API_KEY(build_settings::kAnalyticsApiKey) {}

void AnalyticsStart::on_create() {
  platform::AnalyticsSdk* analytics = platform::services().analytics;
  if (!analytics) {
    engine::log::error("AnalyticsStart: no analytics SDK is installed; analytics are not started");
    return;
  }
  platform::AnalyticsOptions options;
  options.crash_reporting = true;
  options.logging = true;
  options.log_level = platform::AnalyticsLogLevel::Verbose;
  options.messaging = true;
  options.api_key = ANALYTICS_API_KEY;
  analytics->start(options);

  engine::log::info("AgentVersion: " + std::to_string(analytics->agent_version()));
  engine::log::info("ReleaseVersion: " + analytics->release_version());

  analytics->set_report_location(true);
  analytics->set_user_property(platform::kRegisteredUserProperty, "True");
  // Ownership of the listener passes to the SDK. It keeps no pointer back to this component, so it
  // does not depend on the component's lifetime.
  analytics->set_messaging_listener(std::make_unique<MyMessagingListener>());

  const platform::EventRecordStatus plain = analytics->log_event(kSampleEvent);
  engine::log::info(std::string("Log event status: ") + platform::name_of(plain));
  const platform::EventRecordStatus timed = analytics->log_timed_event(
      kSampleTimedEvent, {{"Author", kAnalyticsVendor}, {"Status", "Registered"}});
  engine::log::info(std::string("Log timed event status: ") + platform::name_of(timed));
  // The timed event is closed by name, so this must be the same constant that opened it. It ends
  // right after it began, so its duration is close to zero.
  analytics->end_timed_event(kSampleTimedEvent);
}

bool AnalyticsStart::MyMessagingListener::on_notification_received(
    const platform::AnalyticsMessage& message) {
  engine::log::info("Analytics notification received: " + message.title);
  return false;
}

bool AnalyticsStart::MyMessagingListener::on_notification_clicked(
    const platform::AnalyticsMessage& message) {
  engine::log::info("Analytics notification clicked: " + message.title);
  return false;
}

void AnalyticsStart::MyMessagingListener::on_notification_cancelled(
    const platform::AnalyticsMessage& message) {
  engine::log::info("Analytics notification cancelled: " + message.title);
}

// The parameter is left unnamed, so the body cannot put the token in the log by accident.
void AnalyticsStart::MyMessagingListener::on_token_refresh(const std::string& /*token*/) {
  engine::log::info("Analytics messaging token refreshed");
}

void AnalyticsStart::MyMessagingListener::on_non_analytics_notification_received() {
  engine::log::info("A notification that did not come through analytics was received");
}

}  // namespace app
