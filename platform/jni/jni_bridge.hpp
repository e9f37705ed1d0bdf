// The Java bridge over JNI: what the app's Java calls run on wherever there is a Java virtual
// machine (a phone, or the virtual machine the tests and the headless host embed).
//
// Every handle the bridge gives out is a JNI global reference, deleted by release(); the local
// references a call makes are deleted before it returns, so nothing local outlives its call.
// Every JNI call that can raise a Java exception is followed by a check: a pending exception is
// cleared and becomes the failed Result, "Class.member: " followed by the exception's toString().
// Methods and constructors are picked by reflection over the class's public members for the
// arguments' run-time classes, as Java's overload resolution would pick them (an activity where
// the method declares Context, a String where it declares CharSequence; the most specific of
// several wins).
#pragma once

#include <jni.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/result.hpp"
#include "platform/java_bridge.hpp"

namespace platform::jni {

// A JNI local reference, deleted when it goes.
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  LocalRef(LocalRef&& other) noexcept;
  LocalRef& operator=(LocalRef&& other) noexcept;
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  ~LocalRef() { reset(); }

  jobject get() const { return ref_; }
  template <typename T>
  T as() const {
    return static_cast<T>(ref_);
  }
  explicit operator bool() const { return ref_ != nullptr; }
  void reset();

 private:
  JNIEnv* env_ = nullptr;
  jobject ref_ = nullptr;
};

// A JNI global reference, deleted when it goes.
class GlobalRef {
 public:
  GlobalRef() = default;
  GlobalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  GlobalRef(GlobalRef&& other) noexcept;
  GlobalRef& operator=(GlobalRef&& other) noexcept;
  GlobalRef(const GlobalRef&) = delete;
  GlobalRef& operator=(const GlobalRef&) = delete;
  ~GlobalRef() { reset(); }

  jobject get() const { return ref_; }
  template <typename T>
  T as() const {
    return static_cast<T>(ref_);
  }
  void reset();
  // Forgets the reference without deleting it (when the environment cannot be used).
  void abandon() { ref_ = nullptr; }

 private:
  JNIEnv* env_ = nullptr;
  jobject ref_ = nullptr;
};

class JniBridge final : public JavaBridge {
 public:
  // Binds a bridge to the calling thread, the frame thread: attaches it to `vm` unless it is
  // attached already (a thread the bridge attached is detached again when the bridge goes).
  // `class_loader` is the loader find_class asks: a thread attached from native code sees only
  // the system's classes through FindClass, so on Android pass the activity's getClassLoader().
  // Without one, ClassLoader.getSystemClassLoader(). The bridge keeps its own reference to it.
  static engine::Result<std::unique_ptr<JniBridge>> attach(JavaVM* vm,
                                                           jobject class_loader = nullptr);
  JniBridge(const JniBridge&) = delete;
  JniBridge& operator=(const JniBridge&) = delete;
  // Deletes the references of every handle still live and detaches a thread it attached. Runs on
  // the frame thread.
  ~JniBridge() override;

  // platform::JavaBridge. Called on any other thread, a call fails without touching the JVM or
  // the record, and a release is refused (counted as a stray release).
  engine::Result<JavaHandle> find_class(const std::string& class_name) override;
  engine::Result<JavaHandle> new_object(JavaHandle cls, const JavaArgs& args) override;
  engine::Result<JavaValue> get_static_field(JavaHandle cls, const std::string& name,
                                             JavaType type) override;
  engine::Result<JavaValue> call_method(JavaHandle object, const std::string& name, JavaType result,
                                        const JavaArgs& args) override;
  engine::Result<JavaValue> call_static_method(JavaHandle cls, const std::string& name,
                                               JavaType result, const JavaArgs& args) override;
  void release(JavaHandle handle) override;

  // Handle accounting, as the in-process host keeps it: live from the call that made the handle
  // until its release.
  std::size_t live_handles() const { return handles_.size(); }
  std::size_t live_class_handles(std::string_view class_name) const;
  std::size_t live_object_handles(std::string_view class_name) const;
  std::size_t stray_releases() const { return stray_releases_; }
  // "#3 class org.example.Opener", "#4 object org.addoncraft.engine.EngineActivity", in order.
  std::vector<std::string> describe_live_handles() const;
  // The global reference behind a live handle (null for any other), for code that must reach
  // the JVM directly with it: a class loader handed to another bridge, a test's own JNI check.
  jobject reference(JavaHandle handle) const;
  JNIEnv* env() const { return env_; }

