// The engine's activity class as our hosts provide it: the running activity is one object, read
// through the static field `currentActivity` (null while no activity runs), as on Android; its
// startActivity(Intent) hands the intent to the host's starter.
#pragma once

#include <functional>

#include "platform/java_bridge.hpp"
#include "sdk/java/intent.hpp"
#include "sdk/java/java_host.hpp"

namespace sdk::java {

class EngineActivity : public JavaObject {
 public:
  EngineActivity() : JavaObject(platform::kEngineActivityClass) {}
};

// `current` answers each read of `currentActivity`; `start` what startActivity starts (without
// one, every intent fails as one that no activity handles).
JavaClass engine_activity_class(std::function<ObjectPtr()> current, ActivityStarter start = {});

}  // namespace sdk::java
