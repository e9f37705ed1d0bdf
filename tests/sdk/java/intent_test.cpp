// The Intent class and the activity's startActivity: the real Share handler against the real
// Java host (what reaches the share sheet, every handle released), the builder methods' handles,
// and the intents that no activity handles.
#include "sdk/java/intent.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/engagement/share.hpp"
#include "engine/core/log.hpp"
#include "platform/services.hpp"
#include "sdk/java/engine_activity.hpp"
#include "sdk/java/java_host.hpp"
#include "tests/support/fake_device.hpp"

namespace {

using platform::JavaObjectArg;
using platform::JavaRef;
using platform::JavaType;
using sdk::java::Intent;
using sdk::java::JavaHost;
using sdk::java::ObjectPtr;

// One delivery to the share sheet. The defaulted comparison covers both fields, so a list of
// deliveries can be compared in one step.
struct Shared {
  std::string text;
  std::string title;
  friend bool operator==(const Shared&, const Shared&) = default;
};

// Runs the app's Share against a Java host and a fake device installed as the platform services.
// What reaches the share sheet is collected in shared, and log captures what is logged. Two class
// handles are held from the start, so "nothing leaked" means that the live count equals
// cached.size(), not zero.
class IntentTest : public ::testing::Test {
 protected:
  IntentTest() {
    host.define(sdk::java::intent_class());
    define_activity(
        sdk::java::share_chooser([this](const std::string& text, const std::string& title) {
          shared.push_back({text, title});
        }));
    device.package = "org.example.shared";
    services.device = &device;
    services.java = &host;
    // The optional delays the installation until the body has filled in the device and Java
    // pointers.
    installed.emplace(services);
    // Handles cached for the life of the process, as the content opener's wrapper keeps two.
    cached.push_back(host.find_class(sdk::java::kIntentClass).value());
    // These are raw handles with no JavaRef around them, so they stay live for the whole test and
    // form the baseline of two.
    cached.push_back(host.find_class(platform::kEngineActivityClass).value());
  }

  void define_activity(sdk::java::ActivityStarter start) {
    // Defining the class again replaces its starter, which lets a test change who handles an
    // intent after the constructor has run. An empty starter stands for a device where no activity
    // does.
    host.define(sdk::java::engine_activity_class([this] { return activity; }, std::move(start)));
  }

  JavaRef find(const char* cls) { return {&host, host.find_class(cls).value()}; }
  JavaRef make_intent() {
    // The class handle is released on return. The new object has a handle of its own and does not
    // need it.
    auto cls = find(sdk::java::kIntentClass);
    return {&host, host.new_object(cls.get(), {}).value()};
  }
  // Calls a builder method and releases the intent handle it returns.
  void build(const JavaRef& intent, const char* method, platform::JavaArgs args) {
    auto r = host.call_method(intent.get(), method, JavaType::Object, args);
    ASSERT_TRUE(r.ok()) << method << ": " << r.error().message;
    // The unnamed reference is destroyed at the end of this statement and takes the returned
    // handle with it. The caller's own handle to the same intent stays valid.
    JavaRef(&host, r.value().object());
  }
  JavaRef chooser_of(const JavaRef& target, const std::string& title) {
    auto cls = find(sdk::java::kIntentClass);
    auto r = host.call_static_method(cls.get(), "createChooser", JavaType::Object,
                                     {JavaObjectArg{target.get()}, title});
    EXPECT_TRUE(r.ok()) << r.error().message;
    // A failed call has no object to hand back, so the reference gets handle 0, which stands for
    // null.
    return {&host, r.ok() ? r.value().object() : 0};
  }
  // Takes a plain handle and leaves its ownership with the caller, so a test can pass 0 for null
  // or the handle of an object that is not an intent.
  engine::Result<platform::JavaValue> start_activity(platform::JavaHandle intent) {
    auto cls = find(platform::kEngineActivityClass);
    JavaRef current(
        &host,
        host.get_static_field(cls.get(), "currentActivity", JavaType::Object).value().object());
    return host.call_method(current.get(), "startActivity", JavaType::Void,
                            {JavaObjectArg{intent}});
  }

