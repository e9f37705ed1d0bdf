// Setting up the app's Java side in the embedded virtual machine, and its strict check.
#include "hosts/jvm/jvm_java.hpp"

#include <algorithm>

namespace hosts::jvm {
namespace {

using engine::make_error;
using platform::JavaType;

// Calls a static method without arguments and results, releasing what it made.
engine::Result<void> call_static(platform::JavaBridge& java, const char* cls, const char* name) {
  auto found = java.find_class(cls);
  if (!found) {
    return found.error();
  }
  const platform::JavaRef ref(&java, found.value());
  auto called = java.call_static_method(ref.get(), name, JavaType::Void, {});
  if (!called) {
    return called.error();
  }
  return {};
}

}  // namespace

engine::Result<std::unique_ptr<JvmJava>> JvmJava::start(HostHooks hooks) {
  auto jvm = EmbeddedJvm::start(default_class_path());
  if (!jvm) {
    return jvm.error();
  }
  ENGINE_TRY(jvm.value()->connect_host(std::move(hooks)));
  {
    // The activity runs before the app starts, as on a phone; the set-up's own bridge is not the
    // app's, so its calls stay out of the app's record.
    auto setup = platform::jni::JniBridge::attach(jvm.value()->vm());
    if (!setup) {
      return setup.error();
    }
    ENGINE_TRY(call_static(*setup.value(), platform::kEngineActivityClass, "launch"));
  }
  auto bridge = platform::jni::JniBridge::attach(jvm.value()->vm());
  if (!bridge) {
    return bridge.error();
  }
  return std::unique_ptr<JvmJava>(new JvmJava(*jvm.value(), std::move(bridge.value())));
}

JvmJava::JvmJava(EmbeddedJvm& jvm, std::unique_ptr<platform::jni::JniBridge> bridge)
    : jvm_(jvm), bridge_(std::move(bridge)), strict_(jvm) {}

JvmJava::~JvmJava() = default;

engine::Result<void> JvmJava::verify(const std::vector<platform::JavaHandle>& kept) {
  std::string findings;
  for (const std::string& live : bridge_->describe_live_handles()) {
    const platform::JavaHandle handle = std::stoull(live.substr(1));
    if (std::find(kept.begin(), kept.end(), handle) == kept.end()) {
      findings += "a handle never released: " + live + "\n";
    }
  }
  if (bridge_->stray_releases() != 0) {
    findings +=
        std::to_string(bridge_->stray_releases()) + " release(s) of a handle that was not live\n";
  }
  auto strict = strict_.verify(bridge_->live_handles());
  if (!strict) {
    findings += strict.error().message;
  }
  if (!findings.empty()) {
    return make_error(findings);
  }
  return {};
}

}  // namespace hosts::jvm
