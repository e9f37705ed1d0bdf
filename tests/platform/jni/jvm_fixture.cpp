// The embedded-VM test fixture.
#include "tests/platform/jni/jvm_fixture.hpp"

#include <sstream>

namespace testing_support {

using platform::JavaRef;
using platform::JavaType;

// Drives the Java side of the embedded VM through one bridge and hands each test a second one to
// work with. The JvmTest constructor opens the whole-test check first, then attaches the side
// bridge, clears what the Java classes remember, launches the activity and attaches the tested
// bridge. A failed attach is reported as a test failure and leaves that bridge pointer null.
// TearDown drops both bridges before the final check, which allows no global reference to stay.
JavaSide::JavaSide(hosts::jvm::EmbeddedJvm& jvm, jobject class_loader) {
  auto made = platform::jni::JniBridge::attach(jvm.vm(), class_loader);
  if (!made) {
    ADD_FAILURE() << made.error().message;
    return;
  }
  bridge_ = std::move(made.value());
}

void JavaSide::call_static(const char* cls, const char* name, const platform::JavaArgs& args) {
  auto found = bridge_->find_class(cls);
  ASSERT_TRUE(found.ok()) << found.error().message;
  // The JavaRef owns the class handle from here, so it is released even when the ASSERT below
  // returns early. That return leaves only this function; the caller carries on.
  JavaRef ref(bridge_.get(), found.value());
  auto called = bridge_->call_static_method(ref.get(), name, JavaType::Void, args);
  ASSERT_TRUE(called.ok()) << called.error().message;
}

std::vector<std::string> JavaSide::take_record() {
  std::vector<std::string> lines;
  auto found = bridge_->find_class("org.addoncraft.jvmhost.Record");
  EXPECT_TRUE(found.ok()) << found.error().message;
  // An ASSERT macro expands to a plain return, which a function returning a value cannot use,
  // hence the EXPECT above and this explicit exit.
  if (!found) {
    return lines;
  }
  JavaRef ref(bridge_.get(), found.value());
  auto text = bridge_->call_static_method(ref.get(), "take", JavaType::String, {});
  EXPECT_TRUE(text.ok()) << text.error().message;
  if (text && !text.value().string()->empty()) {
    std::istringstream in(*text.value().string());
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
  }
  return lines;
}

void JavaSide::launch_activity() {
  call_static(platform::kEngineActivityClass, "launch", {});
}

void JavaSide::finish_activity() {
  call_static(platform::kEngineActivityClass, "finishAll", {});
}

void JavaSide::fail_opens(std::optional<std::string> reason) {
  if (reason) {
    call_static("org.addoncraft.jvmhost.Host", "failOpens", {*reason});
    return;
  }
  // A Java null where the method declares String: a null object fits any reference type.
  call_static("org.addoncraft.jvmhost.Host", "failOpens", {platform::JavaObjectArg{0}});
}

JavaRef JavaSide::isolated_loader(const std::vector<std::string>& jars) {
  std::string path;
  for (const auto& jar : jars) {
    path += (path.empty() ? "" : ":") + jar;
  }
  auto found = bridge_->find_class("org.addoncraft.jvmhost.Loaders");
  EXPECT_TRUE(found.ok()) << found.error().message;
  JavaRef loaders(bridge_.get(), found.ok() ? found.value() : 0);
  auto loader = bridge_->call_static_method(loaders.get(), "isolated", JavaType::Object, {path});
  EXPECT_TRUE(loader.ok()) << loader.error().message;
  return JavaRef(bridge_.get(), loader.ok() ? loader.value().object() : 0);
}

std::function<void(const std::string&, const std::string&)> record_into(
    std::vector<std::string>& lines) {
  // The callback keeps a reference to the caller's vector, which must outlive it. In JvmTest,
  // calls_ is destroyed before bridge_ by member order, so it matters that TearDown resets the
  // bridge first.
  return [&lines](const std::string& call, const std::string& arguments) {
    lines.push_back(call + " " + arguments);
  };
}

JvmTest::JvmTest() : jvm_(*hosts::jvm::EmbeddedJvm::running()) {
  whole_test_.emplace(jvm_);
  side_ = std::make_unique<JavaSide>(jvm_);
  // The VM outlives single tests, so lines left by an earlier one are thrown away here, and the
  // launch's own lines below.
  side_->take_record();
  side_->fail_opens(std::nullopt);
  side_->launch_activity();
  side_->take_record();
  auto made = platform::jni::JniBridge::attach(jvm_.vm());
  if (!made) {
    ADD_FAILURE() << made.error().message;
    return;
  }
  bridge_ = std::move(made.value());
  bridge_->on_call = record_into(calls_);
  // Started last, so that attaching the bridges and launching the activity fall outside this
  // check.
  strict_.emplace(jvm_);
}

void JvmTest::expect_strict(std::size_t kept_globals, const std::string& after) {
  auto verified = strict_->verify(kept_globals);
  EXPECT_TRUE(verified.ok()) << "after " << after << ": " << verified.error().message;
}

void JvmTest::TearDown() {
  bridge_.reset();
  side_.reset();
  // With both bridges gone, every reference the test made is gone with them.
  auto verified = whole_test_->verify(0);
  EXPECT_TRUE(verified.ok()) << "at the end of the test: " << verified.error().message;
}

JvmTest::~JvmTest() = default;

}  // namespace testing_support
