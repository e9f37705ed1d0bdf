// The app's Java calls over JNI in the embedded virtual machine, for a host that runs the app
// with `--java jvm`: the VM started (once per process), its test classes connected to the host's
// share sheet and file hand-off, the running activity launched, a JNI bridge on the frame thread,
// and the strict check of everything the run did in Java.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/result.hpp"
#include "hosts/jvm/embedded_jvm.hpp"
#include "platform/jni/jni_bridge.hpp"

namespace hosts::jvm {

class JvmJava {
 public:
  // Call on the frame thread. Fails when the VM cannot start (and says why: no handler of its
  // own for SIGSEGV under AddressSanitizer, a class path without the test classes).
  static engine::Result<std::unique_ptr<JvmJava>> start(HostHooks hooks);
  JvmJava(const JvmJava&) = delete;
  JvmJava& operator=(const JvmJava&) = delete;
  ~JvmJava();

  platform::jni::JniBridge& bridge() { return *bridge_; }

  // The run so far: nothing printed by the VM (-Xcheck:jni's warnings), and no JNI global
  // reference left but those of the bridge's live handles, which must all be among `kept` (the
  // handles the app caches for the life of the process).
  engine::Result<void> verify(const std::vector<platform::JavaHandle>& kept);

 private:
  JvmJava(EmbeddedJvm& jvm, std::unique_ptr<platform::jni::JniBridge> bridge);

  EmbeddedJvm& jvm_;
  std::unique_ptr<platform::jni::JniBridge> bridge_;
  StrictJniCheck strict_;
};

}  // namespace hosts::jvm
