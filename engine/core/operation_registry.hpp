// The operation registry: every public operation that a control or a flow can call, by its
// qualified name ("MainMenu.LoadScene", "SelectMod.mod2"). Scene wiring and the flow runner's
// `call` both go through it, so a binding can never name an operation that does not exist.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Component;
class ScreenObject;

// The one fixed argument a binding may carry: none, a screen object, or an integer.
using OperationArg = std::variant<std::monostate, ScreenObject*, int>;

enum class ArgKind { None, Object, Int };

struct Operation {
  std::string class_name;  // "MainMenu"
  std::string name;        // "MainMenu.LoadScene"
  ArgKind arg_kind = ArgKind::None;
  std::function<bool(const Component&)> accepts;  // is the component of this class?
  std::function<void(Component&, const OperationArg&)> invoke;
};

struct Binding {
  const Operation* operation = nullptr;
  Component* target = nullptr;
  OperationArg arg;

  void fire() const { operation->invoke(*target, arg); }
};

class OperationRegistry {
 public:
  template <typename C>
  void add(std::string name, void (C::*fn)()) {
    add_entry<C>(std::move(name), ArgKind::None,
                 [fn](Component& c, const OperationArg&) { (static_cast<C&>(c).*fn)(); });
  }
  template <typename C>
  void add(std::string name, void (C::*fn)(ScreenObject*)) {
    add_entry<C>(std::move(name), ArgKind::Object, [fn](Component& c, const OperationArg& arg) {
      (static_cast<C&>(c).*fn)(std::get<ScreenObject*>(arg));
    });
  }
  template <typename C>
  void add(std::string name, void (C::*fn)(int)) {
    add_entry<C>(std::move(name), ArgKind::Int, [fn](Component& c, const OperationArg& arg) {
      (static_cast<C&>(c).*fn)(std::get<int>(arg));
    });
  }

  const Operation* find(std::string_view name) const;
  // Throws std::invalid_argument naming the operation and the closest known names.
  const Operation& get(std::string_view name) const;
  // Builds a binding and checks the target's class and the argument's kind; throws on misuse.
  Binding bind(std::string_view name, Component& target, OperationArg arg = {}) const;

  std::vector<std::string> names() const;

 private:
  template <typename C>
  void add_entry(std::string name, ArgKind kind,
                 std::function<void(Component&, const OperationArg&)> invoke) {
    const auto dot = name.find('.');
    Operation op;
    op.class_name = name.substr(0, dot);
    op.name = name;
    op.arg_kind = kind;
    op.accepts = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    op.invoke = std::move(invoke);
    insert(std::move(op));
  }
  void insert(Operation op);

  std::map<std::string, Operation, std::less<>> operations_;
};

}  // namespace engine
