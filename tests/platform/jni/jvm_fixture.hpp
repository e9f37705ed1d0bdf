// The fixture of the tests that run against the embedded Java virtual machine: a JNI bridge on
// the frame thread, the strict check around every test (nothing printed by -Xcheck:jni, every
// reference the test made deleted again), and a second bridge to drive and read the Java side.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/jvm/embedded_jvm.hpp"
#include "platform/jni/jni_bridge.hpp"

namespace testing_support {

// The Java side as a test sees it: its record, its running activity, its content opener's
// answers. Every call releases what it made.
class JavaSide {
 public:
  explicit JavaSide(hosts::jvm::EmbeddedJvm& jvm, jobject class_loader = nullptr);

  // The stand-in classes' record since the last take, one entry per line.
  std::vector<std::string> take_record();
  void launch_activity();
  void finish_activity();
  // Every hand-off of the content opener fails with `reason` (nullopt: they succeed again).
  void fail_opens(std::optional<std::string> reason);
  // A class loader over exactly these jars (and the platform's classes), as a handle of the
  // side's bridge; its reference is bridge().reference(handle).
  platform::JavaRef isolated_loader(const std::vector<std::string>& jars);

  platform::jni::JniBridge& bridge() { return *bridge_; }

 private:
  void call_static(const char* cls, const char* name, const platform::JavaArgs& args);
  std::unique_ptr<platform::jni::JniBridge> bridge_;
};

class JvmTest : public ::testing::Test {
 protected:
  JvmTest();
  ~JvmTest() override;
  void TearDown() override;

  // The strict check since the test began (or since its last rebase), `kept` global references
  // allowed to stay.
  void expect_strict(std::size_t kept_globals, const std::string& after);

  hosts::jvm::EmbeddedJvm& jvm_;
  std::optional<hosts::jvm::StrictJniCheck> whole_test_;
  std::unique_ptr<JavaSide> side_;
  std::unique_ptr<platform::jni::JniBridge> bridge_;
  std::optional<hosts::jvm::StrictJniCheck> strict_;
  // The bridge's call record, as ("call args") lines.
  std::vector<std::string> calls_;
};

// Both bridge records ("find_class android.content.Intent", ...), for comparing them line by line.
std::function<void(const std::string&, const std::string&)> record_into(
    std::vector<std::string>& lines);

}  // namespace testing_support
