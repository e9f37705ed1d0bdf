// The desktop's pictures folder: the XDG user directories, then ~/Pictures.
#include "hosts/desktop/pictures_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {
namespace fs = std::filesystem;

// Runs desktop::pictures_folder against a made-up environment and a real user-dirs.dirs file in a
// temporary folder. The fixture makes that folder, env() turns a map into the lookup the function
// asks for variables, and user_dirs() writes the file that XDG_CONFIG_HOME then leads to. The
// process's own environment is not changed.
class PicturesFolder : public ::testing::Test {
 protected:
  PicturesFolder() {
    std::string pattern = (fs::temp_directory_path() / "pictures-test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so the string must be writable
    // and base_ can be set only afterwards.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
  }
  ~PicturesFolder() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  desktop::EnvLookup env(std::map<std::string, std::string> vars) {
    // Captures the map by value because the returned lookup outlives this call's argument.
    return [vars](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
  }
  void user_dirs(const std::string& text) {
    fs::create_directories(base_ / "config");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // lookup reads it.
    std::ofstream(base_ / "config" / "user-dirs.dirs") << text;
  }
  fs::path base_;
};

TEST_F(PicturesFolder, follows_the_xdg_user_directories_then_falls_back_to_home_pictures) {
  const std::string config = (base_ / "config").string();
  struct Row {
    const char* what;
    std::map<std::string, std::string> vars;
    const char* user_dirs;  // null: no file
    std::string expected;
  };
  // The rows that end in /home/ann/Pictures despite a setting show what is passed over: a relative
  // path, a folder that is home itself, and a value without quotes. The "$HOME/Bilder" row also
  // has a comment, another key and a carriage return before the newline to get past.
  const std::vector<Row> rows = {
      {"nothing set", {{"HOME", "/home/ann"}}, nullptr, "/home/ann/Pictures"},
      {"direct variable",
       {{"HOME", "/home/ann"}, {"XDG_PICTURES_DIR", "/data/pics"}},
       nullptr,
       "/data/pics"},
      {"relative variable is ignored",
       {{"HOME", "/home/ann"}, {"XDG_PICTURES_DIR", "pics"}},
       nullptr,
       "/home/ann/Pictures"},
      {"user-dirs with $HOME",
       {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", config}},
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\r\n",
       "/home/ann/Bilder"},
      {"user-dirs absolute",
       {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", config}},
       "XDG_PICTURES_DIR=\"/srv/photos\"\n",
       "/srv/photos"},
      {"user-dirs pointing at home itself",
       {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", config}},
       "XDG_PICTURES_DIR=\"$HOME/\"\n",
       "/home/ann/Pictures"},
      {"user-dirs unquoted",
       {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", config}},
       "XDG_PICTURES_DIR=$HOME/Bilder\n",
       "/home/ann/Pictures"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears the file of the row before; otherwise a row with a null user_dirs could still find
    // old settings.
    fs::remove_all(base_ / "config");
    if (row.user_dirs) {
      user_dirs(row.user_dirs);
    }
    auto folder = desktop::pictures_folder(env(row.vars));
    ASSERT_TRUE(folder.ok()) << folder.error().message;
    EXPECT_EQ(folder.value(), row.expected);
  }
}

TEST_F(PicturesFolder, without_home_or_a_direct_variable_it_says_what_is_missing) {
  auto folder = desktop::pictures_folder(env({}));
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error().message.find("HOME"), std::string::npos);
}

}  // namespace
