// The names of the files the app's services keep in its private data folder, named once for
// every host, test and benchmark that looks for them.
#pragma once

namespace hosts {

// The analytics stand-in's JSON-lines record of the app's events.
inline constexpr const char* kAnalyticsFile = "analytics_events.jsonl";

}  // namespace hosts
