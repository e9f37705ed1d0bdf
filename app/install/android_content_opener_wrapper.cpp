// The content opener's bridge calls, in the order the plug-in's contract needs them.
#include "app/install/android_content_opener_wrapper.hpp"

#include "build_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/io/files.hpp"
#include "platform/services.hpp"

namespace app {
namespace {

using platform::JavaType;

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
    auto cls = bridge().find_class(build_settings::kContentOpenerClass);
    if (!cls) {
      throw JavaCallFailed(cls.error().message);
    }
    m_ajc = cls.value();
  }
  return m_ajc;
}

platform::JavaHandle AndroidContentOpenerWrapper::Context() {
  if (m_context == 0) {
    platform::JavaBridge& java = bridge();
    auto cls = java.find_class(platform::kEngineActivityClass);
    if (!cls) {
      throw JavaCallFailed(cls.error().message);
    }
    const platform::JavaRef activity_class(&java, cls.value());
    auto current = java.get_static_field(cls.value(), "currentActivity", JavaType::Object);
    if (!current) {
      throw JavaCallFailed(current.error().message);
    }
    // Handing the plug-in a null activity would only fail inside it; a later use may find one.
    if (current.value().object() == 0) {
      throw JavaCallFailed(std::string(platform::kEngineActivityClass) +
                           ".currentActivity is null: no activity is running");
    }
    m_context = current.value().object();
  }
  return m_context;
}

void AndroidContentOpenerWrapper::OpenContent(const std::string& filePath) {
  if (filePath.empty() || !engine::io::file_exists(filePath)) {
    engine::log::error("File does not exist at path or permission denied: " + filePath);
    return;
  }
  const platform::JavaHandle cls = AJC();
  const platform::JavaArgs args{platform::JavaObjectArg{Context()}, filePath};
  auto called = bridge().call_static_method(cls, "OpenContent", JavaType::Void, args);
  if (!called) {
    throw JavaCallFailed(called.error().message);
  }
}

}  // namespace app
