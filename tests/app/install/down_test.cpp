// Installing an add-on: which copy each entry point starts, the copy and hand-off, every failure
// of the copy and of the content opener, the cached Java handles, and the demonstration download.
#include "app/install/down.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/install/android_content_opener_wrapper.hpp"
#include "app/install/open_file_example.hpp"
#include "build_settings.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "engine/io/files.hpp"
#include "engine/io/web_request.hpp"
#include "packs/addon_check.hpp"
#include "sdk/java/content_opener.hpp"
#include "sdk/java/engine_activity.hpp"
#include "sdk/java/java_host.hpp"
#include "sdk/java/recording_file_opener.hpp"
#include "tests/support/app_fixture.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::log::Level;
using platform::JavaType;
using sdk::java::JavaClass;
using sdk::java::MemberResult;

// Presses the installer's entry points inside a running engine and checks what ends up on disk, in
// the log and on the Java side. The fixture registers two scenes and a recording bridge; most
// tests load a scene, press, and let frames run, because a request starts in one frame and
// completes in the next. The chosen add-on, the cached Java handles and the write fault are
// process-wide, so a test that repeats a situation has to put them back. The bridge reads activity
// and opener from the fixture at call time, so changing them mid-test needs no new bridge.
constexpr int kInstallerScene = 902;
constexpr int kExampleScene = 903;
const std::string kOpener = build_settings::kContentOpenerClass;
const std::string kActivity = platform::kEngineActivityClass;

