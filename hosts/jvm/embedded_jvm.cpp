// Starting the embedded virtual machine, capturing what it prints, counting its JNI references
// and the natives of the test classes' Host.
#include "hosts/jvm/embedded_jvm.hpp"

#include <signal.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "hosts/core/installed_files.hpp"
#include "platform/jni/jni_bridge.hpp"

namespace hosts::jvm {
namespace {

using engine::make_error;

constexpr jlong kFrameThreadTag = 0x5f7261;  // marks the frame thread's Thread object

// What the VM printed, filled by its vfprintf hook from any of its threads.
std::mutex output_mutex;
std::string& output() {
  static std::string text;
  return text;
}

extern "C" jint JNICALL capture_output(FILE*, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  if (length > 0) {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.pop_back();
    const std::lock_guard lock(output_mutex);
    output() += text;
  }
  va_end(again);
  return length;
}

// A fatal JNI error aborts the process; what the VM said about it must not be lost with it.
extern "C" void JNICALL print_output_and_abort() {
  const std::lock_guard lock(output_mutex);
  std::fputs("The Java virtual machine aborted the process; it printed:\n", stderr);
  std::fputs(output().c_str(), stderr);
  std::fflush(stderr);
}

std::unique_ptr<EmbeddedJvm>& instance() {
  static std::unique_ptr<EmbeddedJvm> jvm;
  return jvm;
}

HostHooks& hooks() {
  static HostHooks h;
  return h;
}

std::string read_string(JNIEnv* env, jstring text) {
  if (!text) {
    return {};
  }
  const jsize length = env->GetStringLength(text);
  std::u16string chars(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(chars.data()));
  return platform::jni::utf16_to_utf8(chars);
}

extern "C" void JNICALL native_share(JNIEnv* env, jclass, jstring text, jstring title) {
  if (hooks().share) {
    hooks().share(read_string(env, text), read_string(env, title));
  }
}

void throw_host_failure(JNIEnv* env, const std::string& message) {
  platform::jni::LocalRef cls(env, env->FindClass("org/addoncraft/jvmhost/HostFailure"));
  if (env->ExceptionCheck()) {
    return;  // the NoClassDefFoundError goes to the caller instead
  }
  const jmethodID init = env->GetMethodID(cls.as<jclass>(), "<init>", "(Ljava/lang/String;)V");
  if (env->ExceptionCheck()) {
    return;
  }
  auto utf16 = platform::jni::utf8_to_utf16(message);
  const std::u16string text = utf16 ? utf16.value() : u"(a message that is not valid UTF-8)";
  platform::jni::LocalRef jtext(env, env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                                    static_cast<jsize>(text.size())));
  if (env->ExceptionCheck()) {
    return;
  }
  platform::jni::LocalRef failure(env, env->NewObject(cls.as<jclass>(), init, jtext.get()));
  if (env->ExceptionCheck()) {
    return;
  }
  env->Throw(failure.as<jthrowable>());
}

extern "C" void JNICALL native_open(JNIEnv* env, jclass, jstring path) {
  if (!hooks().open) {
    return;
  }
  auto opened = hooks().open(read_string(env, path));
  if (!opened) {
    throw_host_failure(env, opened.error().message);
  }
}

struct Walk {
  ReferenceCounts counts;
};

extern "C" jint JNICALL count_root(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo* info,
                                   jlong, jlong, jlong, jlong*, jlong*, jint, void* user_data) {
  auto* walk = static_cast<Walk*>(user_data);
  if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL) {
    ++walk->counts.globals;
  } else if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL && info &&
             info->jni_local.thread_tag == kFrameThreadTag) {
    ++walk->counts.locals;
  }
  return 0;  // roots only: the objects they reach are not walked
}

extern "C" void probe_handler(int) {}

