// Entry point of the tests against the embedded Java virtual machine: the process's one VM is
// started first, on this thread (the frame thread); every case starts from a fresh process state.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/app.hpp"
#include "engine/core/process_state.hpp"
#include "hosts/jvm/embedded_jvm.hpp"

namespace {

class FreshProcessState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    engine::ProcessState::instance().reset_all();
  }
};

}  // namespace

// This binary embeds the Java virtual machine, which needs SIGSEGV for itself; the sanitizer's
// default for this binary alone says so (the VM's own allocations are suppressed for
// LeakSanitizer where the VM is linked, hosts/jvm/embedded_jvm.cpp).
extern "C" const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1";
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!testing::GTEST_FLAG(list_tests)) {
    auto jvm = hosts::jvm::EmbeddedJvm::start(hosts::jvm::default_class_path());
    if (!jvm) {
      std::fprintf(stderr, "%s\n", jvm.error().message.c_str());
      return 1;
    }
  }
  app::register_process_state(engine::ProcessState::instance());
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return RUN_ALL_TESTS();
}
