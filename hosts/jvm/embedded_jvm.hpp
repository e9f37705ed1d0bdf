// A Java virtual machine embedded in this process, for the tests of the JNI bridge and the
// headless host's `--java jvm`: started with -Xcheck:jni, its output captured instead of printed,
// its live JNI references counted, and the test classes' host natives connected.
#pragma once

#include <jni.h>
#include <jvmti.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace hosts::jvm {

// The class path of the classes the build compiles for the virtual machine (the Android stand-ins
// and the content opener), as a list of jars: the installed ones for an installed program.
std::vector<std::string> default_class_path();

struct ReferenceCounts {
  std::size_t globals = 0;  // JNI global references, every thread's
  std::size_t locals = 0;   // JNI local references of the thread that started the VM
};

// What org.addoncraft.jvmhost.Host hands to the embedding host once connected.
struct HostHooks {
  std::function<void(const std::string& text, const std::string& title)> share;
  // A failure is thrown into Java as HostFailure with its message.
  std::function<engine::Result<void>(const std::string& absolute_path)> open;
};

class EmbeddedJvm {
 public:
  // Starts the process's virtual machine on the calling thread, which stays attached to it as
  // the frame thread. A process can hold one virtual machine for its whole life (HotSpot cannot
  // start another after one is destroyed), so a second start returns the running one when the
  // class path is the same and fails otherwise. Under AddressSanitizer the process must let the
  // VM handle SIGSEGV (it uses it for null checks and safepoints); start fails saying how.
  static engine::Result<EmbeddedJvm*> start(const std::vector<std::string>& class_path);
  static EmbeddedJvm* running();

  JavaVM* vm() const { return vm_; }
  JNIEnv* env() const { return env_; }

  // Everything the virtual machine printed since the last take (its warnings, -Xcheck:jni's
  // findings with their stacks), and forgets it.
  std::string take_output();
  // The live JNI references, as the virtual machine itself counts them (the roots of a JVMTI
  // heap walk), so a reference the bridge lost track of is counted too.
  engine::Result<ReferenceCounts> count_references();

  // Registers Host's native methods with `hooks` and connects Host to them. Replaces hooks set
  // before; the hooks are called on the frame thread, inside the Java call that shares or opens.
  engine::Result<void> connect_host(HostHooks hooks);

 private:
  EmbeddedJvm() = default;

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  jvmtiEnv* jvmti_ = nullptr;
  std::vector<std::string> class_path_;
};

// The strict check of a stretch of Java calls: nothing printed by the virtual machine, and the
// JNI references back where they were when the check began.
class StrictJniCheck {
 public:
  explicit StrictJniCheck(EmbeddedJvm& jvm);
  // A failure lists every finding: the VM's output, and each reference count that moved, with
  // `kept_globals` global references allowed to stay (handles cached for the process's life).
  engine::Result<void> verify(std::size_t kept_globals = 0);
  // Takes the current counts as the new baseline, and drops the output so far.
  void rebase();
  const ReferenceCounts& baseline() const { return baseline_; }

 private:
  EmbeddedJvm& jvm_;
  ReferenceCounts baseline_;
};

}  // namespace hosts::jvm
