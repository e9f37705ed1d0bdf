// The packaged assets' places for a built, copied or installed program.
#include "hosts/core/installed_files.hpp"

#include <filesystem>
#include <system_error>

#include "build_settings.hpp"

namespace hosts {
namespace fs = std::filesystem;

std::string program_folder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::vector<std::string> packaged_assets_candidates(const std::string& program_folder,
                                                    const std::string& build_assets) {
  std::vector<std::string> out;
  if (!program_folder.empty()) {
    fs::path here(program_folder);
    if (!here.has_filename()) {
      here = here.parent_path();  // "/usr/bin/" as SDL gives it
    }
    out.push_back((here / "assets").string());
    out.push_back(
        (here.parent_path() / "share" / build_settings::kPackageId / "assets").lexically_normal());
  }
  out.push_back(build_assets);
  return out;
}

std::string first_folder(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) {
      return candidate;
    }
  }
  return {};
}

}  // namespace hosts
