// Names of the Java bridge's value types, for messages that say what was expected and found.
#include "platform/java_bridge.hpp"

#include <sstream>

namespace platform {

// Puts the bridge's types and arguments into words for error messages and call records. type_of
// maps an argument to its JavaType by its position in the variant, name_of names that type, and
// describe prints the values themselves through a visitor with one overload per alternative.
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
  // The order must follow the alternatives of JavaArg, since index() picks the entry: a double is
  // alternative 3 and gives Double.
  static constexpr JavaType kByIndex[] = {JavaType::Bool,   JavaType::Int,    JavaType::Long,
                                          JavaType::Double, JavaType::String, JavaType::Object};
  return kByIndex[arg.index()];
}

std::string describe(const JavaArgs& args) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      // A stream prints 0.5 as 0.5, where std::to_string would give 0.500000.
      std::ostringstream out;
      out << d;
      return out.str();
    }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(JavaObjectArg o) const {
      return o.handle ? "#" + std::to_string(o.handle) : "null";
    }
  };
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) {
      out += ' ';
    }
    out += std::visit(Visitor{}, a);
  }
  return out;
}

}  // namespace platform