  JavaHost host;
  ObjectPtr activity = std::make_shared<sdk::java::EngineActivity>();
  std::vector<Shared> shared;
  testing_support::FakeDevice device;
  platform::Services services;
  // Declared after the host, the device and the services, so it is destroyed before them and the
  // installed pointers do not outlive what they point to.
  std::optional<platform::ScopedServices> installed;
  std::vector<platform::JavaHandle> cached;
  engine::log::Capture log;
  app::Share share;
};

TEST_F(IntentTest, share_hands_exactly_the_store_link_and_the_title_share_to_the_share_sheet) {
  share.OnShareClicked();
  EXPECT_EQ(shared, (std::vector<Shared>{{"market://details?id=org.example.shared", "Share"}}));
  EXPECT_EQ(host.live_handles(), cached.size())
      << testing::PrintToString(host.describe_live_handles());
  EXPECT_EQ(host.stray_releases(), 0u);
  EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.texts());
}

TEST_F(IntentTest, each_press_shares_again_with_a_new_intent_and_the_title_stays_share_in_russian) {
  device.language = "ru";
  share.OnShareClicked();
  // The counter includes the two cached handles made by the constructor. If one press makes n
  // handles, it reads n + 2 here and 2n + 2 after the second press, so the check below compares n
  // with n.
  const auto made_by_first = host.handles_made();
  share.OnShareClicked();
  const Shared expected{"market://details?id=org.example.shared", "Share"};
  EXPECT_EQ(shared, (std::vector<Shared>{expected, expected}));
  // The second press makes as many handles as the first: nothing of it is reused.
  EXPECT_EQ(host.handles_made() - made_by_first, made_by_first - cached.size());
  EXPECT_EQ(host.live_handles(), cached.size());
  // The live handles that remain are class handles, so no Intent object is still held after the
  // second press.
  EXPECT_EQ(host.live_object_handles(sdk::java::kIntentClass), 0u);
}

TEST_F(IntentTest, a_share_that_no_activity_handles_is_logged_and_still_releases_every_handle) {
  // The cached handles were taken before this redefinition, and the share below still has to
  // release what it makes itself.
  define_activity({});
  share.OnShareClicked();
  EXPECT_TRUE(shared.empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::log::Level::Error);
  // The intent named in the message is the chooser, not the send inside it, because the chooser is
  // what startActivity was given.
  EXPECT_EQ(log.lines()[0].text,
            std::string("Share failed: ") + platform::kEngineActivityClass +
                ".startActivity: android.content.ActivityNotFoundException: No Activity found to "
                "handle Intent { act=android.intent.action.CHOOSER (has extras) }");
  EXPECT_EQ(host.live_handles(), cached.size());
  EXPECT_EQ(host.stray_releases(), 0u);
}

TEST_F(IntentTest, builder_methods_return_the_same_intent_as_a_new_handle) {
  auto intent = make_intent();
  // Both methods get the same value, so after the loop action and type must each be "x".
  for (const char* method : {"setAction", "setType"}) {
    auto r = host.call_method(intent.get(), method, JavaType::Object, {std::string("x")});
    ASSERT_TRUE(r.ok()) << r.error().message;
    JavaRef returned(&host, r.value().object());
    // The Java methods return the intent itself. Across the bridge that becomes a second handle to
    // one object: the handles differ and the objects are equal.
    EXPECT_NE(returned.get(), intent.get()) << method;
    EXPECT_EQ(host.object(returned.get()), host.object(intent.get())) << method;
  }
  build(intent, "putExtra", {std::string("k"), std::string("v")});
  // Releasing what the builders returned leaves the intent itself alive.
  EXPECT_EQ(host.live_object_handles(sdk::java::kIntentClass), 1u);
  // The cast to a reference throws if the object is not an Intent, so a wrong type fails the test
  // here.
  const auto& built = dynamic_cast<const Intent&>(*host.object(intent.get()));
  EXPECT_EQ(built.action, "x");
  EXPECT_EQ(built.type, "x");
  EXPECT_EQ(built.extras.at("k"), "v");
}

