// The host-provided Java classes: the content opener's argument checks and hand-off, and the
// engine activity's currentActivity.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "build_settings.hpp"
#include "sdk/java/content_opener.hpp"
#include "sdk/java/engine_activity.hpp"
#include "sdk/java/recording_file_opener.hpp"

namespace {

namespace fs = std::filesystem;
using platform::JavaObjectArg;
using platform::JavaRef;
using platform::JavaType;
using sdk::java::JavaHost;
using sdk::java::ObjectPtr;

// Sets up a Java host with the two host-provided classes. The content opener hands its paths to
// the recorder, so no real application is started, and the activity class asks the fixture for the
// current activity, so a test can change it between calls.
class HostClassesTest : public ::testing::Test {
 protected:
  HostClassesTest() {
    // The lambda reads the member at the time of the call. Setting activity to null later takes
    // effect without defining the class again.
    host.define(sdk::java::engine_activity_class([this] { return activity; }));
    host.define(sdk::java::content_opener_class(
        [this](const std::string& path) { return recorder.open(path); }));
  }

  // Opens through the bridge as the app would, releasing every handle it made.
  engine::Result<platform::JavaValue> open_content(const std::string& path) {
    auto activity_class = host.find_class(platform::kEngineActivityClass);
    EXPECT_TRUE(activity_class.ok());
    // The references release their handles when the function returns, on success and on failure
    // alike, which is why the tests can expect zero live handles afterwards.
    JavaRef activity_class_ref(&host, activity_class.value());
    auto current =
        host.get_static_field(activity_class.value(), "currentActivity", JavaType::Object);
    // Reading the field succeeds even when no activity is running; the value is then null, and the
    // refusal comes from OpenContent itself.
    EXPECT_TRUE(current.ok());
    JavaRef current_ref(&host, current.value().object());
    auto opener = host.find_class(build_settings::kContentOpenerClass);
    EXPECT_TRUE(opener.ok());
    JavaRef opener_ref(&host, opener.value());
    return host.call_static_method(opener.value(), "OpenContent", JavaType::Void,
                                   {JavaObjectArg{current.value().object()}, path});
  }

  JavaHost host;
  ObjectPtr activity = std::make_shared<sdk::java::EngineActivity>();
  sdk::java::RecordingFileOpener recorder;
};

TEST_F(HostClassesTest, open_content_hands_an_absolute_path_to_the_hosts_handler) {
  auto r = open_content("/data/dragon.mcaddon");
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(recorder.opened(), std::vector<std::string>{"/data/dragon.mcaddon"});
  // Three handles were made on the way: the activity class, the activity and the opener class.
  EXPECT_EQ(host.live_handles(), 0u);
}

TEST_F(HostClassesTest, open_content_refuses_what_the_plugin_would_refuse) {
  struct Row {
    const char* what;
    bool activity;
    std::string path;
    std::optional<std::string> handler_failure;
    std::string expected;
  };
  // The first row has a good path and the next two a running activity, so one argument is at fault
  // in each. In the last row both are good and the refusal comes from the handler.
  const std::vector<Row> rows = {
      {"no running activity", false, "/data/x.mcpack", std::nullopt,
       "org.addoncraft.contentopener.ContentOpener.OpenContent: "
       "java.lang.NullPointerException: the activity is null"},
      {"a relative path", true, "x.mcpack", std::nullopt,
       "java.lang.IllegalArgumentException: not an absolute path: x.mcpack"},
      {"a path that reads as an option", true, "--help", std::nullopt,
       "not an absolute path: --help"},
      {"no app for the type", true, "/data/x.mcpack", "no app handles .mcpack",
       "OpenContent: no app handles .mcpack"},
  };
  for (const Row& row : rows) {
    // The class defined in the fixture picks this up at the next read of currentActivity.
    activity = row.activity ? std::make_shared<sdk::java::EngineActivity>() : nullptr;
    recorder.fail_with(row.handler_failure);
    auto r = open_content(row.path);
    ASSERT_FALSE(r.ok()) << row.what;
    EXPECT_NE(r.error().message.find(row.expected), std::string::npos)
        << row.what << ": " << r.error().message;
  }
  // Holds for the last row too: a path whose opening failed is not listed as opened.
  EXPECT_TRUE(recorder.opened().empty());
  EXPECT_EQ(host.live_handles(), 0u);
}

TEST_F(HostClassesTest, every_read_of_current_activity_is_a_new_handle_to_the_same_activity) {
  auto cls = host.find_class(platform::kEngineActivityClass);
  ASSERT_TRUE(cls.ok());
  auto a = host.get_static_field(cls.value(), "currentActivity", JavaType::Object);
  auto b = host.get_static_field(cls.value(), "currentActivity", JavaType::Object);
  ASSERT_TRUE(a.ok() && b.ok());
  // The handles differ, yet both resolve to the fixture's own object below, so comparing handles
  // says nothing about whether two objects are the same.
  EXPECT_NE(a.value().object(), b.value().object());
  EXPECT_EQ(host.object(a.value().object()), activity);
  EXPECT_EQ(host.object(b.value().object()), activity);
  // Neither handle has been released, so both count. The class handle is not an object handle and
  // is left out.
  EXPECT_EQ(host.live_object_handles(platform::kEngineActivityClass), 2u);
}

}  // namespace
