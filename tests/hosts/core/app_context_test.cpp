// An app run's context: what it installs for the process lives exactly as long as it does, and
// its full disk is the file layer's.
#include "hosts/core/app_context.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <span>
#include <string>

#include "engine/io/files.hpp"

namespace {

// Checks that what an AppContext puts in place for the whole process is undone when it is
// destroyed. Each test builds the context in an inner scope, looks at the process state inside it,
// then again after the brace. The fixture supplies the executor and a folder named by process id.
// bytes_of only views the string, so the string must outlive the call that uses it.
std::span<const std::byte> bytes_of(const std::string& text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

class AppContextTest : public ::testing::Test {
 protected:
  AppContextTest() { std::filesystem::create_directories(folder_); }
  ~AppContextTest() override {
    // The fault setting belongs to the process, not to the fixture, so it is reset here too, or a
    // context that left it behind would affect later tests.
    engine::io::set_write_fault_folder(std::nullopt);
    std::filesystem::remove_all(folder_);
  }
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("app_context_test." + std::to_string(::getpid()));
  engine::io::DeterministicExecutor executor_;
};

TEST_F(AppContextTest, installs_its_executor_services_and_log_sink_only_while_it_lives) {
  engine::io::DeterministicExecutor outer;
  // With an executor already installed, the last checks can tell restoring the previous one from
  // merely clearing it.
  engine::io::ScopedExecutor outer_installed(outer);
  std::vector<std::string> lines;
  {
    hosts::AppContext context(executor_);
    EXPECT_EQ(engine::io::installed_executor(), &executor_);
    EXPECT_FALSE(platform::services_installed());
    context.install_services();
    EXPECT_TRUE(platform::services_installed());
    context.set_log_sink(
        [&](engine::log::Level, std::string_view text) { lines.emplace_back(text); });
    engine::log::info("during the run");
  }
  engine::log::info("after the run");
  EXPECT_EQ(engine::io::installed_executor(), &outer);
  EXPECT_FALSE(platform::services_installed());
  EXPECT_EQ(lines, std::vector<std::string>{"during the run"});
}

TEST_F(AppContextTest, a_full_disk_filled_through_it_stops_writes_there_until_it_goes) {
  const std::string target = (folder_ / "furn.mcpack").string();
  // A sibling of the faulty folder, which shows that the fault stops at that folder's edge.
  const std::string elsewhere =
      (folder_.parent_path() / ("other." + std::to_string(::getpid()))).string();
  {
    hosts::AppContext context(executor_);
    context.fill_disk(folder_.string());
    auto refused = engine::io::write_file_atomic(target, bytes_of("copy"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "cannot write " + target + ": No space left on device");
    EXPECT_FALSE(engine::io::append_line(target, "{}").ok());
    auto other = engine::io::write_file_atomic(elsewhere, bytes_of("copy"));
    EXPECT_TRUE(other.ok()) << other.error().message;
    std::filesystem::remove(elsewhere);
  }
  EXPECT_TRUE(engine::io::write_file_atomic(target, bytes_of("copy")).ok());
  EXPECT_TRUE(engine::io::append_line(target, "{}").ok());
}

}  // namespace
