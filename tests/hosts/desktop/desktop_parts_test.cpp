// The desktop host's smaller parts: the language from the locale, the folders it is given, and
// which URLs it hands to the system.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "hosts/desktop/consent_memory.hpp"
#include "hosts/desktop/desktop_device.hpp"
#include "hosts/desktop/folders.hpp"
#include "hosts/desktop/locale.hpp"
#include "hosts/desktop/log_file.hpp"

namespace {

namespace fs = std::filesystem;

// Checks the desktop host's start-up decisions: which language a locale name gives, which assets
// and data folders are used, who may read them, and where the log goes. The fixture makes a root
// folder holding a real folder, "packaged", and a plain file, "a-file", which serves to make
// folder creation fail. The tests pass paths under it to resolve_folders, open_log_file and
// make_private_folder, then inspect the result, the error text and the permissions on disk.
TEST(DesktopLocale, takes_the_language_part_of_a_locale_name) {
  struct Case {
    const char* name;
    std::optional<std::string> language;
  };
  // The language ends at the first "_", "-", "." or "@" and is lower-cased, so "EN_us" gives "en".
  // What remains must look like a language code: "C", "12" and the seven-letter "english" give
  // nothing.
  const Case cases[] = {
      {"ru_RU.UTF-8", "ru"},     {"pt-BR", "pt"},         {"ar", "ar"},
      {"EN_us", "en"},           {"de.UTF-8", "de"},      {"sr@latin", "sr"},
      {"C", std::nullopt},       {"POSIX", std::nullopt}, {"", std::nullopt},
      {"C.UTF-8", std::nullopt}, {"12_AB", std::nullopt}, {"english", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(desktop::language_of_locale(c.name), c.language);
  }
}

class DesktopFolders : public ::testing::Test {
 protected:
  DesktopFolders() {
    root_ = fs::temp_directory_path() / ("desktop-folders-" + std::to_string(getpid()));
    fs::create_directories(root_ / "packaged");
    std::ofstream(root_ / "a-file") << "x";
  }
  ~DesktopFolders() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DesktopFolders, take_the_first_assets_folder_that_exists_and_make_the_data_folder) {
  // An empty first argument means no assets folder was given, so the candidates are tried in
  // order; an empty third one makes the fourth the data folder. Trailing slashes are dropped from
  // both results.
  const auto folders =
      desktop::resolve_folders("", {(root_ / "missing").string(), (root_ / "packaged/").string()},
                               "", (root_ / "prefs" / "app/").string());
  ASSERT_TRUE(folders) << folders.error().message;
  EXPECT_EQ(folders.value().assets, (root_ / "packaged").string());
  EXPECT_EQ(folders.value().data, (root_ / "prefs" / "app").string());
  EXPECT_TRUE(fs::is_directory(root_ / "prefs" / "app"));
}

TEST_F(DesktopFolders, the_data_folder_and_its_preferences_are_private_whatever_the_umask) {
  // Everything made here would be open to all under this umask, unless the app says otherwise.
  struct Umask {
    // umask returns the mask it replaces, so this one call both opens the mask and saves the old
    // one. The destructor puts it back even when an ASSERT leaves the test early; otherwise later
    // tests would run with mask 0.
    mode_t before = ::umask(0);
    ~Umask() { ::umask(before); }
  } open_umask;
  struct Case {
    const char* what;
    fs::path data;
  };
  fs::create_directories(root_ / "open");
  fs::permissions(root_ / "open", fs::perms::all);
  // The first case needs folders created with mode 0700; the second needs an existing 0777 folder
  // narrowed to 0700.
  const Case cases[] = {{"made here, two levels deep", root_ / "new" / "app"},
                        {"given, and open to everyone before", root_ / "open"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto folders =
        desktop::resolve_folders((root_ / "packaged").string(), {}, c.data.string(), "");
    ASSERT_TRUE(folders) << folders.error().message;
    EXPECT_EQ(fs::status(c.data).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(c.data / "shared_prefs").permissions(), fs::perms::owner_all);
    ASSERT_TRUE(
        desktop::write_consent_memory(c.data.string(), platform::ConsentStatus::Personalized));
    EXPECT_EQ(fs::status(c.data / desktop::kConsentMemoryFile).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
  }
  // The parent folder made on the way to "new/app" must be private as well, not just the last
  // level.
  EXPECT_EQ(fs::status(root_ / "new").permissions(), fs::perms::owner_all);

  // A folder others share is never taken over, and the reason a folder cannot be made is the
  // system's.
  const auto shared = desktop::resolve_folders((root_ / "packaged").string(), {}, "/tmp", "");
  // Unlike "open" above, which this user made and which was narrowed, /tmp is refused with an
  // error.
  ASSERT_FALSE(shared);
  EXPECT_NE(shared.error().message.find("/tmp is a folder others share"), std::string::npos);
  const auto under_file = desktop::make_private_folder((root_ / "a-file" / "x").string());
  ASSERT_FALSE(under_file);
  EXPECT_NE(under_file.error().message.find("Not a directory"), std::string::npos)
      << under_file.error().message;
}

TEST_F(DesktopFolders, the_log_goes_to_the_terminal_and_a_private_file_begun_again_when_large) {
  struct Umask {
    mode_t before = ::umask(0);
    ~Umask() { ::umask(before); }
  } open_umask;
  const fs::path log = root_ / desktop::kLogFile;
  // One byte over the limit is enough to make open_log_file start a new file.
  std::ofstream(log) << std::string(desktop::kLogFileLimit + 1, 'x');
  {
    auto file = desktop::open_log_file(root_.string());
    ASSERT_TRUE(file) << file.error().message;
    std::ostringstream terminal;
    desktop::TeeBuffer tee(terminal.rdbuf(), file.value()->rdbuf());
    std::ostream out(&tee);
    // Through the tee, one write reaches both buffers. The flush makes the text visible at once,
    // and the end of this scope closes the file before it is read back.
    out << "T=0.000 INFO desktop: installing x" << '\n' << std::flush;
    EXPECT_EQ(terminal.str(), "T=0.000 INFO desktop: installing x\n");
  }
  std::ifstream in(log);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "T=0.000 INFO desktop: installing x");
  EXPECT_EQ(fs::status(log).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // The old log is kept whole under the added suffix. The += works on a temporary copy, so log
  // itself still names the new file.
  EXPECT_EQ(fs::file_size(fs::path(log) += ".old"), desktop::kLogFileLimit + 1);

  const auto nowhere = desktop::open_log_file((root_ / "a-file").string());
  ASSERT_FALSE(nowhere);
  EXPECT_NE(nowhere.error().message.find("Not a directory"), std::string::npos);
}

TEST(DesktopXdgFolders, take_an_absolute_variable_and_ignore_a_relative_one) {
  std::map<std::string, std::string> vars = {{"HOME", "/home/p"}};
  // The map is captured by reference, so each later change to vars is seen by the next lookup
  // without building env again.
  const hosts::Environment env = [&vars](const char* name) -> std::optional<std::string> {
    const auto found = vars.find(name);
    return found == vars.end() ? std::nullopt : std::optional(found->second);
  };
  EXPECT_EQ(desktop::xdg_base_folder(env, "XDG_STATE_HOME", ".local/state"),
            "/home/p/.local/state");
  vars["XDG_STATE_HOME"] = "/var/p/state";
  EXPECT_EQ(desktop::xdg_base_folder(env, "XDG_STATE_HOME", ".local/state"), "/var/p/state");
  // A relative value counts as if the variable were unset, so the result falls back to the default
  // under HOME.
  vars["XDG_STATE_HOME"] = "state";
  EXPECT_EQ(desktop::xdg_base_folder(env, "XDG_STATE_HOME", ".local/state"),
            "/home/p/.local/state");
  // With neither the variable nor HOME there is nothing to build a path from, so the result is
  // empty rather than a relative path.
  vars.erase("HOME");
  EXPECT_EQ(desktop::xdg_base_folder(env, "XDG_CACHE_HOME", ".cache"), std::nullopt);
}

TEST_F(DesktopFolders, name_every_folder_they_could_not_use) {
  // The error lists the candidates in the order tried, joined by commas.
  const auto none = desktop::resolve_folders("", {"/no/such/a", "/no/such/b"}, "", "/tmp");
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().message.find("/no/such/a, /no/such/b"), std::string::npos);
  const auto bad_assets = desktop::resolve_folders((root_ / "a-file").string(), {}, "", "/tmp");
  ASSERT_FALSE(bad_assets);
  EXPECT_NE(bad_assets.error().message.find("a-file is not a folder"), std::string::npos);
  // The assets folder is good here, so the failure can come only from the data folder, whose
  // parent is a plain file.
  const auto bad_data = desktop::resolve_folders((root_ / "packaged").string(), {},
                                                 (root_ / "a-file" / "data").string(), "");
  ASSERT_FALSE(bad_data);
  EXPECT_NE(bad_data.error().message.find("cannot make the private data folder"),
            std::string::npos);
}

}  // namespace
