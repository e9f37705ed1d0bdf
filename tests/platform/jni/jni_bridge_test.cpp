// The JNI bridge's own contract against a real virtual machine: every argument and result kind,
// overloads picked as Java picks them, texts beyond ASCII, Java exceptions as failed Results,
// handle misuse refused, and the frame-thread rule. The fixture's strict check runs after each.
#include "platform/jni/jni_bridge.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/jni/jvm_fixture.hpp"

namespace {

using platform::JavaArgs;
using platform::JavaObjectArg;
using platform::JavaRef;
using platform::JavaType;
using platform::JavaValue;

// Calls Java classes through the bridge and compares the values, the exact error texts and the
// number of live handles. Handles go into JavaRef objects that release them at the end of their
// scope, so a count taken late in a test shows what a call left behind. The helpers look up a
// class, make a static call that should succeed, or take the message out of one that should fail.
// The Java side keeps its own record of calls, which take_record() returns and empties, so tests
// drain it before or after the part they compare.
class JniBridgeTest : public testing_support::JvmTest {
 protected:
  // A failed lookup is recorded and gives a reference to handle 0, so the test goes on. The fatal
  // ASSERT macros cannot be used here, as they need a function that returns void.
  JavaRef cls(const std::string& name) {
    auto found = bridge_->find_class(name);
    EXPECT_TRUE(found.ok()) << found.error().message;
    return JavaRef(bridge_.get(), found.ok() ? found.value() : 0);
  }
  // A static call expected to succeed.
  JavaValue call(const std::string& owner, const std::string& name, JavaType result,
                 const JavaArgs& args) {
    // The class handle is released on return, so the result must stand without it. Use this for
    // numbers, booleans and texts: an Object result would carry a handle that the caller has to
    // release.
    JavaRef c = cls(owner);
    auto r = bridge_->call_static_method(c.get(), name, result, args);
    EXPECT_TRUE(r.ok()) << owner << "." << name << ": " << r.error().message;
    return r.ok() ? r.value() : JavaValue{};
  }
  // Returns the error message for comparison. An unexpected success gives a text that matches no
  // expected message, so the caller's own check fails as well.
  std::string failure(engine::Result<JavaValue> r) {
    EXPECT_FALSE(r.ok());
    return r.ok() ? std::string("(it succeeded)") : r.error().message;
  }
};

TEST_F(JniBridgeTest, every_argument_and_result_kind_crosses_intact) {
  EXPECT_EQ(std::get<int>(call("java.lang.Math", "abs", JavaType::Int, {-7}).value), 7);
  // 2^40 needs more than 32 bits and its low 32 bits are all zero, so an argument cut to an int
  // would make this max(0, -3) = 0.
  EXPECT_EQ(std::get<std::int64_t>(call("java.lang.Math", "max", JavaType::Long,
                                        {std::int64_t{1} << 40, std::int64_t{-3}})
                                       .value),
            std::int64_t{1} << 40);
  // Both numbers are exact in binary, so comparing doubles for equality is sound here.
  EXPECT_EQ(std::get<double>(call("java.lang.Math", "max", JavaType::Double, {0.25, -1.5}).value),
            0.25);
  // parseBoolean ignores case, so "TRUE" must come back as true.
  EXPECT_EQ(
      std::get<bool>(
          call("java.lang.Boolean", "parseBoolean", JavaType::Bool, {std::string("TRUE")}).value),
      true);
  // valueOf has overloads for boolean and int, among others. A bool passed on as an int would give
  // "1" instead of "true".
  EXPECT_EQ(*call("java.lang.String", "valueOf", JavaType::String, {true}).string(), "true");
  EXPECT_EQ(*call("java.lang.String", "valueOf", JavaType::String, {42}).string(), "42");
  EXPECT_EQ(
      *call("java.lang.Long", "toString", JavaType::String, {std::int64_t{-9000000000}}).string(),
      "-9000000000");
}

TEST_F(JniBridgeTest,
       overloads_are_picked_for_the_arguments_run_time_classes_the_most_specific_first) {
  JavaRef intent_class = cls("android.content.Intent");
  auto made = bridge_->new_object(intent_class.get(), {});
  ASSERT_TRUE(made.ok()) << made.error().message;
  JavaRef intent(bridge_.get(), made.value());
  struct Row {
    JavaArgs args;
    std::string ran;
  };
  // (String, String) also fits putExtra(String, CharSequence) and (String, Serializable).
  const std::vector<Row> rows = {
      {{std::string("k"), std::string("v")}, "Intent.putExtra(String, String) k v"},
      {{std::string("k"), 3}, "Intent.putExtra(String, int) k 3"},
      {{std::string("k"), false}, "Intent.putExtra(String, boolean) k false"},
  };
  // Making the intent left a record of its own. Emptying it here lets the first row compare
  // against nothing but its own call.
  side_->take_record();
  for (const Row& row : rows) {
    auto r = bridge_->call_method(intent.get(), "putExtra", JavaType::Object, row.args);
    ASSERT_TRUE(r.ok()) << r.error().message;
    // putExtra returns the intent it was called on, under a new handle. Releasing that one at the
    // end of the pass leaves `intent` live for the next row.
    JavaRef same(bridge_.get(), r.value().object());
    EXPECT_EQ(side_->take_record(), std::vector<std::string>{row.ran});
  }
  // createChooser declares (Intent, CharSequence): a String title fits it.
  auto chooser = bridge_->call_static_method(intent_class.get(), "createChooser", JavaType::Object,
                                             {JavaObjectArg{intent.get()}, std::string("Share")});
  ASSERT_TRUE(chooser.ok()) << chooser.error().message;
  JavaRef chooser_ref(bridge_.get(), chooser.value().object());
  // The two are `intent` and `chooser_ref`. Had the three putExtra results not been released, the
  // count would be 5.
  EXPECT_EQ(bridge_->live_object_handles("android.content.Intent"), 2u);
  side_->take_record();
}

TEST_F(JniBridgeTest, texts_beyond_ascii_and_with_nul_cross_both_ways) {
  JavaRef string_class = cls("java.lang.String");
  // The length 3 is needed for "a\0b": without it the string would end at the NUL and hold just
  // "a". JNI's own modified UTF-8 encodes both NUL and characters beyond U+FFFF differently from
  // standard UTF-8, which is why these texts are tried.
  for (const std::string& text : {std::string("Ж é 中"), std::string("\xF0\x9D\x84\x9E clef"),
                                  std::string("a\0b", 3), std::string()}) {
    auto made = bridge_->new_object(string_class.get(), {text});
    ASSERT_TRUE(made.ok()) << made.error().message;
    JavaRef s(bridge_.get(), made.value());
    // The constructor carries the text into Java and concat carries it back. The added "!" shows
    // that Java worked on the text, and that a NUL inside did not cut off what follows it.
    auto back = bridge_->call_method(s.get(), "concat", JavaType::String, {std::string("!")});
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back.value().string(), text + "!");
  }
  // "𝄞" is one character to us and a surrogate pair, two UTF-16 units, in Java.
  auto clef = bridge_->new_object(string_class.get(), {std::string("\xF0\x9D\x84\x9E")});
  ASSERT_TRUE(clef.ok());
  JavaRef s(bridge_.get(), clef.value());
  auto length = bridge_->call_method(s.get(), "length", JavaType::Int, {});
  ASSERT_TRUE(length.ok());
  EXPECT_EQ(std::get<int>(length.value().value), 2);
  // Invalid UTF-8 is refused before anything reaches Java.
  auto bad = bridge_->new_object(string_class.get(), {std::string("ok \xC3(")});
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message,
            "java.lang.String.<init>: argument 1 is not valid UTF-8 at byte 4");
}

