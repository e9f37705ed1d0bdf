// Our analytics SDK: a session, plain and timed events kept as JSON lines in a file of the
// private data folder, a user property, location reporting, and messaging events delivered
// through the engine's EventQueue. The messaging token goes to the listener and nowhere else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_queue.hpp"
#include "engine/core/result.hpp"
#include "engine/core/time.hpp"
#include "platform/analytics.hpp"

namespace sdk {

class AnalyticsStandIn : public platform::AnalyticsSdk {
 public:
  using Clock = std::function<engine::Ticks()>;
  using CallHook = std::function<void(const std::string& call, const std::string& args)>;

  static constexpr int kAgentVersion = 140;
  static constexpr const char* kReleaseVersion = "14.0.0";
  // The events file is kept under this size: a record that would pass it first drops the
  // oldest records, down to half of it.
  static constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

  // `events_file` is where the session's records go, one JSON object a line, across launches.
  AnalyticsStandIn(std::filesystem::path events_file, engine::EventQueue& events, Clock now,
                   std::uintmax_t max_file_bytes = kMaxFileBytes);
  ~AnalyticsStandIn() override;
  AnalyticsStandIn(const AnalyticsStandIn&) = delete;
  AnalyticsStandIn& operator=(const AnalyticsStandIn&) = delete;

  // Every call the app makes, with its arguments as the app passed them.
  CallHook on_call;

  const std::filesystem::path& events_file() const { return events_file_; }
  // The whole records of an events file, oldest first. A last line without its newline (a write
  // cut short by a crash or a full disk) and any line that is not a JSON object are skipped.
  static std::vector<std::string> read_records(const std::filesystem::path& events_file);
  bool started() const { return started_; }
  const platform::AnalyticsOptions& options() const { return options_; }
  bool reports_location() const { return report_location_; }
  std::optional<std::string> user_property(const std::string& name) const;
  bool has_messaging_listener() const { return listener_ != nullptr; }
  bool timed_event_running(const std::string& name) const;

  // The outside world: messages arriving on the device. Delivered on the frame thread, and only
  // to a session started with messaging on. Each is false when nothing will be delivered.
  bool receive_notification(const platform::AnalyticsMessage& message);
  bool click_notification(const platform::AnalyticsMessage& message);
  bool cancel_notification(const platform::AnalyticsMessage& message);
  bool refresh_token();
  bool receive_non_analytics_notification();
  // Titles of the notifications the SDK showed itself because the app left them to it.
  const std::vector<std::string>& notifications_shown() const { return notifications_shown_; }

  // platform::AnalyticsSdk
  void start(const platform::AnalyticsOptions& options) override;
  int agent_version() const override;
  std::string release_version() const override;
  void set_report_location(bool report) override;
  void set_user_property(const std::string& name, const std::string& value) override;
  void set_messaging_listener(std::unique_ptr<platform::MessagingListener> listener) override;
  platform::EventRecordStatus log_event(const std::string& name,
                                        const platform::EventParameters& parameters = {}) override;
  platform::EventRecordStatus log_timed_event(
      const std::string& name, const platform::EventParameters& parameters = {}) override;
  void end_timed_event(const std::string& name) override;

 private:
  void report(const std::string& call, const std::string& args = {}) const;
  // Appends one record (a JSON object's text), whole or not at all, rotating the file first when
  // it would grow past its bound. A failure is logged, as the SDK's own log says it, and returned.
  engine::Result<void> write_line(const std::string& line);
  engine::Result<void> rotate(std::uintmax_t incoming_bytes);
  platform::EventRecordStatus record_event(const std::string& call, const std::string& name,
                                           const platform::EventParameters& parameters, bool timed);
  bool deliver(std::function<void(platform::MessagingListener&)> call);

  std::filesystem::path events_file_;
  std::uintmax_t max_file_bytes_;
  engine::EventQueue& events_;
  Clock now_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  bool started_ = false;
  platform::AnalyticsOptions options_;
  bool report_location_ = false;
  std::map<std::string, std::string> user_properties_;
  std::map<std::string, engine::Ticks> timed_events_;
  std::unique_ptr<platform::MessagingListener> listener_;
  std::vector<std::string> notifications_shown_;
};

}  // namespace sdk