// Nullopt means that no regular file is there, which keeps a missing copy apart from an empty one.
// A folder of that name counts as missing too, and the error_code overload keeps the check from
// throwing.
std::optional<std::string> read_file(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held, because opening an ofstream truncates it. The unnamed stream
// closes at the end of the statement, so the bytes are written out before the caller goes on.
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Directory iteration has no fixed order, so the names are sorted before they are compared. The
// folder must exist, or the iterator throws. Subfolders and partial files are listed as well,
// which is how a test notices leftovers.
std::vector<std::string> folder_entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class InstallTest : public testing_support::AppFixture {
 protected:
  InstallTest() {
    fresh_bridge();
    scenes_.add(kInstallerScene,
                [](engine::Scene& scene) { scene.add_root("installer").add_component<down>(); });
    // Reads example_url when the scene loads, not when it is registered here, so a test has to set
    // the address before it calls load_scene.
    scenes_.add(kExampleScene, [this](engine::Scene& scene) {
      auto& root = scene.add_root("example");
      auto& quad = root.add_child("quad");
      quad.add_image().set_color(engine::Color::white());
      auto& example = root.add_component<OpenFileExample>();
      example.quad = &quad;
      example.downloadURL = example_url;
    });
  }

  // MOD is set before the press because the entry point reads it then, and it keeps its value
  // after the return. When this returns, a successful install has written its copy and handed it
  // over, so checks can follow directly.
  void install(const std::string& operation, int mod) {
    SelectMod::MOD = mod;
    call(operation);  // the press's frame starts the request
    frame();          // the next frame completes it
  }
  std::string data_file(const std::string& name) const { return (data_ / name).string(); }
  std::optional<std::string> copy_of(const std::string& name) const {
    return read_file(data_ / name);
  }
  std::optional<std::string> packaged(const std::string& name) const {
    return read_file(assets_ / name);
  }
  // Keeps the order of the log and drops the level. Comparing the result with a full list
  // therefore also proves that no further line was logged at that level.
  std::vector<std::string> log_at(Level level) const {
    std::vector<std::string> out;
    for (const auto& line : log_.lines()) {
      if (line.level == level) {
        out.push_back(line.text);
      }
    }
    return out;
  }
  // The handles the content opener caches, and nothing else, are left alive.
  void expect_only_cached_handles_live() {
    // The list is built from the wrapper's own statics: a zero handle is not cached and adds
    // nothing, so with both at zero no live handle is accepted. With m_ajc 1 and m_context 3 it
    // would be "#1 class ..." followed by "#3 object ...". The class stands first, as it is looked
    // up first.
    std::vector<std::string> want;
    if (AndroidContentOpenerWrapper::m_ajc) {
      want.push_back("#" + std::to_string(AndroidContentOpenerWrapper::m_ajc) + " class " +
                     kOpener);
    }
    if (AndroidContentOpenerWrapper::m_context) {
      want.push_back("#" + std::to_string(AndroidContentOpenerWrapper::m_context) + " object " +
                     kActivity);
    }
    EXPECT_EQ(java().describe_live_handles(), want);
    EXPECT_EQ(java().stray_releases(), 0u);
  }

  // A new bridge with the host's two classes, installed (the bridge of a new process).
  void fresh_bridge() {
    // Classes that a test undefined or redefined go away with the old host. Handles cached from
    // the old host mean nothing to the new one, so a caller that replaces the bridge mid-test
    // resets the process state first.
    bridge = std::make_unique<sdk::java::JavaHost>();
    // The lambda reads activity at each lookup, so setting the member to null later is enough to
    // simulate that no activity is running.
    bridge->define(sdk::java::engine_activity_class([this] { return activity; }));
    bridge->define(sdk::java::content_opener_class(
        [this](const std::string& path) { return opener.open(path); }));
    // Records calls in order as name, space, arguments. Replacing the bridge does not empty
    // java_calls, so a test that wants a fresh list clears it.
    bridge->on_call = [this](const std::string& call, const std::string& args) {
      java_calls.push_back(call + " " + args);
    };
    // This is a plain pointer into the host owned by bridge, so it has to be renewed whenever
    // bridge is replaced, and then published through install_services().
    services().java = bridge.get();
    services().addon_check = &addon_check;
    install_services();
  }
  sdk::java::JavaHost& java() { return *bridge; }

  std::unique_ptr<sdk::java::JavaHost> bridge;
  sdk::java::ObjectPtr activity = std::make_shared<sdk::java::EngineActivity>();
  sdk::java::RecordingFileOpener opener;
  packs::PackAddonCheck addon_check;
  std::vector<std::string> java_calls;
  std::string example_url;
};

TEST_F(InstallTest, each_entry_point_copies_its_add_on_byte_for_byte_and_hands_it_to_the_game) {
  struct Row {
    const char* operation;
    int mod;
    const std::string& file;
  };
  // OpenFile1 follows MOD, while the last two rows pair OpenFile2 and OpenFile3 with a MOD that
  // names another add-on. OpenFile2 with MOD 4 must still copy FileName2, which shows that it
  // ignores the selection.
  const std::vector<Row> rows = {
      {"down.OpenFile1", 1, AppConfig::FileName1}, {"down.OpenFile1", 2, AppConfig::FileName2},
      {"down.OpenFile1", 3, AppConfig::FileName3}, {"down.OpenFile1", 4, AppConfig::FileName4},
      {"down.OpenFile2", 4, AppConfig::FileName2}, {"down.OpenFile3", 1, AppConfig::FileName3},
  };
  load_scene(kInstallerScene);
  for (const Row& row : rows) {
    // FileName2 and FileName3 each occur in two rows. Without emptying the folder, the second of
    // them could pass on the copy left by the first.
    fs::remove_all(data_);
    fs::create_directories(data_);
    const std::size_t opened_before = opener.opened().size();
    install(row.operation, row.mod);
    const std::string what = std::string(row.operation) + " with MOD " + std::to_string(row.mod);
    // Checked before the comparison below, because two missing files both read as nullopt and
    // would compare equal.
    ASSERT_TRUE(packaged(row.file)) << row.file << " is not packaged";
    EXPECT_EQ(copy_of(row.file), packaged(row.file)) << what;
    EXPECT_EQ(folder_entries(data_), std::vector<std::string>{row.file}) << what;
    // The opener's list grows over the rows, so the hand-off is counted as a growth of one. This
    // must hold before back() may be read as this row's path.
    ASSERT_EQ(opener.opened().size(), opened_before + 1) << what;
    EXPECT_EQ(opener.opened().back(), data_file(row.file)) << what;
  }
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
  EXPECT_TRUE(log_.lines().empty());
  expect_only_cached_handles_live();
}

TEST_F(InstallTest, open_file1_without_an_add_on_selected_does_nothing) {
  load_scene(kInstallerScene);
  // The add-ons are numbered 1 to 4, so 0 and 5 are the nearest values outside the range, and -1
  // covers a negative one.
  for (int mod : {0, 5, -1}) {
    install("down.OpenFile1", mod);
    EXPECT_EQ(engine_->scheduler().live_count(), 0u) << mod;
  }
  EXPECT_TRUE(folder_entries(data_).empty());
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_TRUE(java_calls.empty());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(InstallTest, every_failure_of_the_copy_and_hand_off_ends_as_the_table_says) {
  // Old is expected where the failure comes before the data folder's file is replaced, New where
  // the copy succeeded and the hand-off after it failed.
  enum class Copy { Old, New };
  struct Row {
    const char* situation;
    // Runs after the reset and the scene load but before the press, so the fault meets a component
    // that is already running.
    std::function<void()> arrange;
    Copy copy;  // what the data folder holds after: the earlier copy, or the new one
    std::vector<std::string> info;
    std::vector<std::string> errors;
    // Extra checks for some rows. A row that leaves it out gets an empty function, which must be
    // tested before it is called.
    std::function<void()> then = nullptr;
  };
  const std::string& file = AppConfig::FileName2;
  const std::string source = (assets_ / file).string();
  const std::string target = data_file(file);
  const std::vector<Row> rows = {
      {"the packaged file is missing",
       [&] { fs::remove(source); },
       Copy::Old,
       {"cannot read " + source + ": No such file or directory"},
       {}},
      {"the packaged file cannot be read",
       [&] {
         // A folder under the file's name makes the read fail although the path exists, which is a
         // different error from a missing file.
         fs::remove(source);
         fs::create_directory(source);
       },
       Copy::Old,
       {"cannot read " + source + ": Is a directory"},
       {}},
      // The game would refuse these with no word to the person; the check says why and keeps
      // the earlier copy.
      {"the packaged add-on is empty",
       [&] { fs::resize_file(source, 0); },
       Copy::Old,
       {},
       {"cannot install " + file + ": the file is damaged or incomplete (the file is empty)"}},
      {"the packaged add-on is cut short",
       [&] { fs::resize_file(source, fs::file_size(source) / 2); },
       Copy::Old,
       {},
       {"cannot install " + file +
        ": the file is damaged or incomplete (it is cut short or its index is broken)"}},
      {"writing the copy fails",
       [&] { engine::io::set_write_fault_folder(data_.string()); },
       Copy::Old,
       {},
       {"sequence ended by an error: cannot write " + target + ": No space left on device"}},
      {"the plug-in's method fails",
       [this] { opener.fail_with("no app handles .mcaddon"); },
       Copy::New,
       {},
       {"sequence ended by an error: " + kOpener + ".OpenContent: no app handles .mcaddon"}},
      {"the plug-in's class cannot be found",
       [this] { java().undefine(kOpener); },
       Copy::New,
       {},
       {"sequence ended by an error: java.lang.ClassNotFoundException: " + kOpener},
       [this] {
         EXPECT_EQ(AndroidContentOpenerWrapper::m_ajc, 0u);
         EXPECT_EQ(AndroidContentOpenerWrapper::m_context, 0u) << "the activity comes second";
       }},
      {"reading the running activity fails",
       [this] {
         // Defining the class again replaces its currentActivity getter with one that returns an
         // error. The lookup of the class itself still works, so the failure falls between finding
         // the class and getting the object.
         java().define(JavaClass(kActivity).static_field(
             "currentActivity", JavaType::Object, []() -> MemberResult {
               return engine::make_error("java.lang.IllegalStateException: not attached");
             }));
       },
       Copy::New,
       {},
       {"sequence ended by an error: " + kActivity +
        ".currentActivity: java.lang.IllegalStateException: not attached"},
       [this] {
         // The content opener's class was found before the activity failed, and its handle stays
         // cached although the hand-off did not happen.
         EXPECT_NE(AndroidContentOpenerWrapper::m_ajc, 0u);
         EXPECT_EQ(AndroidContentOpenerWrapper::m_context, 0u);
         EXPECT_EQ(java().live_class_handles(kActivity), 0u) << "the temporary class is released";
       }},
      {"no activity is running",
       [this] { activity = nullptr; },
       Copy::New,
       {},
       {"sequence ended by an error: " + kActivity +
        ".currentActivity is null: no activity is running"},
       [] { EXPECT_EQ(AndroidContentOpenerWrapper::m_context, 0u); }},
      {"the platform has no Java bridge",
       [this] {
         // The host object still exists in bridge; just the service pointer is null. The next call
         // of fresh_bridge() would set it again.
         services().java = nullptr;
         install_services();
       },
       Copy::New,
       {},
       {"sequence ended by an error: cannot open content: this platform has no Java bridge"}},
  };
  // Differs from the packaged bytes, so the check can tell a kept copy from a new one.
  const std::string old_copy = "an earlier copy";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.situation);
    // A fresh process, package and data folder for each situation.
    engine::ProcessState::instance().reset_all();
    // Lifts the fault set by the row whose write fails; left in place, it would also break the
    // copy in the rows after it.
    engine::io::set_write_fault_folder(std::nullopt);
    // One row leaves a folder at this path, hence remove_all. The removal must come first in any
    // case, since copy_file with default options fails when the target exists.
    fs::remove_all(source);
    fs::copy_file(fs::path(ADDON_PACKAGE_DIR) / "assets" / file, source);
    fs::remove_all(data_);
    fs::create_directories(data_);
    activity = std::make_shared<sdk::java::EngineActivity>();
    opener.fail_with(std::nullopt);
    // Follows reset_all, which zeroed the cached handles; a number kept from the old host would be
    // used on a new one that did not issue it.
    fresh_bridge();
    write_file(target, old_copy);
    load_scene(kInstallerScene);
    // Drops whatever loading the scene logged, so the lists below hold lines from the install
    // alone.
    log_.clear();

    row.arrange();
    const std::size_t opened_before = opener.opened().size();
    install("down.OpenFile1", 2);

    switch (row.copy) {
      case Copy::Old:
        EXPECT_EQ(copy_of(file), old_copy) << "an earlier copy survives";
        break;
      case Copy::New:
        EXPECT_EQ(copy_of(file), packaged(file));
        break;
    }
    EXPECT_EQ(folder_entries(data_), std::vector<std::string>{file}) << "no partial file";
    EXPECT_EQ(opener.opened().size(), opened_before) << "nothing is handed to the game";
    EXPECT_EQ(log_at(Level::Info), row.info);
    EXPECT_EQ(log_at(Level::Error), row.errors);
    EXPECT_EQ(engine::io::WebRequest::live_count(), 0) << "the request is released";
    EXPECT_EQ(engine_->scheduler().live_count(), 0u) << "the sequence has ended";
    if (services().java) {
      expect_only_cached_handles_live();
    }
    if (row.then) {
      row.then();
    }
  }
}