TEST_F(JniBridgeTest, java_exceptions_become_failed_results_naming_class_and_member) {
  JavaRef integer = cls("java.lang.Integer");
  JavaRef intent = cls("android.content.Intent");
  struct Row {
    std::string what;
    engine::Result<JavaValue> result;
    std::string message;
  };
  // Each call runs while its row is being added, so the results are all in hand before the first
  // check. An expected message is compared as a prefix of the real one.
  std::vector<Row> rows;
  rows.push_back(
      {"a static method throws",
       bridge_->call_static_method(integer.get(), "parseInt", JavaType::Int, {std::string("x")}),
       "java.lang.Integer.parseInt: java.lang.NumberFormatException: For input "
       "string: \"x\""});
  rows.push_back(
      {"a constructor throws",
       [&]() -> engine::Result<JavaValue> {
         // new_object gives a handle, not a JavaValue, so the lambda turns its error into the
         // row's type. If it should succeed, the handle is released to keep the count at the end
         // right.
         auto made = bridge_->new_object(integer.get(), {std::string("y")});
         if (made) {
           bridge_->release(made.value());
           return JavaValue{};
         }
         return made.error();
       }(),
       "java.lang.Integer.<init>: java.lang.NumberFormatException: For input string: \"y\""});
  rows.push_back({"no such field",
                  bridge_->get_static_field(intent.get(), "EXTRA_NOTHING", JavaType::String),
                  "android.content.Intent.EXTRA_NOTHING: java.lang.NoSuchFieldException: "
                  "EXTRA_NOTHING"});
  // The field exists, but its declared type has to match the one asked for: a String is refused as
  // an Int, not converted.
  rows.push_back({"a field of another type",
                  bridge_->get_static_field(intent.get(), "ACTION_SEND", JavaType::Int),
                  "java.lang.NoSuchFieldError: static field android.content.Intent.ACTION_SEND "
                  "is java.lang.String, not Int"});
  rows.push_back({"no method of that name",
                  bridge_->call_static_method(intent.get(), "createChoser", JavaType::Object, {}),
                  "java.lang.NoSuchMethodError: no static method "
                  "android.content.Intent.createChoser() returning Object"});
  // parseInt(String) exists and returns an int, so asking for a String finds no match: the result
  // type is part of choosing a method.
  rows.push_back(
      {"a method giving another result",
       bridge_->call_static_method(integer.get(), "parseInt", JavaType::String, {std::string("1")}),
       "java.lang.NoSuchMethodError: no static method java.lang.Integer.parseInt(String) "
       "returning String (known: parseInt("});
  // An empty intent is not a share chooser, so the activity throws. The references to the class,
  // the activity and the intent are all released when the lambda returns, leaving only the error.
  rows.push_back({"the activity refuses an intent it cannot start",
                  [&]() -> engine::Result<JavaValue> {
                    JavaRef activity_class = cls(platform::kEngineActivityClass);
                    auto activity = bridge_->get_static_field(activity_class.get(),
                                                              "currentActivity", JavaType::Object);
                    JavaRef a(bridge_.get(), activity.value().object());
                    auto made = bridge_->new_object(intent.get(), {});
                    JavaRef i(bridge_.get(), made.value());
                    return bridge_->call_method(a.get(), "startActivity", JavaType::Void,
                                                {JavaObjectArg{i.get()}});
                  }(),
                  "org.addoncraft.engine.EngineActivity.startActivity: "
                  "android.content.ActivityNotFoundException: No Activity found to handle "
                  "Intent { }: only the share chooser (Intent.createChooser) can be started here"});
  rows.push_back({"a class that is not there",
                  [&]() -> engine::Result<JavaValue> {
                    auto found = bridge_->find_class("org.example.Missing");
                    if (found) {
                      bridge_->release(found.value());
                      return JavaValue{};
                    }
                    return found.error();
                  }(),
                  "java.lang.ClassNotFoundException: org.example.Missing"});
  // Slashes are the form JNI itself uses. The bridge takes dotted names and answers this with its
  // own message, not with a ClassNotFoundException.
  rows.push_back({"a name that is no class name",
                  [&]() -> engine::Result<JavaValue> {
                    auto found = bridge_->find_class("java/lang/String");
                    if (found) {
                      bridge_->release(found.value());
                      return JavaValue{};
                    }
                    return found.error();
                  }(),
                  "not a class name: \"java/lang/String\" (dot-separated, as "
                  "android.content.Intent)"});
  for (auto& row : rows) {
    ASSERT_FALSE(row.result.ok()) << row.what;
    // The known overloads of a name come in the order the class lists them; the rest is fixed.
    EXPECT_EQ(row.result.error().message.substr(0, row.message.size()), row.message) << row.what;
  }
  // A row that left a handle behind, whether from a failed call or from its lambda, would raise
  // this count.
  EXPECT_EQ(bridge_->live_handles(), 2u);  // the two classes above
  side_->take_record();
}