// The VM relies on its own SIGSEGV handler (implicit null checks, safepoint polls). A process
// under AddressSanitizer keeps ASan's unless told otherwise, silently ignoring the VM's, and the
// VM then crashes at its first null check, far from the cause. So before it starts, a handler is
// installed for a moment to see whether the process lets anyone install one.
engine::Result<void> check_segv_handler() {
  struct sigaction probe {};
  struct sigaction before {};
  struct sigaction read_back {};
  probe.sa_handler = &probe_handler;
  sigemptyset(&probe.sa_mask);
  const bool set = sigaction(SIGSEGV, &probe, &before) == 0;
  const bool read = sigaction(SIGSEGV, nullptr, &read_back) == 0;
  const bool installed = set && read && read_back.sa_handler == &probe_handler;
  if (set) {
    sigaction(SIGSEGV, &before, nullptr);
  }
  if (!installed) {
    return make_error(
        "the Java virtual machine cannot install its SIGSEGV handler (AddressSanitizer holds "
        "SIGSEGV): run with ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1");
  }
  return {};
}

}  // namespace

// LeakSanitizer, in every process that links the embedded VM: the VM keeps its own allocations
// until the process ends (it cannot be destroyed and started again), and those are its business.
// Our own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libnio.so\n"
         "leak:libnet.so\n";
}
// Without the table of suppressions used, which every run would print.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}

std::vector<std::string> default_class_path() {
  std::vector<std::string> jars;
  std::string_view all = ADDON_JVM_CLASS_PATH;
  while (!all.empty()) {
    const auto end = all.find(':');
    jars.emplace_back(all.substr(0, end));
    all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
  }
  // An installed program uses the installed jars, so it works once the build tree is gone.
  return hosts::java_class_path(hosts::program_folder(), jars);
}

engine::Result<EmbeddedJvm*> EmbeddedJvm::start(const std::vector<std::string>& class_path) {
  if (auto& jvm = instance()) {
    if (jvm->class_path_ != class_path) {
      return make_error(
          "a Java virtual machine with another class path already runs in this "
          "process, and a process can start only one");
    }
    return jvm.get();
  }

  TRY(check_segv_handler());

  std::string joined;
  for (const auto& entry : class_path) {
    joined += (joined.empty() ? "" : ":") + entry;
  }
  std::vector<std::string> texts = {
      "-Djava.class.path=" + joined,
      "-Xcheck:jni",
      // The host keeps its own signals (SIGINT, SIGTERM, SIGQUIT).
      "-Xrs",
      // No hsperfdata files in /tmp; a small, quick VM.
      "-XX:-UsePerfData",
      "-XX:+UseSerialGC",
      "-Xmx128m",
      "-XX:TieredStopAtLevel=1",
  };
  std::vector<JavaVMOption> options;
  for (auto& text : texts) {
    options.push_back({text.data(), nullptr});
  }
  options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&capture_output)});
  options.push_back({const_cast<char*>("abort"), reinterpret_cast<void*>(&print_output_and_abort)});

  JavaVMInitArgs args{};
  args.version = JNI_VERSION_10;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  args.ignoreUnrecognized = JNI_FALSE;

  std::unique_ptr<EmbeddedJvm> jvm(new EmbeddedJvm());
  const jint created = JNI_CreateJavaVM(&jvm->vm_, reinterpret_cast<void**>(&jvm->env_), &args);
  if (created != JNI_OK) {
    return make_error("cannot start the Java virtual machine (JNI_CreateJavaVM returned " +
                      std::to_string(created) + "): " + jvm->take_output());
  }
  jvm->class_path_ = class_path;
  // The first class the system loader reads from the class path makes global references of the
  // VM's own that stay for its life; made here, they are part of every count's baseline.
  for (const char* first : {"org/addoncraft/jvmhost/Record", "java/lang/Object"}) {
    jclass cls = jvm->env_->FindClass(first);
    if (jvm->env_->ExceptionCheck()) {
      jvm->env_->ExceptionClear();
      continue;
    }
    jvm->env_->DeleteLocalRef(cls);
    break;
  }

  if (jvm->vm_->GetEnv(reinterpret_cast<void**>(&jvm->jvmti_), JVMTI_VERSION_1_2) != JNI_OK) {
    return make_error("the Java virtual machine offers no JVMTI to count references with");
  }
  jvmtiCapabilities capabilities{};
  capabilities.can_tag_objects = 1;
  if (jvm->jvmti_->AddCapabilities(&capabilities) != JVMTI_ERROR_NONE) {
    return make_error(
        "the Java virtual machine cannot tag objects, so references cannot be counted");
  }
  jthread self = nullptr;
  if (jvm->jvmti_->GetCurrentThread(&self) != JVMTI_ERROR_NONE ||
      jvm->jvmti_->SetTag(self, kFrameThreadTag) != JVMTI_ERROR_NONE) {
    return make_error("cannot mark the frame thread for reference counting");
  }
  jvm->env_->DeleteLocalRef(self);
  instance() = std::move(jvm);
  return instance().get();
}

