// The engine's activity class.
#include "sdk/java/engine_activity.hpp"

namespace sdk::java {

// Builds the Java class from two host callbacks: a read of the static field calls `current` each
// time, so a changed activity shows at once, and startActivity passes on an intent only after
// checking it. Failures are returned as errors whose text begins with the Java exception's name.
JavaClass engine_activity_class(std::function<ObjectPtr()> current, ActivityStarter start) {
  JavaClass cls(platform::kEngineActivityClass);
  cls.static_field("currentActivity", JavaType::Object,
                   [current = std::move(current)]() -> MemberResult { return Value{current()}; })
      .method("startActivity", JavaType::Void, {JavaType::Object},
              [start = std::move(start)](JavaObject&, const Values& args) -> MemberResult {
                const auto& given = std::get<ObjectPtr>(args[0]);
                // Must come before the cast check, whose message calls class_name() on the object.
                if (!given) {
                  return engine::make_error("java.lang.NullPointerException: the intent is null");
                }
                // Tests the C++ type, because the starter reads Intent's fields directly.
                const auto* intent = dynamic_cast<const Intent*>(given.get());
                if (!intent) {
                  return engine::make_error("java.lang.ClassCastException: " + given->class_name() +
                                            " cannot be cast to " + kIntentClass);
                }
                if (!start) {
                  return engine::make_error(
                      "android.content.ActivityNotFoundException: No Activity found to handle " +
                      intent->describe());
                }
                TRY(start(*intent));
                return Value{};
              });
  return cls;
}

}  // namespace sdk::java
