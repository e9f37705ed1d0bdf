// AnalyticsStart: starts the analytics SDK when its component is first created (crash reports,
// verbose logging, messaging, the build's analytics key), reports location and the registered
// user, listens to messaging events and records two sample events.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "platform/analytics.hpp"

namespace app {

class AnalyticsStart : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "AnalyticsStart";
  std::string_view class_name() const override { return kClassName; }

  // The analytics SDK's messaging events, logged by title. The token is the device's messaging
  // address: it is never logged.
  class MyMessagingListener : public platform::MessagingListener {
   public:
    bool on_notification_received(const platform::AnalyticsMessage& message) override;
    bool on_notification_clicked(const platform::AnalyticsMessage& message) override;
    void on_notification_cancelled(const platform::AnalyticsMessage& message) override;
    void on_token_refresh(const std::string& token) override;
    void on_non_analytics_notification_received() override;
  };

  AnalyticsStart();

  // The analytics application key, a build setting.
  std::string ANALYTICS_API_KEY;

  void on_create() override;
};

}  // namespace app
