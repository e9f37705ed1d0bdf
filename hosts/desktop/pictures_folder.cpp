// The desktop's pictures folder from the XDG user directories.
#include "hosts/desktop/pictures_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace desktop {
namespace {

// Works out where pictures go by trying sources in order: the XDG_PICTURES_DIR variable, the entry
// in user-dirs.dirs, then Pictures under HOME. Each step answers nothing when its value is missing
// or unusable, which lets the next one try. The environment comes in as a lookup function, so the
// search can run on any set of variables.
std::optional<std::string> non_empty(const EnvLookup& env, const char* name) {
  auto value = env(name);
  if (value && value->empty()) {
    return std::nullopt;
  }
  return value;
}

// One value of user-dirs.dirs: "$HOME/Pictures" or "/abs/path", in double quotes.
std::optional<std::string> expand(const std::string& quoted,
                                  const std::optional<std::string>& home) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
    return std::nullopt;
  }
  const std::string value = quoted.substr(1, quoted.size() - 2);
  const std::string home_prefix = "$HOME";
  if (value.rfind(home_prefix, 0) == 0) {
    const std::string rest = value.substr(home_prefix.size());
    // The name must end right after $HOME, so "$HOMEdir" is refused.
    if (!home || (!rest.empty() && rest.front() != '/')) {
      return std::nullopt;
    }
    // "$HOME/" alone means the home folder itself, which the XDG rules treat as unset.
    if (rest.empty() || rest == "/") {
      return std::nullopt;
    }
    // With HOME=/home/u, "$HOME/Pictures" leaves the rest "/Pictures" and gives
    // "/home/u/Pictures".
    return *home + rest;
  }
  if (!value.empty() && value.front() == '/') {
    return value;
  }
  return std::nullopt;
}

std::optional<std::string> from_user_dirs(const EnvLookup& env,
                                          const std::optional<std::string>& home) {
  std::filesystem::path config;
  // A relative XDG_CONFIG_HOME is passed over in favour of .config under the home folder.
  if (auto xdg = non_empty(env, "XDG_CONFIG_HOME"); xdg && xdg->front() == '/') {
    config = *xdg;
  } else if (home) {
    config = std::filesystem::path(*home) / ".config";
  } else {
    return std::nullopt;
  }
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  std::optional<std::string> found;
  const std::string key = "XDG_PICTURES_DIR=";
  // If the file cannot be opened, the first read fails and nothing is found.
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.pop_back();
    }
    // The key must open the line, so commented or indented entries do not count.
    if (line.rfind(key, 0) == 0) {
      found = expand(line.substr(key.size()), home);  // the last entry wins, as in a shell
    }
  }
  return found;
}

}  // namespace

engine::Result<std::string> pictures_folder(const EnvLookup& env) {
  if (auto direct = non_empty(env, "XDG_PICTURES_DIR"); direct && direct->front() == '/') {
    return *direct;
  }
  const auto home = non_empty(env, "HOME");
  if (auto listed = from_user_dirs(env, home)) {
    return *listed;
  }
  // Reached when neither the variable nor the file gave a folder; whether this one exists is not
  // checked.
  if (home) {
    return (std::filesystem::path(*home) / "Pictures").string();
  }
  return engine::make_error(
      "cannot find a pictures folder: HOME is not set and no XDG_PICTURES_DIR is given");
}

engine::Result<std::string> pictures_folder() {
  return pictures_folder([](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // Null must be caught here, because a std::string cannot be built from it.
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
}

}  // namespace desktop