  // Every bridge call in order, worded as the in-process host words it, so that the records of
  // the two agree call for call: ("find_class", "android.content.Intent"),
  // ("call_method", "#3 setType text/plain"), ("release", "#3").
  std::function<void(const std::string& call, const std::string& arguments)> on_call;

 private:
  struct Entry {
    GlobalRef ref;
    bool is_class = false;
    std::string class_name;
  };
  // A reflected member that fits the call, with its parameter types (to rank overloads).
  struct Candidate {
    LocalRef member;
    std::vector<LocalRef> params;
  };
  enum class MemberKind { Method, StaticMethod, Constructor };

  JniBridge(JavaVM* vm, JNIEnv* env, bool attached_here);
  engine::Result<void> bootstrap(jobject class_loader);

  void record(const std::string& call, const std::string& arguments);
  engine::Result<void> on_frame_thread() const;
  // The pending Java exception, cleared, as its toString(); nothing when none is pending.
  std::optional<std::string> take_exception();
  engine::Result<void> check(const std::string& where);

  engine::Result<LocalRef> to_jstring(const std::string& text, const std::string& what);
  engine::Result<std::string> from_jstring(jstring text);
  std::string class_name_of(jclass cls);

  engine::Result<const Entry*> live(JavaHandle handle, const char* what) const;
  engine::Result<const Entry*> live_class(JavaHandle handle) const;
  engine::Result<const Entry*> live_object(JavaHandle handle) const;
  engine::Result<JavaHandle> make_handle(jobject local, bool is_class);

  // The run-time class of every object argument (null for others and for null objects).
  engine::Result<std::vector<LocalRef>> argument_classes(const JavaArgs& args);
  bool fits(jclass param, const JavaArg& arg, jclass arg_class);
  bool returns(jclass type, JavaType result);
  engine::Result<LocalRef> pick(jclass cls, const std::string& owner, MemberKind kind,
                                const std::string& name, JavaType result, const JavaArgs& args);
  engine::Result<std::vector<jvalue>> to_jvalues(const JavaArgs& args,
                                                 std::vector<LocalRef>& strings,
                                                 const std::string& where);
  engine::Result<JavaValue> to_result(LocalRef object, JavaType type, const std::string& where);
  // Picks the method and calls it: a static one on `cls`, an instance one on `target` (of class
  // `cls`), through the JNI function of the result's type.
  engine::Result<JavaValue> invoke(jobject target, jclass cls, const std::string& owner,
                                   MemberKind kind, const std::string& name, JavaType result,
                                   const JavaArgs& args);

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  bool attached_here_ = false;
  std::thread::id thread_;

  GlobalRef loader_;
  GlobalRef class_class_, string_class_, method_class_, constructor_class_, field_class_;
  GlobalRef boolean_type_, int_type_, long_type_, double_type_, void_type_;
  jmethodID load_class_ = nullptr;
  jmethodID class_get_name_ = nullptr, class_get_methods_ = nullptr;
  jmethodID class_get_constructors_ = nullptr, class_get_field_ = nullptr;
  jmethodID class_is_primitive_ = nullptr;
  jmethodID method_get_name_ = nullptr, method_get_params_ = nullptr;
  jmethodID method_get_return_ = nullptr, method_get_modifiers_ = nullptr;
  jmethodID constructor_get_params_ = nullptr;
  jmethodID field_get_type_ = nullptr, field_get_modifiers_ = nullptr;
  jmethodID to_string_ = nullptr;

  std::map<JavaHandle, Entry> handles_;
  JavaHandle next_handle_ = 1;
  std::size_t stray_releases_ = 0;
};

// UTF-8 to UTF-16 and back, for strings crossing into Java (NewStringUTF takes modified UTF-8,
// which differs for characters beyond the BMP and for NUL). Invalid UTF-8 is refused, with the
// offset of the first bad byte; an unpaired surrogate coming back becomes U+FFFD.
engine::Result<std::u16string> utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace platform::jni