// Three installs get one step further each time: the class is missing, then the activity, then
// neither. A failed lookup must leave its static at zero, since a stored failure would block the
// later tries.
TEST_F(InstallTest, a_failed_first_use_of_the_bridge_is_tried_again_on_the_next_install) {
  load_scene(kInstallerScene);
  java().undefine(kOpener);
  install("down.OpenFile1", 1);
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_EQ(AndroidContentOpenerWrapper::m_ajc, 0u);

  java().define(sdk::java::content_opener_class(
      [this](const std::string& path) { return opener.open(path); }));
  activity = nullptr;  // the class is found now, the activity not yet
  install("down.OpenFile1", 1);
  EXPECT_TRUE(opener.opened().empty());
  // The second attempt keeps the class it found. The third reuses it, which is why one live class
  // handle is expected at the end.
  EXPECT_NE(AndroidContentOpenerWrapper::m_ajc, 0u);
  EXPECT_EQ(AndroidContentOpenerWrapper::m_context, 0u);

  activity = std::make_shared<sdk::java::EngineActivity>();
  install("down.OpenFile1", 1);
  EXPECT_EQ(opener.opened(), std::vector<std::string>{data_file(AppConfig::FileName1)});
  expect_only_cached_handles_live();
  EXPECT_EQ(java().live_class_handles(kOpener), 1u) << "the failed attempts left no class handle";
}

