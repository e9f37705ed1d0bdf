// The content opener's class: argument checks, then the host's hand-off.
#include "sdk/java/content_opener.hpp"

#include "build_settings.hpp"
#include "engine/core/result.hpp"

namespace sdk::java {

JavaClass content_opener_class(FileHandoff hand_off) {
  JavaClass cls(build_settings::kContentOpenerClass);
  cls.static_method(
      "OpenContent", JavaType::Void, {JavaType::Object, JavaType::String},
      [hand_off = std::move(hand_off)](const Values& args) -> MemberResult {
        const auto& activity = std::get<ObjectPtr>(args[0]);
        const auto& path = std::get<std::string>(args[1]);
        if (!activity) {
          return engine::make_error("java.lang.NullPointerException: the activity is null");
        }
        // A relative path would be resolved against whatever folder the handler runs in, and one
        // starting with '-' would read as an option to it.
        if (path.empty() || path.front() != '/') {
          return engine::make_error("java.lang.IllegalArgumentException: not an absolute path: " +
                                    path);
        }
        TRY(hand_off(path));
        return Value{};
      });
  return cls;
}

}  // namespace sdk::java
