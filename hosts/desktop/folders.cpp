// Finding and making the desktop app's folders.
#include "hosts/desktop/folders.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "hosts/desktop/consent_memory.hpp"

namespace desktop {
namespace fs = std::filesystem;

namespace {

bool is_folder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::string absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return (ec ? fs::path(path) : p).lexically_normal().string();
}

}  // namespace

std::optional<std::string> xdg_base_folder(const hosts::Environment& environment,
                                           const char* variable, const char* under_home) {
  if (auto value = environment(variable); value && fs::path(*value).is_absolute()) {
    return value;
  }
  if (auto home = environment("HOME"); home && fs::path(*home).is_absolute()) {
    return (fs::path(*home) / under_home).string();
  }
  return std::nullopt;
}

engine::Result<void> make_private_folder(const std::string& folder) {
  if (folder.empty()) {
    return engine::make_error("no folder named");
  }
  // Each missing folder on the way is made for its owner only, as the XDG rules ask of a base
  // folder the app has to make; an existing one above is left as it is.
  fs::path made;
  for (const fs::path& part : fs::path(folder).lexically_normal()) {
    made /= part;
    if (part.empty() || made == made.root_path()) {
      continue;
    }
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return engine::make_error(made.string() + ": " + std::strerror(errno));
    }
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    return engine::make_error(folder + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(st.st_mode)) {
    return engine::make_error(folder + ": " + std::strerror(ENOTDIR));
  }
  // A folder others share (/tmp, say) or someone else's is never made private: that would take
  // it from them.
  if ((st.st_mode & S_ISVTX) != 0 || st.st_uid != ::geteuid()) {
    return engine::make_error(
        folder + " is " +
        ((st.st_mode & S_ISVTX) != 0 ? "a folder others share" : "someone else's folder") +
        "; name a folder of your own");
  }
  // mkdir's mode passes through the umask, and a folder made earlier may be open to others.
  if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
    return engine::make_error(folder + ": cannot keep it private: " + std::strerror(errno));
  }
  return {};
}

engine::Result<Folders> resolve_folders(const std::string& assets,
                                        const std::vector<std::string>& assets_candidates,
                                        const std::string& data, const std::string& default_data) {
  Folders folders;
  if (!assets.empty()) {
    if (!is_folder(assets)) {
      return engine::make_error("--assets " + assets + " is not a folder");
    }
    folders.assets = absolute(assets);
  } else {
    std::string tried;
    for (const auto& candidate : assets_candidates) {
      if (is_folder(candidate)) {
        folders.assets = absolute(candidate);
        break;
      }
      tried += (tried.empty() ? "" : ", ") + candidate;
    }
    if (folders.assets.empty()) {
      return engine::make_error("no packaged assets folder (looked in " +
                                (tried.empty() ? std::string("no place") : tried) +
                                "); build the package or pass --assets DIR");
    }
  }

  const std::string& chosen = data.empty() ? default_data : data;
  if (chosen.empty()) {
    return engine::make_error("no private data folder; pass --data DIR");
  }
  // The private data folder and its preferences hold the person's answers: theirs alone.
  const std::string prefs =
      (fs::path(chosen) / fs::path(kConsentMemoryFile).parent_path()).string();
  for (const std::string& folder : {chosen, prefs}) {
    if (auto made = make_private_folder(folder); !made) {
      return engine::make_error("cannot make the private data folder " + chosen + " (" +
                                made.error().message + ")");
    }
  }
  folders.data = absolute(chosen);
  // NOTE: lexically_normal keeps a trailing separator; the app joins names onto the folder.
  while (folders.data.size() > 1 && folders.data.back() == '/') {
    folders.data.pop_back();
  }
  while (folders.assets.size() > 1 && folders.assets.back() == '/') {
    folders.assets.pop_back();
  }
  return folders;
}

}  // namespace desktop
