// Names of the Java bridge's value types, for messages that say what was expected and found.
#include "platform/java_bridge.hpp"

namespace platform {

const char* name_of(JavaType type) {
  switch (type) {
    case JavaType::Void:
      return "Void";
    case JavaType::Bool:
      return "Bool";
    case JavaType::Int:
      return "Int";
    case JavaType::Long:
      return "Long";
    case JavaType::Double:
      return "Double";
    case JavaType::String:
      return "String";
    case JavaType::Object:
      return "Object";
  }
  return "Unknown";
}

JavaType type_of(const JavaArg& arg) {
  static constexpr JavaType kByIndex[] = {JavaType::Bool,   JavaType::Int,    JavaType::Long,
                                          JavaType::Double, JavaType::String, JavaType::Object};
  return kByIndex[arg.index()];
}

}  // namespace platform