TEST_F(JniBridgeTest, handle_misuse_is_refused_and_never_reaches_the_virtual_machine) {
  JavaRef intent_class = cls("android.content.Intent");
  auto made = bridge_->new_object(intent_class.get(), {});
  ASSERT_TRUE(made.ok());
  // Kept as a bare number, since the test releases it by hand and uses it afterwards. A JavaRef
  // would release it once more at the end of its scope.
  const platform::JavaHandle intent = made.value();
  bridge_->release(intent);
  bridge_->release(intent);
  bridge_->release(0);
  // The first release is a proper one. The second release of the same handle and the release of 0
  // are counted, which makes 2.
  EXPECT_EQ(bridge_->stray_releases(), 2u);
  EXPECT_EQ(failure(bridge_->call_method(intent, "setType", JavaType::Object,
                                         {std::string("text/plain")})),
            "object handle #" + std::to_string(intent) +
                " is not a live handle (never made, or already released)");
  // This handle is live but of the wrong kind: a class cannot stand in for an object, and the
  // message says which class it is.
  EXPECT_EQ(failure(bridge_->call_method(intent_class.get(), "setType", JavaType::Object,
                                         {std::string("text/plain")})),
            "handle #" + std::to_string(intent_class.get()) +
                " is the class android.content.Intent, not an object");
  // Handles among the arguments are checked like the one the call is made on, and the message adds
  // the member and the argument's position.
  EXPECT_EQ(
      failure(bridge_->call_static_method(intent_class.get(), "createChooser", JavaType::Object,
                                          {JavaObjectArg{intent}, std::string("Share")})),
      "android.content.Intent.createChooser: argument 1: object handle #" + std::to_string(intent) +
          " is not a live handle (never made, or already released)");
  // A null object is an argument like any other: Java's own check answers it.
  EXPECT_EQ(
      failure(bridge_->call_static_method(intent_class.get(), "createChooser", JavaType::Object,
                                          {JavaObjectArg{0}, std::string("Share")})),
      "android.content.Intent.createChooser: java.lang.NullPointerException: the target "
      "intent is null");
  // A String result that is null is a failure, not an empty text.
  JavaRef system = cls("java.lang.System");
  // System.getProperty returns null for a property that is not set.
  EXPECT_EQ(failure(bridge_->call_static_method(system.get(), "getProperty", JavaType::String,
                                                {std::string("addon.no.such.property")})),
            "java.lang.System.getProperty is null where a String was expected");
  side_->take_record();
}

