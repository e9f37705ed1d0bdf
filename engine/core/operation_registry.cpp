// The operation registry's lookups and binding checks.
#include "engine/core/operation_registry.hpp"

#include "engine/core/component.hpp"

namespace engine {

// Stores operations under their qualified names and turns a name, a target and an argument into a
// binding checked for class and argument kind. bind relies on get, which relies on find, and a
// failed check throws before a Binding is built. Bindings point at the stored operation, which
// holds while the map grows because std::map nodes do not move.
void OperationRegistry::insert(Operation op) {
  const std::string key = op.name;
  if (!operations_.emplace(key, std::move(op)).second) {
    throw std::logic_error("operation " + key + " is registered twice");
  }
}

const Operation* OperationRegistry::find(std::string_view name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

const Operation& OperationRegistry::get(std::string_view name) const {
  if (const Operation* op = find(name)) {
    return *op;
  }
  std::string known;
  // "MainMenu.Foo" gives the class "MainMenu"; with no dot, the whole name is taken as the class.
  const auto dot = name.find('.');
  const std::string_view cls = name.substr(0, dot);
  for (const auto& [key, op] : operations_) {
    if (op.class_name == cls) {
      known += (known.empty() ? "" : ", ") + key;
    }
  }
  throw std::invalid_argument("unknown operation " + std::string(name) +
                              (known.empty() ? std::string(" (no operations of that class)")
                                             : " (known for this class: " + known + ")"));
}

Binding OperationRegistry::bind(std::string_view name, Component& target, OperationArg arg) const {
  const Operation& op = get(name);
  if (!op.accepts(target)) {
    throw std::invalid_argument("operation " + op.name + " bound to a component of class " +
                                std::string(target.class_name()));
  }
  // The held alternative must match arg_kind, because the invoke wrappers read it with std::get,
  // which would otherwise throw when the binding fires.
  const bool kind_ok =
      (op.arg_kind == ArgKind::None && std::holds_alternative<std::monostate>(arg)) ||
      (op.arg_kind == ArgKind::Object && std::holds_alternative<ScreenObject*>(arg)) ||
      (op.arg_kind == ArgKind::Int && std::holds_alternative<int>(arg));
  if (!kind_ok) {
    throw std::invalid_argument("operation " + op.name + " bound with the wrong kind of argument");
  }
  return Binding{&op, &target, arg};
}

std::vector<std::string> OperationRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [key, op] : operations_) {
    out.push_back(key);
  }
  return out;
}

}  // namespace engine
