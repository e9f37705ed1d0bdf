// The content opener's bridge calls, in the order the plug-in's contract needs them.
#include "app/install/android_content_opener_wrapper.hpp"

#include "build_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/io/files.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

using platform::JavaType;

// Looks the bridge up at each use and turns a missing one into JavaCallFailed, so callers get a
// reference they need not test.
platform::JavaBridge& bridge() {
  platform::JavaBridge* java = platform::services().java;
  if (!java) {
    throw JavaCallFailed("cannot open content: this platform has no Java bridge");
  }
  return *java;
}

}  // namespace

platform::JavaHandle AndroidContentOpenerWrapper::AJC() {
  if (m_ajc == 0) {
    m_ajc = platform::value_or_throw(bridge().find_class(build_settings::kContentOpenerClass));
  }
  return m_ajc;
}

platform::JavaHandle AndroidContentOpenerWrapper::Context() {
  if (m_context == 0) {
    platform::JavaBridge& java = bridge();
    const platform::JavaRef activity_class(
        &java, platform::value_or_throw(java.find_class(platform::kEngineActivityClass)));
    const platform::JavaValue current = platform::value_or_throw(
        java.get_static_field(activity_class.get(), "currentActivity", JavaType::Object));
    // Handing the plug-in a null activity would only fail inside it; a later use may find one.
    if (current.object() == 0) {
      throw JavaCallFailed(std::string(platform::kEngineActivityClass) +
                           ".currentActivity is null: no activity is running");
    }
    // Unlike the class handle above, this one gets no JavaRef: it must outlive the call, and an
    // owner would release it on return and leave the cache holding a dead handle.
    m_context = current.object();
  }
  return m_context;
}

void AndroidContentOpenerWrapper::OpenContent(const std::string& filePath) {
  // Checked before the bridge is touched, so a missing file is logged rather than thrown, even
  // where there is no Java.
  if (filePath.empty() || !engine::io::file_exists(filePath)) {
    engine::log::error("File does not exist at path or permission denied: " + filePath);
    return;
  }
  // Either lookup may throw, and both come before the plug-in is called. Once both handles are
  // cached, a further file costs one bridge call.
  const platform::JavaHandle cls = AJC();
  const platform::JavaArgs args{platform::JavaObjectArg{Context()}, filePath};
  platform::value_or_throw(bridge().call_static_method(cls, "OpenContent", JavaType::Void, args));
}

}  // namespace app
