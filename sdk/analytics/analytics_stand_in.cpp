// The analytics stand-in: the session and its records as JSON lines, and messaging events.
#include "sdk/analytics/analytics_stand_in.hpp"

#include <cassert>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <span>

#include "engine/core/log.hpp"
#include "engine/io/files.hpp"

namespace sdk {
namespace {

// Turns analytics calls into JSON lines appended to one size-bounded file, and messages arriving
// on the device into queued listener calls. start opens the session: before it, events are
// refused, while properties and the location setting are kept in memory without a record. Records
// pass through write_line, which lets rotate make room before the append. Messaging runs the other
// way: deliver posts a closure to the event queue, and the listener is looked up when that closure
// runs, not when it is posted.
const char* bool_text(bool value) {
  return value ? "true" : "false";
}

// Each pair brings its own leading space, so the text can follow an event name directly: a name
// "win" with level=3 reads "win level=3". Without parameters it is empty.
std::string parameters_text(const platform::EventParameters& parameters) {
  std::string out;
  for (const auto& [key, value] : parameters) {
    out += " " + key + "=" + value;
  }
  return out;
}

// The first failed check decides the status: the name, then the number of parameters, then each
// pair. Lengths are counted in bytes, and a length equal to its limit still passes.
platform::EventRecordStatus check_event(const std::string& name,
                                        const platform::EventParameters& parameters) {
  if (name.empty() || name.size() > platform::kMaxEventNameLength) {
    return platform::EventRecordStatus::InvalidName;
  }
  if (parameters.size() > platform::kMaxEventParameters) {
    return platform::EventRecordStatus::ParamsCountExceeded;
  }
  for (const auto& [key, value] : parameters) {
    // An empty key is refused, but an empty value is accepted.
    if (key.empty() || key.size() > platform::kMaxParameterLength ||
        value.size() > platform::kMaxParameterLength) {
      return platform::EventRecordStatus::InvalidParameter;
    }
  }
  return platform::EventRecordStatus::Recorded;
}

// A fresh device address for messaging, as a push service hands one out.
std::string new_token() {
  std::random_device device;
  std::mt19937_64 generator(device());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 64; ++i) {
    // The remainder is 0 to 15, so the index stays on the sixteen digits and never reaches the
    // terminating zero of kHex.
    token += kHex[generator() % 16];
  }
  return token;
}

}  // namespace

AnalyticsStandIn::AnalyticsStandIn(std::filesystem::path events_file, engine::EventQueue& events,
                                   Clock now, std::uintmax_t max_file_bytes)
    : events_file_(std::move(events_file)),
      max_file_bytes_(max_file_bytes),
      events_(events),
      now_(std::move(now)) {
  // Tests the member, because the parameter has already been moved from by the time the body runs.
  assert(now_ && "the analytics stand-in needs a clock");
}

AnalyticsStandIn::~AnalyticsStandIn() = default;

// The app-facing calls come here before they check anything, so the hook also sees calls that are
// then refused or ignored.
void AnalyticsStandIn::report(const std::string& call, const std::string& args) const {
  if (on_call) {
    on_call(call, args);
  }
}

// A file that cannot be opened gives an empty list, since the first getline fails. rotate uses
// this too, so skipped lines are dropped for good when the file is rewritten.
std::vector<std::string> AnalyticsStandIn::read_records(const std::filesystem::path& events_file) {
  std::ifstream in(events_file, std::ios::binary);
  std::vector<std::string> records;
  std::string line;
  while (std::getline(in, line)) {
    // getline still succeeds on a last line without a newline but sets eof, which tells a torn
    // line from a whole one. It is dropped even if its text happens to parse.
    if (in.eof()) {
      break;  // no newline after it: torn
    }
    // With exceptions off, bad text yields a discarded value, which is not an object, so the check
    // below covers both broken lines and other JSON values.
    const auto parsed = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) {
      records.push_back(std::move(line));
    }
  }
  return records;
}

