// The strict check itself: a reference leak or an unchecked exception made on purpose in a test
// double is caught, even where the bridge's own handle accounting sees nothing wrong.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/jni/jvm_fixture.hpp"

namespace {

using platform::JavaRef;
using platform::JavaType;

// The shapes of JNI mistakes an adapter makes, each done once by a double beside the bridge.
class LeakyJni {
 public:
  explicit LeakyJni(JNIEnv* env) : env_(env) {}
  // Keeps a global reference to an object "for later" and forgets it.
  jobject leak_global(jobject object) { return env_->NewGlobalRef(object); }
  // Makes local references and never deletes them (a loop over a Java array, say). Returns
  // them, so the test can clean up after the check.
  std::vector<jobject> leak_locals(int count) {
    std::vector<jobject> leaked;
    for (int i = 0; i < count; ++i) {
      leaked.push_back(env_->NewStringUTF("kept across frames"));
    }
    return leaked;
  }
  // Calls a method that throws, then goes on without checking.
  void skip_exception_check() {
    jclass integer = env_->FindClass("java/lang/Integer");
    jmethodID parse = env_->GetStaticMethodID(integer, "parseInt", "(Ljava/lang/String;)I");
    jstring text = env_->NewStringUTF("not a number");
    env_->CallStaticIntMethod(integer, parse, text);
    env_->DeleteLocalRef(text);
    jclass again = env_->FindClass("java/lang/Integer");  // with the exception pending
    env_->ExceptionClear();
    env_->DeleteLocalRef(again);
    env_->DeleteLocalRef(integer);
  }

 private:
  JNIEnv* env_;
};

class StrictCheckTest : public testing_support::JvmTest {
 protected:
  std::string findings() {
    auto verified = strict_->verify();
    return verified.ok() ? std::string() : verified.error().message;
  }
};

TEST_F(StrictCheckTest, a_global_reference_the_bridge_never_saw_is_counted) {
  auto intent_class = bridge_->find_class("android.content.Intent");
  ASSERT_TRUE(intent_class.ok());
  JavaRef cls(bridge_.get(), intent_class.value());
  LeakyJni leaky(bridge_->env());
  jobject leaked = leaky.leak_global(bridge_->reference(cls.get()));
  cls.reset();
  EXPECT_EQ(bridge_->live_handles(), 0u) << "the bridge's own accounting sees nothing";
  EXPECT_NE(findings().find("JNI global references: "), std::string::npos);
  bridge_->env()->DeleteGlobalRef(leaked);
  EXPECT_EQ(findings(), "");
}

TEST_F(StrictCheckTest, a_leaked_local_reference_is_counted_and_many_are_printed_by_check_jni) {
  LeakyJni leaky(bridge_->env());
  auto forget = [&](const std::vector<jobject>& refs) {
    for (jobject ref : refs) {
      bridge_->env()->DeleteLocalRef(ref);
    }
  };
  // One is below what -Xcheck:jni notices; the count sees it.
  auto one = leaky.leak_locals(1);
  const std::string found_one = findings();
  forget(one);
  EXPECT_NE(found_one.find("JNI local references of the frame thread: "), std::string::npos)
      << found_one;

  auto many = leaky.leak_locals(40);
  const std::string found_many = findings();
  forget(many);
  EXPECT_NE(found_many.find("WARNING: JNI local refs: "), std::string::npos) << found_many;
  EXPECT_EQ(findings(), "");
}

TEST_F(StrictCheckTest, a_missing_exception_check_is_printed_by_check_jni) {
  LeakyJni(bridge_->env()).skip_exception_check();
  const std::string found = findings();
  EXPECT_NE(found.find("WARNING in native method: JNI call made with exception pending"),
            std::string::npos)
      << found;
  EXPECT_EQ(findings(), "");
}

}  // namespace
