// The headless run folder leaves nothing behind: not after a termination signal, not when the
// asset copy fails in the host's constructor, and what a killed run left is removed by the next.
#include "hosts/headless/run_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/headless_host.hpp"

// Checks what the headless host leaves on disk, mostly by starting the real binary as a child with
// TMPDIR pointing into a private folder and listing that folder afterwards. The fixture builds a
// small asset tree, a temporary folder for the runs and a place for flow files, and removes it all
// at the end. A child has to be waited for before the folder is judged, since its cleanup happens
// in its own process. The failed asset copy is tested in-process instead, and copy_tree has a test
// of its own without the fixture.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The order is whatever the file system gives, so a caller that compares several names has to sort
// them first.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class RunFolderTest : public ::testing::Test {
 protected:
  RunFolderTest() {
    std::string pattern = (fs::temp_directory_path() / "run-folder-test-XXXXXX").string();
    // Fills in the X characters in place; `root` must be taken from the string after this call.
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    temp = root / "tmp";
    fs::create_directories(temp);
    assets = root / "assets";
    fs::create_directories(assets / "sub");
    std::ofstream(assets / "a.txt") << "a";
    std::ofstream(assets / "sub" / "b.txt") << "b";
  }
  ~RunFolderTest() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Starts the headless binary with TMPDIR set to `temp`.
  pid_t spawn(const std::vector<std::string>& args) {
    std::vector<std::string> words = {ADDON_HEADLESS_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv holds pointers into the strings of `words`, so `words` must be complete by now: adding
    // to it later could move them.
    for (auto& w : words) {
      argv.push_back(w.data());
    }
    // posix_spawn finds the end of both lists by a null pointer.
    argv.push_back(nullptr);
    std::vector<std::string> env_words = {"TMPDIR=" + temp.string()};
    for (char** e = environ; *e; ++e) {
      // Leaves out an inherited TMPDIR, so the child sees one value and not two competing ones.
      if (std::string(*e).rfind("TMPDIR=", 0) != 0) {
        env_words.emplace_back(*e);
      }
    }
    std::vector<char*> envp;
    for (auto& w : env_words) {
      envp.push_back(w.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output to /dev/null; standard error still reaches the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Waits until the run's data folder exists under `temp`, for at most 60 s.
  bool run_started() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      // With an error code, a folder that vanishes or cannot be read during the scan leads to
      // another try and not to an exception.
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(temp, ec)) {
        if (fs::exists(entry.path() / "gallery", ec)) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Writes beside `temp` and not inside it, so the flow file does not show up among what a run
  // left. A second call replaces the first flow.
  fs::path write_flow(const std::string& text) {
    const fs::path flow = root / "f.flow";
    std::ofstream(flow) << text;
    return flow;
  }

  fs::path root, temp, assets;
};

TEST_F(RunFolderTest, a_termination_signal_removes_the_run_folder_and_ends_the_run_by_it) {
  // A wait this long, the highest that the command accepts, keeps the run busy until the signal
  // arrives.
  const fs::path flow = write_flow("wait 1000000\n");
  for (const int signal_number : {SIGTERM, SIGINT}) {
    const pid_t pid = spawn({"--scene", "90", "--assets", assets.string(), flow.string()});
    // The signal must not be sent earlier: without a folder there would be nothing to clean up,
    // and the test would prove nothing.
    ASSERT_TRUE(run_started()) << "the run never made its folder";
    ASSERT_EQ(::kill(pid, signal_number), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child must die of the signal itself. A handler that cleaned up and then called exit
    // would show as a normal exit and fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_TRUE(entries(temp).empty()) << ::testing::PrintToString(entries(temp));
  }
}

TEST_F(RunFolderTest, a_failed_asset_copy_leaves_no_run_folder_and_says_what_failed) {
  // A FIFO is neither a file nor a folder, and it lies in a subfolder, so the copy fails below the
  // top level.
  ASSERT_EQ(::mkfifo((assets / "sub" / "pipe").c_str(), 0600), 0);
  const char* previous = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards `previous` serves
  // only to tell whether the variable was set.
  const std::string saved = previous ? previous : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  headless::HeadlessHost::Options options;
  options.scene = 90;
  options.assets_source = assets.string();
  std::ostringstream out;
  try {
    // The constructor throws, so the host's destructor does not run; the folder has to be removed
    // by other means.
    headless::HeadlessHost host(options, out);
    ADD_FAILURE() << "a FIFO among the assets was copied";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("pipe is not a regular file or folder"), std::string::npos)
        << e.what();
  }
  // Restores the variable before the last check, as later tests in this process read it too.
  previous ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
  EXPECT_TRUE(entries(temp).empty()) << ::testing::PrintToString(entries(temp));
}

TEST_F(RunFolderTest, what_dead_runs_left_is_removed_and_live_runs_are_left_alone) {
  // A pid that certainly names no process: a child that was waited for.
  const pid_t dead = spawn({"--help"});
  int status = 0;
  // Once the child has been waited for, its pid no longer names a process, so a folder with that
  // number looks like that of a dead run.
  ASSERT_EQ(::waitpid(dead, &status, 0), dead);
  const std::string dead_run = "addon-flow-" + std::to_string(dead) + "-abcdef";
  // The parent of this test process is alive, so its pid stands for a run still in progress.
  const std::string live_run = "addon-flow-" + std::to_string(::getppid()) + "-abcdef";
  for (const auto& run : {dead_run, live_run}) {
    fs::create_directories(temp / run / "data");
    std::ofstream(temp / run / "data" / ".skin.png.0123.part") << "half";
    std::ofstream(temp / run / "data" / "kept.txt") << "whole";
  }
  std::ofstream(temp / "unrelated.part") << "not ours";

  // A removed run's whole folder goes; a kept run's folder stays but loses its partial files.
  headless::remove_leftovers(temp, headless::RunFolder::AtEnd::Keep);
  EXPECT_FALSE(fs::exists(temp / dead_run / "data" / ".skin.png.0123.part"));
  EXPECT_TRUE(fs::exists(temp / dead_run / "data" / "kept.txt"));
  // Even a partial file stays when its run is alive, since that run may still be writing it.
  EXPECT_TRUE(fs::exists(temp / live_run / "data" / ".skin.png.0123.part"));

  // An ordinary run, with no request to keep folders, clears leftovers as it goes. It removes the
  // dead run's folder, kept.txt included, and then its own.
  const pid_t run =
      spawn({"--scene", "90", "--assets", assets.string(), write_flow("frames 1\n").string()});
  ASSERT_EQ(::waitpid(run, &status, 0), run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::vector<std::string> left = entries(temp);
  std::sort(left.begin(), left.end());
  // Sorted order puts "addon-flow-" before "unrelated.part". The stray .part file survives because
  // it is not in a run's folder.
  EXPECT_EQ(left, (std::vector<std::string>{live_run, "unrelated.part"}));
}

TEST(CopyTree, copies_folders_and_files_with_their_bytes_and_permissions) {
  std::string pattern = (fs::temp_directory_path() / "copy-tree-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directories(root / "from" / "deep" / "er");
  std::ofstream(root / "from" / "deep" / "er" / "x.bin") << std::string(200000, 'x');
  // The source is read-only, so the copy has to receive its bytes in spite of ending up with a
  // mode that forbids writing.
  fs::permissions(root / "from" / "deep" / "er" / "x.bin", fs::perms::owner_read);
  ASSERT_TRUE(headless::copy_tree(root / "from", root / "to")) << "copy failed";
  std::ifstream copy(root / "to" / "deep" / "er" / "x.bin");
  std::stringstream bytes;
  bytes << copy.rdbuf();
  EXPECT_EQ(bytes.str(), std::string(200000, 'x'));
  EXPECT_EQ(fs::status(root / "to" / "deep" / "er" / "x.bin").permissions(), fs::perms::owner_read);
  // The read-only files do not stop this, because on POSIX deleting a file needs write permission
  // on its folder and not on the file.
  fs::remove_all(root);
}

}  // namespace