TEST_F(InstallTest, the_first_hand_off_caches_the_class_and_activity_and_later_ones_reuse_them) {
  load_scene(kInstallerScene);
  install("down.OpenFile1", 1);
  // Taken after the first hand-off. The later calls must carry this same number, which proves that
  // the activity was not fetched again.
  const std::string context = "#" + std::to_string(AndroidContentOpenerWrapper::m_context);
  const std::string path = data_file(AppConfig::FileName1);
  ASSERT_EQ(java_calls.size(), 5u);
  EXPECT_EQ(java_calls[0], "find_class " + kOpener) << "the class comes before the activity";
  EXPECT_EQ(java_calls[1], "find_class " + kActivity);
  EXPECT_EQ(java_calls[2], "get_static_field " + kActivity + " currentActivity");
  // Compares the start of the text because the number of the released handle is not kept in a
  // static. rfind with position 0 matches at the beginning or not at all.
  EXPECT_EQ(java_calls[3].rfind("release #", 0), 0u) << "the activity class is released";
  EXPECT_EQ(java_calls[4],
            "call_static_method " + kOpener + " OpenContent " + context + " " + path);
  expect_only_cached_handles_live();
  // Counts handles ever made rather than those alive, so a handle that was created and released
  // again during a later install would still show.
  const auto made = java().handles_made();

  java_calls.clear();
  install("down.OpenFile2", 1);
  install("down.OpenFile1", 1);
  EXPECT_EQ(java_calls,
            (std::vector<std::string>{
                "call_static_method " + kOpener + " OpenContent " + context + " " +
                    data_file(AppConfig::FileName2),
                "call_static_method " + kOpener + " OpenContent " + context + " " + path,
            }));
  EXPECT_EQ(java().handles_made(), made) << "no new handle after the first hand-off";
  expect_only_cached_handles_live();
  EXPECT_EQ(opener.opened().size(), 3u);
}