TEST_F(IntentTest, start_activity_refuses_every_intent_but_the_chooser_of_a_plain_text_send) {
  struct Row {
    const char* what;
    std::string action;
    std::string type;
    bool with_text;
    bool through_chooser;
    std::string expected;
  };
  const std::string not_found =
      "android.content.ActivityNotFoundException: No Activity found to handle ";
  // A plain text send with a text, started through a chooser, is accepted. Each row changes one
  // part of that: the chooser, the action, the type or the text. The expected strings are
  // fragments, since the full message also names the class and method.
  const std::vector<Row> rows = {
      {"a send without the chooser", sdk::java::kActionSend, "text/plain", true, false,
       not_found + "Intent { act=android.intent.action.SEND typ=text/plain (has extras) }"},
      {"a chooser of a view", "android.intent.action.VIEW", "text/plain", true, true,
       "is not an android.intent.action.SEND of text/plain"},
      {"a chooser of an html send", sdk::java::kActionSend, "text/html", true, true,
       "Intent { act=android.intent.action.SEND typ=text/html (has extras) } is not an"},
      {"a chooser of a send with no text", sdk::java::kActionSend, "text/plain", false, true,
       "has no android.intent.extra.TEXT"},
  };
  for (const Row& row : rows) {
    auto intent = make_intent();
    build(intent, "setAction", {row.action});
    build(intent, "setType", {row.type});
    if (row.with_text) {
      build(intent, "putExtra", {std::string(sdk::java::kExtraText), std::string("hello")});
    }
    // The default JavaRef holds no handle, so the row without a chooser has nothing extra to
    // release.
    JavaRef chooser = row.through_chooser ? chooser_of(intent, "Share") : JavaRef();
    auto r = start_activity(row.through_chooser ? chooser.get() : intent.get());
    ASSERT_FALSE(r.ok()) << row.what;
    EXPECT_NE(r.error().message.find(row.expected), std::string::npos)
        << row.what << ": " << r.error().message;
    // Whatever the detail, the refusal has to read as ActivityNotFoundException, the failure an
    // app would see on Android.
    EXPECT_NE(r.error().message.find(not_found), std::string::npos) << row.what;
  }
  auto null_intent = start_activity(0);
  ASSERT_FALSE(null_intent.ok());
  EXPECT_NE(null_intent.error().message.find("java.lang.NullPointerException"), std::string::npos);
  auto activity_class = find(platform::kEngineActivityClass);
  JavaRef current(&host,
                  host.get_static_field(activity_class.get(), "currentActivity", JavaType::Object)
                      .value()
                      .object());
  // The activity is a live object of the wrong class. It must be refused as a bad cast, unlike the
  // null above.
  auto not_an_intent = start_activity(current.get());
  ASSERT_FALSE(not_an_intent.ok());
  EXPECT_NE(not_an_intent.error().message.find("java.lang.ClassCastException"), std::string::npos);
  // These two references live until the end of the test, so they are released by hand before the
  // count is compared with the baseline. Those made in the loop are already gone.
  current.reset();
  activity_class.reset();
  EXPECT_TRUE(shared.empty());
  EXPECT_EQ(host.live_handles(), cached.size());
}

TEST_F(IntentTest, the_chooser_shares_the_target_as_it_stands_when_it_starts) {
  auto intent = make_intent();
  build(intent, "setAction", {std::string(sdk::java::kActionSend)});
  build(intent, "setType", {std::string("text/plain")});
  build(intent, "putExtra", {std::string(sdk::java::kExtraText), std::string("first")});
  auto chooser = chooser_of(intent, "Pick one");
  // The same key is set a second time after the chooser was made. The delivery below carries
  // "second", so the chooser refers to the target and does not hold a copy of it.
  build(intent, "putExtra", {std::string(sdk::java::kExtraText), std::string("second")});
  // The target's handle goes before the start: the chooser keeps the intent itself alive.
  intent.reset();
  ASSERT_TRUE(start_activity(chooser.get()).ok());
  EXPECT_EQ(shared, (std::vector<Shared>{{"second", "Pick one"}}));
}

TEST_F(IntentTest, create_chooser_needs_a_target_intent) {
  auto cls = find(sdk::java::kIntentClass);
  auto null_target = host.call_static_method(cls.get(), "createChooser", JavaType::Object,
                                             {JavaObjectArg{0}, std::string("Share")});
  ASSERT_FALSE(null_target.ok());
  // The whole message is compared here, which also fixes the prefix of class and method in front
  // of the Java exception.
  EXPECT_EQ(null_target.error().message,
            "android.content.Intent.createChooser: java.lang.NullPointerException: the target "
            "intent is null");

  auto activity_class = find(platform::kEngineActivityClass);
  JavaRef current(&host,
                  host.get_static_field(activity_class.get(), "currentActivity", JavaType::Object)
                      .value()
                      .object());
  auto not_an_intent = host.call_static_method(cls.get(), "createChooser", JavaType::Object,
                                               {JavaObjectArg{current.get()}, std::string("x")});
  ASSERT_FALSE(not_an_intent.ok());
  EXPECT_NE(not_an_intent.error().message.find("java.lang.ClassCastException"), std::string::npos);
  // The three extra handles are cls, activity_class and current, still in scope. The two refused
  // calls have added none.
  EXPECT_EQ(host.live_handles(), cached.size() + 3);
}

}  // namespace