TEST_F(JniBridgeTest, calls_from_another_thread_are_refused_and_a_bridge_attaches_its_thread_once) {
  JavaRef intent_class = cls("android.content.Intent");
  std::string refused;
  // The lambda writes to `refused` by reference, so the text may be read only after join().
  std::thread other([&] {
    auto r = bridge_->find_class("android.content.Intent");
    refused = r.ok() ? "it ran" : r.error().message;
    bridge_->release(intent_class.get());  // refused too: the handle stays live
  });
  other.join();
  EXPECT_EQ(refused,
            "JNI call from a thread other than the frame thread the bridge is bound to; the call "
            "was not made");
  // The one live handle is `intent_class`: the refused lookup made none and the refused release
  // took none away. That release is counted as a stray one.
  EXPECT_EQ(bridge_->live_handles(), 1u);
  EXPECT_EQ(bridge_->stray_releases(), 1u);

  // A bridge made on a thread the VM does not know attaches it, and detaches it when it goes.
  jint before = 0, during = 0, after = 0;
  std::string found;
  std::thread frame([&] {
    JNIEnv* env = nullptr;
    // GetEnv only asks and does not attach, so on this new thread it reports JNI_EDETACHED.
    before = jvm_.vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    {
      // The inner block ends the bridge's life before the last GetEnv. Without it the bridge would
      // still hold the thread attached when `after` is read.
      auto bridge = platform::jni::JniBridge::attach(jvm_.vm());
      // A failure here leaves only the lambda, with `after` still 0. That is JNI_OK, so the check
      // for JNI_EDETACHED below fails too.
      ASSERT_TRUE(bridge.ok()) << bridge.error().message;
      during = jvm_.vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
      auto cls = bridge.value()->find_class(platform::kEngineActivityClass);
      found = cls.ok() ? "found" : cls.error().message;
      // Left for the bridge to delete when it goes.
    }
    after = jvm_.vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  });
  frame.join();
  EXPECT_EQ(before, JNI_EDETACHED);
  EXPECT_EQ(during, JNI_OK);
  EXPECT_EQ(after, JNI_EDETACHED);
  EXPECT_EQ(found, "found");
}

}  // namespace
