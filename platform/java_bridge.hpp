// The bridge to Java classes, shaped one to one on JNI so that an Android adapter is a thin layer
// over the JNI environment: class handles, object handles, construction, static fields, method
// and static-method calls, and explicit release of every handle (JNI local/global references).
//
// JavaRef is the RAII form: a handle released when the JavaRef goes, unless it is leaked on
// purpose with release() (a handle cached for the life of the process).
//
// Contract for an adapter: calls happen on the frame thread; a Java exception (class not found,
// no such method, the method threw) becomes a failed Result naming the class and member.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/result.hpp"

namespace platform {

using JavaHandle = std::uint64_t;  // 0 is the null handle

// Our engine's Android activity class: its static field `currentActivity` holds the running
// activity (what the Android build's Java side provides; the desktop host registers a stand-in).
inline constexpr const char* kEngineActivityClass = "org.addoncraft.engine.EngineActivity";

class JavaBridge;

// An owned handle to a Java class or object.
class JavaRef {
 public:
  JavaRef() = default;
  JavaRef(JavaBridge* bridge, JavaHandle handle) : bridge_(bridge), handle_(handle) {}
  JavaRef(JavaRef&& other) noexcept
      : bridge_(std::exchange(other.bridge_, nullptr)), handle_(std::exchange(other.handle_, 0)) {}
  JavaRef& operator=(JavaRef&& other) noexcept {
    if (this != &other) {
      reset();
      bridge_ = std::exchange(other.bridge_, nullptr);
      handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
  }
  JavaRef(const JavaRef&) = delete;
  JavaRef& operator=(const JavaRef&) = delete;
  ~JavaRef() { reset(); }

  JavaHandle get() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }
  // Gives up ownership: the handle stays alive (a cache for the life of the process).
  JavaHandle release() {
    bridge_ = nullptr;
    return std::exchange(handle_, 0);
  }
  void reset();

 private:
  JavaBridge* bridge_ = nullptr;
  JavaHandle handle_ = 0;
};

// An argument or a result: nothing (void), a primitive, a string, or an object handle.
// Object handles in arguments are borrowed, never released by the call.
struct JavaObjectArg {
  JavaHandle handle;
};
using JavaArg = std::variant<bool, int, std::int64_t, double, std::string, JavaObjectArg>;
using JavaArgs = std::vector<JavaArg>;

enum class JavaType { Void, Bool, Int, Long, Double, String, Object };

// "Void", "Bool", ... "Object", for messages.
const char* name_of(JavaType type);
// The type an argument carries.
JavaType type_of(const JavaArg& arg);
// Arguments as the bridges' call records print them, separated by spaces: an object as its
// handle "#3" (or "null"), a text as it is, numbers in decimal, booleans as true/false.
std::string describe(const JavaArgs& args);

// A call's result; an Object result is a new handle the caller owns.
struct JavaValue {
  JavaType type = JavaType::Void;
  std::variant<std::monostate, bool, int, std::int64_t, double, std::string, JavaHandle> value;

  const std::string* string() const { return std::get_if<std::string>(&value); }
  JavaHandle object() const {
    const auto* h = std::get_if<JavaHandle>(&value);
    return h ? *h : 0;
  }
};

class JavaBridge {
 public:
  virtual ~JavaBridge() = default;

  // "android.content.Intent" (dots, as AndroidJavaClass takes it).
  virtual engine::Result<JavaHandle> find_class(const std::string& class_name) = 0;
  virtual engine::Result<JavaHandle> new_object(JavaHandle cls, const JavaArgs& args) = 0;
  virtual engine::Result<JavaValue> get_static_field(JavaHandle cls, const std::string& name,
                                                     JavaType type) = 0;
  virtual engine::Result<JavaValue> call_method(JavaHandle object, const std::string& name,
                                                JavaType result, const JavaArgs& args) = 0;
  virtual engine::Result<JavaValue> call_static_method(JavaHandle cls, const std::string& name,
                                                       JavaType result, const JavaArgs& args) = 0;
  virtual void release(JavaHandle handle) = 0;
};

inline void JavaRef::reset() {
  if (bridge_ && handle_) {
    bridge_->release(handle_);
  }
  bridge_ = nullptr;
  handle_ = 0;
}

// A Java call that failed, as the app's callers throw it: the message names the class and the
// member, as the bridge's error does.
class JavaCallFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value of a Java call, or JavaCallFailed carrying its error.
template <typename T>
T value_or_throw(engine::Result<T> result) {
  if (!result) {
    throw JavaCallFailed(result.error().message);
  }
  return std::move(result.value());
}

}  // namespace platform