TEST_F(InstallTest, two_quick_presses_make_two_requests_and_hand_the_copy_over_twice) {
  load_scene(kInstallerScene);
  SelectMod::MOD = 3;
  auto& installer = *scene().find_component<down>();
  // Both events are queued before one frame runs. Calling install() twice would let the first
  // request finish before the second press.
  next_input_.events.push_back(engine::CallEvent{operations_.bind("down.OpenFile1", installer)});
  next_input_.events.push_back(engine::CallEvent{operations_.bind("down.OpenFile1", installer)});
  frame();
  EXPECT_EQ(engine::io::WebRequest::live_count(), 2);
  EXPECT_EQ(engine_->scheduler().live_count(), 2u);
  // Both requests complete in this frame and write the same file, so the folder ends with one
  // entry although the opener is called twice.
  frame();
  const std::string path = data_file(AppConfig::FileName3);
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{path, path}));
  EXPECT_EQ(copy_of(AppConfig::FileName3), packaged(AppConfig::FileName3));
  EXPECT_EQ(folder_entries(data_), std::vector<std::string>{AppConfig::FileName3});
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
}

TEST_F(InstallTest, leaving_the_screen_while_the_request_is_pending_writes_and_opens_nothing) {
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"its object is hidden", [this] { object("installer").set_active(false); }},
      {"its scene is replaced", [this] { load_scene(11); }},
  };
  for (const auto& [way, leave] : ways) {
    SCOPED_TRACE(way);
    load_scene(kInstallerScene);
    SelectMod::MOD = 1;
    call("down.OpenFile1");
    // Without a pending request, leaving the screen would prove nothing, so the test stops here if
    // the press did not start one.
    ASSERT_EQ(engine::io::WebRequest::live_count(), 1);
    leave();
    // Checked before another frame runs: leaving must release the request directly, not at its
    // completion.
    EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
    // A request normally completes in the frame after the press, so three frames give one that
    // survived ample time to write its file.
    frames(3);
    EXPECT_TRUE(folder_entries(data_).empty());
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_TRUE(java_calls.empty());
    EXPECT_TRUE(log_.lines().empty());
  }
}

