// The recording Java bridge.
#include "tests/support/recording_java_bridge.hpp"

namespace testing_support {

using platform::JavaHandle;
using platform::JavaValue;

// Stands in for Java by giving out numbered handles, each mapped in live_ to a text label. Calls
// are logged using those labels, so a test can compare readable lines instead of handle numbers.
// An object result gets a new handle through make, and release takes it out of live_ again, so
// whatever is left there has not been released. Numbers only go up, so a released handle is not
// given out a second time.
JavaHandle RecordingJavaBridge::make(const std::string& what) {
  const JavaHandle h = next_++;
  live_[h] = what;
  return h;
}

// Strings come out in quotes and objects by their label, so a string and an object with the same
// text stay distinct in the log.
std::string RecordingJavaBridge::describe(const platform::JavaArgs& args) const {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty())
      out += ", ";
    if (const auto* s = std::get_if<std::string>(&a)) {
      out += "\"" + *s + "\"";
    } else if (const auto* o = std::get_if<platform::JavaObjectArg>(&a)) {
      auto it = live_.find(o->handle);
      // A handle that is no longer live is written as, say, <dead #3>, which makes use after
      // release visible in the recorded call.
      out += it == live_.end() ? "<dead #" + std::to_string(o->handle) + ">" : it->second;
    } else {
      out += "?";
    }
  }
  return out;
}

engine::Result<JavaHandle> RecordingJavaBridge::find_class(const std::string& name) {
  // Logged before the failure check, so a call that fails is in the record too.
  calls.push_back("find_class " + name);
  if (name == fail_on)
    return engine::make_error("ClassNotFoundException: " + name);
  return make("class " + name);
}

engine::Result<JavaHandle> RecordingJavaBridge::new_object(JavaHandle cls,
                                                           const platform::JavaArgs& args) {
  calls.push_back("new " + live_[cls] + "(" + describe(args) + ")");
  // Labels nest: from "class android.content.Intent" comes "object of class
  // android.content.Intent".
  return make("object of " + live_[cls]);
}

engine::Result<JavaValue> RecordingJavaBridge::get_static_field(JavaHandle cls,
                                                                const std::string& name,
                                                                platform::JavaType type) {
  calls.push_back("static " + live_[cls] + "." + name);
  if (name == fail_on)
    return engine::make_error("NoSuchFieldError: " + name);
  if (type == platform::JavaType::Object) {
    return JavaValue{type, make(name)};
  }
  // Any type but Object gets a string made from the field name: ACTION_SEND gives
  // "android.intent.ACTION_SEND".
  return JavaValue{type, std::string("android.intent." + name)};
}

engine::Result<JavaValue> RecordingJavaBridge::call_method(JavaHandle object,
                                                           const std::string& name,
                                                           platform::JavaType result,
                                                           const platform::JavaArgs& args) {
  calls.push_back(live_[object] + "." + name + "(" + describe(args) + ")");
  if (name == fail_on)
    return engine::make_error("NoSuchMethodError: " + name);
  if (result == platform::JavaType::Object) {
    return JavaValue{result, make(name + " result")};
  }
  // A result type other than Object gets a default JavaValue, with no handle to release.
  return JavaValue{};
}

engine::Result<JavaValue> RecordingJavaBridge::call_static_method(JavaHandle cls,
                                                                  const std::string& name,
                                                                  platform::JavaType result,
                                                                  const platform::JavaArgs& args) {
  calls.push_back(live_[cls] + "::" + name + "(" + describe(args) + ")");
  if (name == fail_on)
    return engine::make_error("NoSuchMethodError: " + name);
  if (result == platform::JavaType::Object) {
    return JavaValue{result, make(name + " result")};
  }
  return JavaValue{};
}

void RecordingJavaBridge::release(JavaHandle handle) {
  // erase returns 0 when the handle is not live, so a second release is counted instead of
  // failing, and the test checks double_releases.
  if (!live_.erase(handle)) {
    ++double_releases;
    return;
  }
  released_.insert(handle);
}

}  // namespace testing_support
