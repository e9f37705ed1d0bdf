// The Java bridge as a host provides it where there is no Java VM: a registry of classes
// implemented in C++ (static fields, methods, static methods, constructors) behind the JNI-shaped
// platform::JavaBridge, with every handle counted so tests can prove what was released.
//
// Behaves as JNI does as the app sees it: every find_class, object result and static object
// field is a new handle the caller owns and must release; an unknown class or member, a wrong
// argument list or a member that "throws" is a failed Result naming the class and member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/result.hpp"
#include "platform/java_bridge.hpp"

namespace sdk::java {

using platform::JavaArgs;
using platform::JavaHandle;
using platform::JavaType;

// A Java object implemented in C++. Classes with state derive from it.
class JavaObject {
 public:
  explicit JavaObject(std::string class_name) : class_name_(std::move(class_name)) {}
  virtual ~JavaObject() = default;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;
  const std::string& class_name() const { return class_name_; }

 private:
  std::string class_name_;
};
using ObjectPtr = std::shared_ptr<JavaObject>;

// A value as the C++ side of a class sees it: handles already resolved to their objects (a null
// handle is a null ObjectPtr). std::monostate is "no value" (a void result).
using Value = std::variant<std::monostate, bool, int, std::int64_t, double, std::string, ObjectPtr>;
using Values = std::vector<Value>;

// What a member returns: its value, or the Java exception it throws (as the exception's message).
using MemberResult = engine::Result<Value>;
using StaticFieldFn = std::function<MemberResult()>;
using StaticMethodFn = std::function<MemberResult(const Values& args)>;
using MethodFn = std::function<MemberResult(JavaObject& self, const Values& args)>;
using ConstructorFn = std::function<engine::Result<ObjectPtr>(const Values& args)>;

// A class definition, built with chained calls:
//   JavaClass("org.example.Opener").static_method("OpenContent", JavaType::Void,
//       {JavaType::Object, JavaType::String}, [](const Values& a) { ...; return Value{}; });
// Methods may be overloaded on their parameter and result types, as in Java.
class JavaClass {
 public:
  explicit JavaClass(std::string name) : name_(std::move(name)) {}

  JavaClass& static_field(std::string name, JavaType type, StaticFieldFn read);
  JavaClass& static_method(std::string name, JavaType result, std::vector<JavaType> params,
                           StaticMethodFn fn);
  JavaClass& method(std::string name, JavaType result, std::vector<JavaType> params, MethodFn fn);
  JavaClass& constructor(std::vector<JavaType> params, ConstructorFn fn);

  const std::string& name() const { return name_; }

 private:
  friend class JavaHost;
  struct Field {
    JavaType type;
    StaticFieldFn read;
  };
  struct Callable {
    JavaType result;
    std::vector<JavaType> params;
    StaticMethodFn static_fn;
    MethodFn method_fn;
    ConstructorFn constructor_fn;
  };

  std::string name_;
  std::map<std::string, Field, std::less<>> static_fields_;
  std::multimap<std::string, Callable, std::less<>> static_methods_;
  std::multimap<std::string, Callable, std::less<>> methods_;
  std::vector<Callable> constructors_;
};

class JavaHost final : public platform::JavaBridge {
 public:
  JavaHost() = default;
  JavaHost(const JavaHost&) = delete;
  JavaHost& operator=(const JavaHost&) = delete;
  ~JavaHost() override = default;

  // Adds a class, or replaces the definition of one with the same name. Handles made before keep
  // working against the new definition.
  void define(JavaClass cls);
  // Removes a class: later lookups fail as for a class that was never there.
  void undefine(std::string_view class_name);
  bool defines(std::string_view class_name) const;

  // platform::JavaBridge
  engine::Result<JavaHandle> find_class(const std::string& class_name) override;
  engine::Result<JavaHandle> new_object(JavaHandle cls, const JavaArgs& args) override;
  engine::Result<platform::JavaValue> get_static_field(JavaHandle cls, const std::string& name,
                                                       JavaType type) override;
  engine::Result<platform::JavaValue> call_method(JavaHandle object, const std::string& name,
                                                  JavaType result, const JavaArgs& args) override;
  engine::Result<platform::JavaValue> call_static_method(JavaHandle cls, const std::string& name,
                                                         JavaType result,
                                                         const JavaArgs& args) override;
  void release(JavaHandle handle) override;

  // Handle accounting. A handle is live from the call that made it until its release.
  std::size_t live_handles() const { return handles_.size(); }
  std::size_t live_class_handles(std::string_view class_name) const;
  std::size_t live_object_handles(std::string_view class_name) const;
  std::uint64_t handles_made() const { return handles_made_; }
  // Releases of 0 or of a handle that is not live (a double release); each is a caller's bug.
  std::size_t stray_releases() const { return stray_releases_; }
  // "#3 class org.example.Opener", "#4 object org.addoncraft.engine.EngineActivity", in order.
  std::vector<std::string> describe_live_handles() const;
  // The object behind a live object handle, or null.
  ObjectPtr object(JavaHandle handle) const;

  // Every bridge call in order, as (call, arguments): ("find_class", "org.example.Opener"),
  // ("call_static_method", "org.example.Opener OpenContent #2 /data/x.mcaddon"), ...
  std::function<void(const std::string& call, const std::string& arguments)> on_call;

 private:
  struct Entry {
    bool is_class = false;
    std::string class_name;
    ObjectPtr object;  // object handles only
  };

  void record(const std::string& call, const std::string& arguments);
  std::string with_args(std::string head, const JavaArgs& args) const;
  engine::Result<const Entry*> live(JavaHandle handle, const char* what) const;
  engine::Result<const JavaClass*> class_of(JavaHandle cls) const;
  engine::Result<Values> resolve(const JavaArgs& args) const;
  engine::Result<platform::JavaValue> to_java(const std::string& member, JavaType declared,
                                              MemberResult produced);
  JavaHandle make_handle(Entry entry);

  std::map<std::string, JavaClass, std::less<>> classes_;
  std::map<JavaHandle, Entry> handles_;
  JavaHandle next_handle_ = 1;
  std::uint64_t handles_made_ = 0;
  std::size_t stray_releases_ = 0;
};

// The text of a value for messages and call records.
std::string describe(const Value& value);
// The Java type a value carries; Void for std::monostate.
JavaType type_of(const Value& value);

}  // namespace sdk::java
