// Setting up the app's Java side in the embedded virtual machine, and its strict check.
#include "hosts/jvm/jvm_java.hpp"

#include <algorithm>

namespace hosts::jvm {
namespace {

using engine::make_error;
using platform::JavaType;

// Calls a static method without arguments and results, releasing what it made.
engine::Result<void> call_static(platform::JavaBridge& java, const char* cls, const char* name) {
  const platform::JavaRef ref(&java, TRY(java.find_class(cls)));
  TRY(java.call_static_method(ref.get(), name, JavaType::Void, {}));
  return {};
}

}  // namespace

engine::Result<std::unique_ptr<JvmJava>> JvmJava::start(HostHooks hooks) {
  EmbeddedJvm* const jvm = TRY(EmbeddedJvm::start(default_class_path()));
  TRY(jvm->connect_host(std::move(hooks)));
  {
    // The activity runs before the app starts, as on a phone; the set-up's own bridge is not the
    // app's, so its calls stay out of the app's record.
    const auto setup = TRY(platform::jni::JniBridge::attach(jvm->vm()));
    TRY(call_static(*setup, platform::kEngineActivityClass, "launch"));
  }
  auto bridge = TRY(platform::jni::JniBridge::attach(jvm->vm()));
  return std::unique_ptr<JvmJava>(new JvmJava(*jvm, std::move(bridge)));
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
