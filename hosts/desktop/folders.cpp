// Finding and making the desktop app's folders.
#include "hosts/desktop/folders.hpp"

#include <filesystem>
#include <system_error>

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
  std::error_code ec;
  fs::create_directories(chosen, ec);
  if (ec || !is_folder(chosen)) {
    return engine::make_error("cannot make the private data folder " + chosen +
                              (ec ? ": " + ec.message() : std::string(": not a folder")));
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
