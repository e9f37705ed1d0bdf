// The app's share and install over the JNI bridge in a real virtual machine: what the Java side
// received, in order; the bridge's call record equal to the in-process host's for the same
// press; every reference deleted again (the content opener's cached class and activity aside);
// and every failure of the content opener's table through the real virtual machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/engagement/share.hpp"
#include "app/install/android_content_opener_wrapper.hpp"
#include "build_settings.hpp"
#include "engine/core/process_state.hpp"
#include "platform/services.hpp"
#include "sdk/java/content_opener.hpp"
#include "sdk/java/engine_activity.hpp"
#include "sdk/java/intent.hpp"
#include "sdk/java/java_host.hpp"
#include "sdk/java/recording_file_opener.hpp"
#include "tests/platform/jni/jvm_fixture.hpp"
#include "tests/support/fake_device.hpp"

namespace {

namespace fs = std::filesystem;
using app::AndroidContentOpenerWrapper;
using app::JavaCallFailed;
using testing_support::JavaSide;
using testing_support::record_into;

const std::string kOpener = build_settings::kContentOpenerClass;
const std::string kActivity = platform::kEngineActivityClass;
// The opener's cached class and the cached activity stay for the life of the process.
constexpr std::size_t kCachedByTheOpener = 2;

// The in-process host with the classes the headless host gives it, for comparing records.
struct InProcessJava {
  InProcessJava() {
    host.define(sdk::java::engine_activity_class(
        [this] { return activity; },
        sdk::java::share_chooser([](const std::string&, const std::string&) {})));
    host.define(sdk::java::intent_class());
    host.define(sdk::java::content_opener_class(
        [this](const std::string& path) { return opener.open(path); }));
    host.on_call = record_into(calls);
  }
  sdk::java::ObjectPtr activity = std::make_shared<sdk::java::EngineActivity>();
  sdk::java::RecordingFileOpener opener;
  sdk::java::JavaHost host;
  std::vector<std::string> calls;
};

class AppOverJniTest : public testing_support::JvmTest {
 protected:
  AppOverJniTest() {
    device_.package = "org.example.shared";
    file_ = fs::temp_directory_path() / ("jni-install-" + std::to_string(::getpid()) + ".mcaddon");
    std::ofstream(file_, std::ios::binary) << "PK add-on";
  }
  ~AppOverJniTest() override {
    std::error_code ec;
    fs::remove(file_, ec);
  }

  // Runs `fn` with `java` as the platform's Java bridge.
  template <typename Fn>
  void with_bridge(platform::JavaBridge& java, Fn fn) {
    platform::Services services;
    services.device = &device_;
    services.java = &java;
    platform::ScopedServices installed(services);
    fn();
  }

