// The desktop file opener: spawns a handler without a shell, falls back to the next handler,
// never waits, and refuses a relative path.
#include "hosts/desktop/file_opener.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using desktop::FileOpener;
using Handlers = std::vector<FileOpener::Handler>;

class FileOpenerTest : public ::testing::Test {
 protected:
  FileOpenerTest() {
    root = fs::temp_directory_path() / ("desktop-opener-" + std::to_string(::getpid()));
    fs::create_directories(root);
  }
  ~FileOpenerTest() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Reaps until no child runs, for at most five seconds.
  static bool reaped(FileOpener& opener) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (opener.reap() != 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  fs::path root;
};

TEST_F(FileOpenerTest, the_path_reaches_the_handler_as_one_argument_untouched_by_any_shell) {
  const fs::path out = root / "argument";
  // The handler writes the argument it got; $1 is the path the opener appends.
  FileOpener opener(
      Handlers{{"/bin/sh", "-c", "printf '%s' \"$1\" > '" + out.string() + "'", "handler"}});
  const std::string path = root.string() + "/my add-on $(touch pwned); ls.mcaddon";
  ASSERT_TRUE(opener.open(path).ok());
  ASSERT_TRUE(reaped(opener)) << "waited 5 s for the handler to exit";
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), path);
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(root / "pwned"));
}

TEST_F(FileOpenerTest, a_missing_handler_falls_back_to_the_next_and_none_fails_naming_them) {
  FileOpener fallback(Handlers{{"addon-no-such-opener"}, {"true"}});
  EXPECT_TRUE(fallback.open("/tmp/x.mcpack").ok());
  EXPECT_EQ(fallback.running(), 1u);
  EXPECT_TRUE(reaped(fallback));

  FileOpener none(Handlers{{"addon-no-such-opener"}, {"addon-no-such-gio", "open"}});
  auto r = none.open("/tmp/x.mcpack");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message,
            "no program could open /tmp/x.mcpack: tried addon-no-such-opener (No such file or "
            "directory), addon-no-such-gio (No such file or directory)");
  EXPECT_EQ(none.running(), 0u);
}

TEST_F(FileOpenerTest, opening_does_not_wait_for_the_handler) {
  const fs::path go = root / "go";
  // The handler runs until the test lets it go, so open() can only return if it did not wait.
  FileOpener opener(Handlers{
      {"/bin/sh", "-c", "while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done", "handler"}});
  ASSERT_TRUE(opener.open("/tmp/x.mcpack").ok());
  EXPECT_EQ(opener.running(), 1u);
  EXPECT_EQ(opener.reap(), 1u) << "reaping must not wait for a child that still runs";
  std::ofstream(go).put('x');
  EXPECT_TRUE(reaped(opener)) << "waited 5 s for the handler to exit";
}

TEST_F(FileOpenerTest, a_relative_path_is_refused_before_anything_runs) {
  FileOpener opener(Handlers{{"true"}});
  auto r = opener.open("-x.mcpack");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "not an absolute path: -x.mcpack");
  EXPECT_EQ(opener.running(), 0u);
}

}  // namespace
