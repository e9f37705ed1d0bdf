// The engine's activity class as our hosts provide it: the running activity is one object, read
// through the static field `currentActivity` (null while no activity runs), as on Android.
#pragma once

#include <functional>

#include "platform/java_bridge.hpp"
#include "sdk/java/java_host.hpp"

namespace sdk::java {

class EngineActivity : public JavaObject {
 public:
  EngineActivity() : JavaObject(platform::kEngineActivityClass) {}
};

// `current` answers each read of `currentActivity`.
JavaClass engine_activity_class(std::function<ObjectPtr()> current);

}  // namespace sdk::java