  testing_support::FakeDevice device_;
  fs::path file_;
};

TEST_F(AppOverJniTest,
       share_reaches_the_share_sheet_and_agrees_with_the_in_process_host_call_for_call) {
  const std::string link = "market://details?id=org.example.shared";
  const std::vector<std::string> java_side = {
      "Intent.<init>",
      "Intent.setAction android.intent.action.SEND",
      "Intent.putExtra(String, String) android.intent.extra.TEXT " + link,
      "Intent.setType text/plain",
      "Intent.createChooser Intent { act=android.intent.action.SEND typ=text/plain (has extras) } "
      "Share",
      "EngineActivity.startActivity Intent { act=android.intent.action.CHOOSER (has extras) }",
      "Host.share Share " + link,
  };
  InProcessJava in_process;
  app::Share share;
  for (int press = 1; press <= 2; ++press) {
    calls_.clear();
    in_process.calls.clear();
    with_bridge(*bridge_, [&] { share.OnShareClicked(); });
    EXPECT_EQ(side_->take_record(), java_side) << "press " << press;
    with_bridge(in_process.host, [&] { share.OnShareClicked(); });
    // Handles are numbered per bridge; both started from #1 on the first press.
    EXPECT_EQ(calls_, in_process.calls) << "press " << press;
    EXPECT_EQ(bridge_->live_handles(), 0u);
    EXPECT_EQ(bridge_->stray_releases(), 0u);
    expect_strict(0, "share " + std::to_string(press));
  }
  EXPECT_EQ(calls_.front(), "find_class android.content.Intent");
}

TEST_F(AppOverJniTest,
       install_hands_the_path_to_the_opener_and_caches_only_its_class_and_the_activity) {
  InProcessJava in_process;
  for (int install = 1; install <= 2; ++install) {
    calls_.clear();
    with_bridge(*bridge_, [&] { AndroidContentOpenerWrapper::OpenContent(file_.string()); });
    EXPECT_EQ(
        side_->take_record(),
        (std::vector<std::string>{
            "ContentOpener.OpenContent org.addoncraft.engine.EngineActivity " + file_.string(),
            "Host.open " + file_.string()}))
        << "install " << install;
    expect_strict(kCachedByTheOpener, "install " + std::to_string(install));
    EXPECT_EQ(bridge_->describe_live_handles(),
              (std::vector<std::string>{"#1 class " + kOpener, "#3 object " + kActivity}));
  }
  // The second install reuses both cached handles: nothing but the call itself.
  EXPECT_EQ(calls_, (std::vector<std::string>{"call_static_method " + kOpener + " OpenContent #3 " +
                                              file_.string()}));

  // The same two installs from a fresh process against the in-process host: the same calls.
  std::vector<std::string> jni_calls;
  engine::ProcessState::instance().reset_all();
  auto fresh = platform::jni::JniBridge::attach(jvm_.vm());
  ASSERT_TRUE(fresh.ok());
  fresh.value()->on_call = record_into(jni_calls);
  for (int install = 1; install <= 2; ++install) {
    with_bridge(*fresh.value(), [&] { AndroidContentOpenerWrapper::OpenContent(file_.string()); });
  }
  engine::ProcessState::instance().reset_all();
  for (int install = 1; install <= 2; ++install) {
    with_bridge(in_process.host, [&] { AndroidContentOpenerWrapper::OpenContent(file_.string()); });
  }
  EXPECT_EQ(jni_calls, in_process.calls);
  EXPECT_EQ(in_process.opener.opened(), (std::vector<std::string>{file_.string(), file_.string()}));
  side_->take_record();
}

// Each row of the content opener's failure table, through the virtual machine: what passes out
// of OpenContent, what stays cached, and that nothing else is left behind.
TEST_F(AppOverJniTest, every_failure_of_the_content_opener_comes_through_the_real_virtual_machine) {
  struct Row {
    const char* what;
    std::vector<std::string> class_path;  // empty: the full one
    bool activity_running;
    std::optional<std::string> opener_fails;
    std::string message;  // what passes out of OpenContent
    std::size_t kept;     // references the failure leaves cached
  };
  const std::vector<Row> rows = {
      {"the opener's class is not there",
       {ADDON_STAND_INS_JAR},
       true,
       std::nullopt,
       "java.lang.ClassNotFoundException: " + kOpener,
       0},
      {"the opener has no OpenContent the app can call",
       {ADDON_STAND_INS_JAR, ADDON_OPENER_WITHOUT_METHOD_JAR},
       true,
       std::nullopt,
       "java.lang.NoSuchMethodError: no static method " + kOpener +
           ".OpenContent(Object, String) returning Void (known: OpenContent(java.lang.String) "
           "void)",
       kCachedByTheOpener},
      {"the opener's method throws",
       {},
       true,
       "no app handles .mcaddon",
       kOpener + ".OpenContent: no app handles .mcaddon",
       kCachedByTheOpener},
      {"no activity runs",
       {},
       false,
       std::nullopt,
       kActivity + ".currentActivity is null: no activity is running",
       1},
  };
  for (const Row& row : rows) {
    engine::ProcessState::instance().reset_all();
    std::unique_ptr<JavaSide> isolated;
    std::unique_ptr<platform::jni::JniBridge> bridge;
    platform::JavaRef loader;
    if (!row.class_path.empty()) {
      loader = side_->isolated_loader(row.class_path);
      isolated = std::make_unique<JavaSide>(jvm_, side_->bridge().reference(loader.get()));
      isolated->launch_activity();
    }
    JavaSide& side = isolated ? *isolated : *side_;
    if (!row.activity_running) {
      side.finish_activity();
    }
    side.fail_opens(row.opener_fails);
    auto made = platform::jni::JniBridge::attach(
        jvm_.vm(), loader ? side_->bridge().reference(loader.get()) : nullptr);
    ASSERT_TRUE(made.ok()) << made.error().message;
    bridge = std::move(made.value());
    strict_->rebase();

    std::string failure;
    with_bridge(*bridge, [&] {
      try {
        AndroidContentOpenerWrapper::OpenContent(file_.string());
      } catch (const JavaCallFailed& failed) {
        failure = failed.what();
      }
    });
    EXPECT_EQ(failure, row.message) << row.what;
    expect_strict(row.kept, row.what);
    EXPECT_EQ(bridge->live_handles(), row.kept) << row.what;
    EXPECT_EQ(AndroidContentOpenerWrapper::m_ajc != 0, row.kept >= 1) << row.what;
    EXPECT_EQ(AndroidContentOpenerWrapper::m_context != 0, row.kept == 2) << row.what;

    // The next call tries again: with the cause gone, it hands the file over.
    if (!row.activity_running) {
      side.launch_activity();
      side.take_record();
      with_bridge(*bridge, [&] { AndroidContentOpenerWrapper::OpenContent(file_.string()); });
      EXPECT_EQ(side.take_record().back(), "Host.open " + file_.string()) << row.what;
    }
    side.fail_opens(std::nullopt);
    side.launch_activity();
    side.take_record();
  }
}

}  // namespace