TEST_F(InstallTest, open_content_refuses_a_path_with_no_file_and_calls_nothing) {
  // A folder with an add-on's name shows that a path which merely exists is not enough.
  fs::create_directories(data_ / "folder.mcaddon");
  const std::vector<std::string> paths = {"", data_file("missing.mcaddon"),
                                          data_file("folder.mcaddon"), "relative.mcaddon"};
  for (const auto& path : paths) {
    log_.clear();
    // Called directly and with no scene loaded. The path is checked before the bridge is used, so
    // java_calls stays empty.
    AndroidContentOpenerWrapper::OpenContent(path);
    ASSERT_EQ(log_.lines().size(), 1u) << path;
    EXPECT_EQ(log_.lines()[0].level, Level::Error);
    EXPECT_EQ(log_.lines()[0].text, "File does not exist at path or permission denied: " + path);
  }
  EXPECT_TRUE(java_calls.empty());
  EXPECT_TRUE(opener.opened().empty());
}

TEST_F(InstallTest, a_pointer_press_turns_the_quad_green_at_once_and_hands_over_the_download) {
  example_url = (assets_ / "skin2.png").string();
  load_scene(kExampleScene);
  const auto* quad = object("quad").image();
  frame();
  EXPECT_EQ(quad->color(), engine::Color::white()) << "nothing happens without a press";
  next_input_.pointer_down = true;
  frame();
  EXPECT_EQ(quad->color(), (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
  // The press's frame changes the colour and starts the request; the file arrives one frame later.
  EXPECT_FALSE(copy_of(OpenFileExample::kFileName)) << "the colour does not wait for the file";
  frame();
  // The copy gets the component's fixed name whatever the source is called, so a .png is stored
  // here under a .gif name with its bytes unchanged.
  EXPECT_EQ(copy_of(OpenFileExample::kFileName), packaged("skin2.png"));
  EXPECT_EQ(opener.opened(), std::vector<std::string>{data_file("frogGIF.gif")});
}

TEST_F(InstallTest, a_failed_download_leaves_the_quad_green_and_opens_nothing) {
  example_url = (assets_ / "no-such-picture.gif").string();
  load_scene(kExampleScene);
  next_input_.pointer_down = true;
  frames(3);
  EXPECT_EQ(object("quad").image()->color(), (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
  // A failed read is logged as information, not as an error, just as for a missing packaged
  // add-on.
  EXPECT_EQ(log_at(Level::Info),
            std::vector<std::string>{"cannot read " + example_url + ": No such file or directory"});
  EXPECT_TRUE(folder_entries(data_).empty());
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_EQ(engine::io::WebRequest::live_count(), 0);
}

}  // namespace
}  // namespace app
