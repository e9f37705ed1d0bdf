// The analytics SDK as the app needs it: a session started with options, the SDK's versions,
// location reporting, a user property, messaging events, and plain and timed events.
//
// Contract for an adapter over a real SDK:
// - the messaging listener is called on the frame thread (post to the engine's EventQueue);
// - recording an event returns at once with a status; an event the SDK did not keep is never
//   reported as recorded;
// - the messaging token goes to the listener only: the SDK adapter never logs or stores it.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace platform {

enum class AnalyticsLogLevel { Verbose, Debug, Info, Warn, Error };

const char* name_of(AnalyticsLogLevel level);  // "verbose", "debug", ...

struct AnalyticsOptions {
  bool crash_reporting = false;
  bool logging = false;
  AnalyticsLogLevel log_level = AnalyticsLogLevel::Warn;
  bool messaging = false;
  std::string api_key;
};

// What became of an event the app asked to record.
enum class EventRecordStatus {
  Recorded,
  NotStarted,           // no session: start() was not called (or failed)
  InvalidName,          // empty or longer than kMaxEventNameLength
  ParamsCountExceeded,  // more than kMaxEventParameters parameters
  InvalidParameter,     // an empty key, or a key or value longer than the limit
  Failed,               // the SDK could not keep the event
};

// "EventRecorded", "EventNotStarted", ... as the app logs them.
const char* name_of(EventRecordStatus status);

inline constexpr std::size_t kMaxEventNameLength = 255;
inline constexpr std::size_t kMaxEventParameters = 10;
inline constexpr std::size_t kMaxParameterLength = 255;

// The property that marks a registered user.
inline constexpr const char* kRegisteredUserProperty = "registered_user";

using EventParameters = std::map<std::string, std::string>;

struct AnalyticsMessage {
  std::string title;
  std::string body;
};

class MessagingListener {
 public:
  virtual ~MessagingListener() = default;
  // True when the app handled the notification itself; false lets the SDK show it.
  virtual bool on_notification_received(const AnalyticsMessage& message) = 0;
  virtual bool on_notification_clicked(const AnalyticsMessage& message) = 0;
  virtual void on_notification_cancelled(const AnalyticsMessage& message) = 0;
  // The token is the device's messaging address: never log or keep it.
  virtual void on_token_refresh(const std::string& token) = 0;
  // A notification that did not come through the analytics SDK.
  virtual void on_non_analytics_notification_received() = 0;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;

  virtual void start(const AnalyticsOptions& options) = 0;
  virtual int agent_version() const = 0;
  virtual std::string release_version() const = 0;
  virtual void set_report_location(bool report) = 0;
  virtual void set_user_property(const std::string& name, const std::string& value) = 0;
  // The SDK keeps the listener for the rest of the process.
  virtual void set_messaging_listener(std::unique_ptr<MessagingListener> listener) = 0;

  virtual EventRecordStatus log_event(const std::string& name,
                                      const EventParameters& parameters = {}) = 0;
  // A timed event runs until end_timed_event with the same name.
  virtual EventRecordStatus log_timed_event(const std::string& name,
                                            const EventParameters& parameters = {}) = 0;
  virtual void end_timed_event(const std::string& name) = 0;
};

}  // namespace platform