// Makes room for incoming_bytes, newline included, before an append. Success also covers the case
// where nothing had to change.
engine::Result<void> AnalyticsStandIn::rotate(std::uintmax_t incoming_bytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(events_file_, ec);
  // A size that cannot be read, as before the first record, means nothing to rotate; the append
  // that follows reports any real trouble. A record that fills the file exactly to the bound still
  // fits.
  if (ec || size + incoming_bytes <= max_file_bytes_) {
    return {};
  }
  // Keep the newest records that fit in half the bound, so rotation comes seldom.
  const std::vector<std::string> records = read_records(events_file_);
  // The incoming record is counted first, so it shares the half with the old records that stay.
  std::uintmax_t kept_bytes = incoming_bytes;
  std::size_t first_kept = records.size();
  // Walks back from the newest record. With a bound of 100, an incoming 21 bytes and old records
  // of 14 plus a newline, one is kept (36 bytes) and the next would make 51, over 50, so the walk
  // stops.
  while (first_kept > 0 && kept_bytes + records[first_kept - 1].size() + 1 <= max_file_bytes_ / 2) {
    --first_kept;
    kept_bytes += records[first_kept].size() + 1;
  }
  std::string text;
  for (std::size_t i = first_kept; i < records.size(); ++i) {
    text += records[i];
    text += '\n';
  }
  // Replaced in one step: a failure leaves the old file whole.
  return engine::io::write_file_atomic(events_file_.string(),
                                       std::as_bytes(std::span(text.data(), text.size())));
}

// The extra byte passed to rotate is the newline that ends the record. If rotation fails the
// append is not tried, and the caller gets the rotation's error.
engine::Result<void> AnalyticsStandIn::write_line(const std::string& line) {
  engine::Result<void> written = rotate(line.size() + 1);
  if (written) {
    written = engine::io::append_line(events_file_.string(), line);
  }
  if (!written) {
    engine::log::error("analytics: a record was not kept: " + written.error().message);
  }
  return written;
}

std::optional<std::string> AnalyticsStandIn::user_property(const std::string& name) const {
  auto it = user_properties_.find(name);
  if (it == user_properties_.end()) {
    return std::nullopt;
  }
  return it->second;
}

bool AnalyticsStandIn::timed_event_running(const std::string& name) const {
  return timed_events_.count(name) != 0;
}

// --- the session ---------------------------------------------------------------------------

void AnalyticsStandIn::start(const platform::AnalyticsOptions& options) {
  report("analytics.start",
         std::string("crashReporting=") + bool_text(options.crash_reporting) + " logging=" +
             bool_text(options.logging) + " logLevel=" + platform::name_of(options.log_level) +
             " messaging=" + bool_text(options.messaging) + " apiKey=" + options.api_key);
  // As a real SDK: the first start holds, and without a key there is no session.
  if (started_ || options.api_key.empty()) {
    return;
  }
  // Kept for the whole session: deliver reads the messaging flag from here on every message.
  options_ = options;
  started_ = true;
  // The key identifies the app to the analytics service; the record of the session does not
  // need it, so it stays out of the file.
  const nlohmann::json record = {{"t", engine::ticks_to_seconds(now_())},
                                 {"type", "session_start"},
                                 {"agent_version", kAgentVersion},
                                 {"release_version", kReleaseVersion},
                                 {"crash_reporting", options.crash_reporting},
                                 {"logging", options.logging},
                                 {"log_level", platform::name_of(options.log_level)},
                                 {"messaging", options.messaging}};
  (void)write_line(record.dump());  // a failure is logged; the session goes on
}

int AnalyticsStandIn::agent_version() const {
  report("analytics.getAgentVersion");
  return kAgentVersion;
}

std::string AnalyticsStandIn::release_version() const {
  report("analytics.getReleaseVersion");
  return kReleaseVersion;
}

void AnalyticsStandIn::set_report_location(bool report_location) {
  report("analytics.setReportLocation", bool_text(report_location));
  report_location_ = report_location;
  // Before the session the setting is only remembered; start does not write it afterwards.
  if (started_) {
    (void)write_line(nlohmann::json{{"t", engine::ticks_to_seconds(now_())},
                                    {"type", "report_location"},
                                    {"value", report_location}}
                         .dump());
  }
}

void AnalyticsStandIn::set_user_property(const std::string& name, const std::string& value) {
  report("analytics.setUserProperty", name + " " + value);
  if (name.empty()) {
    return;
  }
  // A repeated name overwrites the value in memory, while the file gains one record for each call
  // made during the session.
  user_properties_[name] = value;
  if (started_) {
    (void)write_line(nlohmann::json{
        {"t", engine::ticks_to_seconds(now_())},
        {"type", "user_property"},
        {"name", name},
        {"value", value}}.dump());
  }
}

