// Names of the analytics values, as the app logs them.
#include "platform/analytics.hpp"

namespace platform {

// The argument's enum type picks between this overload and the one for record statuses. The result
// is a string literal, valid for the whole run and not to be freed.
const char* name_of(AnalyticsLogLevel level) {
  switch (level) {
    case AnalyticsLogLevel::Verbose:
      return "verbose";
    case AnalyticsLogLevel::Debug:
      return "debug";
    case AnalyticsLogLevel::Info:
      return "info";
    case AnalyticsLogLevel::Warn:
      return "warn";
    case AnalyticsLogLevel::Error:
      return "error";
  }
  return "unknown";
}

const char* name_of(EventRecordStatus status) {
  switch (status) {
    case EventRecordStatus::Recorded:
      return "EventRecorded";
    case EventRecordStatus::NotStarted:
      return "EventNotStarted";
    case EventRecordStatus::InvalidName:
      return "EventInvalidName";
    case EventRecordStatus::ParamsCountExceeded:
      return "EventParamsCountExceeded";
    case EventRecordStatus::InvalidParameter:
      return "EventInvalidParameter";
    case EventRecordStatus::Failed:
      return "EventFailed";
  }
  // A status with no case above gets the same name as Failed, so the name alone cannot tell them
  // apart; the level overload falls back to "unknown" instead.
  return "EventFailed";
}

}  // namespace platform