EmbeddedJvm* EmbeddedJvm::running() {
  return instance().get();
}

std::string EmbeddedJvm::take_output() {
  const std::lock_guard lock(output_mutex);
  return std::exchange(output(), std::string());
}

engine::Result<ReferenceCounts> EmbeddedJvm::count_references() {
  jvmtiHeapCallbacks callbacks{};
  callbacks.heap_reference_callback = &count_root;
  Walk walk;
  const jvmtiError walked = jvmti_->FollowReferences(0, nullptr, nullptr, &callbacks, &walk);
  if (walked != JVMTI_ERROR_NONE) {
    return make_error("the JVMTI heap walk failed with error " + std::to_string(walked));
  }
  return walk.counts;
}

engine::Result<void> EmbeddedJvm::connect_host(HostHooks new_hooks) {
  hooks() = std::move(new_hooks);
  platform::jni::LocalRef host(env_, env_->FindClass("org/addoncraft/jvmhost/Host"));
  if (env_->ExceptionCheck()) {
    env_->ExceptionClear();
    return make_error("org.addoncraft.jvmhost.Host is not on the class path");
  }
  const JNINativeMethod natives[] = {
      {const_cast<char*>("nativeShare"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&native_share)},
      {const_cast<char*>("nativeOpen"), const_cast<char*>("(Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&native_open)},
  };
  if (env_->RegisterNatives(host.as<jclass>(), natives, 2) != JNI_OK || env_->ExceptionCheck()) {
    env_->ExceptionClear();
    return make_error("cannot register the natives of org.addoncraft.jvmhost.Host");
  }
  const jmethodID connect = env_->GetStaticMethodID(host.as<jclass>(), "connect", "()V");
  if (env_->ExceptionCheck()) {
    env_->ExceptionClear();
    return make_error("org.addoncraft.jvmhost.Host has no connect()");
  }
  env_->CallStaticVoidMethod(host.as<jclass>(), connect);
  if (env_->ExceptionCheck()) {
    env_->ExceptionClear();
    return make_error("org.addoncraft.jvmhost.Host.connect() threw");
  }
  return {};
}

StrictJniCheck::StrictJniCheck(EmbeddedJvm& jvm) : jvm_(jvm) {
  rebase();
}

void StrictJniCheck::rebase() {
  jvm_.take_output();
  auto counts = jvm_.count_references();
  baseline_ = counts ? counts.value() : ReferenceCounts{};
}

engine::Result<void> StrictJniCheck::verify(std::size_t kept_globals) {
  std::string findings;
  const std::string printed = jvm_.take_output();
  if (!printed.empty()) {
    findings += "the Java virtual machine printed:\n" + printed;
  }
  auto counts = jvm_.count_references();
  if (!counts) {
    findings += counts.error().message + "\n";
  } else {
    const ReferenceCounts& now = counts.value();
    if (now.globals != baseline_.globals + kept_globals) {
      findings += "JNI global references: " + std::to_string(now.globals) + ", expected " +
                  std::to_string(baseline_.globals + kept_globals) + " (" +
                  std::to_string(baseline_.globals) + " before, " + std::to_string(kept_globals) +
                  " kept)\n";
    }
    if (now.locals != baseline_.locals) {
      findings += "JNI local references of the frame thread: " + std::to_string(now.locals) +
                  ", expected " + std::to_string(baseline_.locals) + "\n";
    }
  }
  if (!findings.empty()) {
    return make_error(findings);
  }
  return {};
}

}  // namespace hosts::jvm