void AnalyticsStandIn::set_messaging_listener(
    std::unique_ptr<platform::MessagingListener> listener) {
  // The hook sees "null" when the listener is being removed and an empty text when one is set.
  report("analytics.setMessagingListener", listener ? "" : "null");
  // The previous listener is destroyed here. Messages already queued go to the new one, or to
  // nobody if it is null.
  listener_ = std::move(listener);
}

// --- events --------------------------------------------------------------------------------

platform::EventRecordStatus AnalyticsStandIn::record_event(
    const std::string& call, const std::string& name, const platform::EventParameters& parameters,
    bool timed) {
  report(call, name + parameters_text(parameters));
  if (!started_) {
    return platform::EventRecordStatus::NotStarted;
  }
  // Checked after started_, so a bad name before the session gives NotStarted, not InvalidName.
  const auto status = check_event(name, parameters);
  if (status != platform::EventRecordStatus::Recorded) {
    return status;
  }
  const nlohmann::json record = {{"t", engine::ticks_to_seconds(now_())},
                                 {"type", "event"},
                                 {"name", name},
                                 {"parameters", parameters},
                                 {"timed", timed}};
  if (!write_line(record.dump()).ok()) {
    return platform::EventRecordStatus::Failed;
  }
  // The timer starts only once the record is written, so a Failed status leaves no new timer.
  // Logging a running name again restarts its time.
  if (timed) {
    timed_events_[name] = now_();
  }
  return platform::EventRecordStatus::Recorded;
}

platform::EventRecordStatus AnalyticsStandIn::log_event(
    const std::string& name, const platform::EventParameters& parameters) {
  return record_event("analytics.logEvent", name, parameters, false);
}

platform::EventRecordStatus AnalyticsStandIn::log_timed_event(
    const std::string& name, const platform::EventParameters& parameters) {
  return record_event("analytics.logTimedEvent", name, parameters, true);
}

void AnalyticsStandIn::end_timed_event(const std::string& name) {
  report("analytics.endTimedEvent", name);
  // Only record_event adds entries, and only in a started session, so finding one makes a separate
  // started_ check needless.
  auto it = timed_events_.find(name);
  if (it == timed_events_.end()) {
    return;  // no such event running: nothing to end
  }
  // Copied out because erasing the entry invalidates the iterator. An event begun at second 2 and
  // ended at second 5 is recorded with a duration of 3.
  const engine::Ticks started_at = it->second;
  timed_events_.erase(it);
  (void)write_line(nlohmann::json{{"t", engine::ticks_to_seconds(now_())},
                                  {"type", "timed_event_end"},
                                  {"name", name},
                                  {"duration", engine::ticks_to_seconds(now_() - started_at)}}
                       .dump());
}

// --- messaging -----------------------------------------------------------------------------

bool AnalyticsStandIn::deliver(std::function<void(platform::MessagingListener&)> call) {
  // Decided when the message arrives; true means the call was queued. Whether a listener is set is
  // seen only when the event runs.
  if (!started_ || !options_.messaging) {
    return false;
  }
  events_.post(now_(), [this, alive = std::weak_ptr<int>(alive_), call = std::move(call)] {
    // The event can outlive this object. alive must be tested first, because listener_ is reached
    // through this.
    if (!alive.expired() && listener_) {
      call(*listener_);
    }
  });
  return true;
}

bool AnalyticsStandIn::receive_notification(const platform::AnalyticsMessage& message) {
  return deliver([this, message](platform::MessagingListener& listener) {
    // A false return means the app left the notification to the SDK, which then counts it as shown
    // by title.
    if (!listener.on_notification_received(message)) {
      notifications_shown_.push_back(message.title);
    }
  });
}

bool AnalyticsStandIn::click_notification(const platform::AnalyticsMessage& message) {
  // The message is captured by value, since the closure runs after the caller's reference may have
  // ended.
  return deliver([message](platform::MessagingListener& listener) {
    listener.on_notification_clicked(message);
  });
}

bool AnalyticsStandIn::cancel_notification(const platform::AnalyticsMessage& message) {
  return deliver([message](platform::MessagingListener& listener) {
    listener.on_notification_cancelled(message);
  });
}

bool AnalyticsStandIn::refresh_token() {
  // The token lives only in the event that hands it over.
  return deliver([token = new_token()](platform::MessagingListener& listener) {
    listener.on_token_refresh(token);
  });
}

bool AnalyticsStandIn::receive_non_analytics_notification() {
  return deliver([](platform::MessagingListener& listener) {
    listener.on_non_analytics_notification_received();
  });
}

}  // namespace sdk
