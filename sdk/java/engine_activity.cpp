// The engine's activity class.
#include "sdk/java/engine_activity.hpp"

namespace sdk::java {

JavaClass engine_activity_class(std::function<ObjectPtr()> current) {
  JavaClass cls(platform::kEngineActivityClass);
  cls.static_field("currentActivity", JavaType::Object,
                   [current = std::move(current)]() -> MemberResult { return Value{current()}; });
  return cls;
}

}  // namespace sdk::java
