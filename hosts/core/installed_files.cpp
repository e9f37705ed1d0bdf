// The packaged assets' places for a built, copied or installed program.
#include "hosts/core/installed_files.hpp"

#include <filesystem>
#include <system_error>

#include "build_settings.hpp"

namespace hosts {
namespace fs = std::filesystem;

// Derives the places of assets and jars from the folder of the running executable, which Linux
// names through /proc/self/exe. packaged_assets_candidates only lists paths and first_folder then
// picks one that exists, while java_class_path checks the disk itself. An empty program folder
// leaves just the build tree's paths.
std::string program_folder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

namespace {

// <prefix>/share/<package id> for a program in <prefix>/bin.
fs::path installed_share(const std::string& program_folder) {
  fs::path here(program_folder);
  // Without this step the parent of "/usr/bin/" would be "/usr/bin", not "/usr", and the share
  // folder would be sought inside bin.
  if (!here.has_filename()) {
    here = here.parent_path();  // "/usr/bin/" as SDL gives it
  }
  return (here.parent_path() / "share" / build_settings::kPackageId).lexically_normal();
}

}  // namespace

std::vector<std::string> packaged_assets_candidates(const std::string& program_folder,
                                                    const std::string& build_assets) {
  std::vector<std::string> out;
  if (!program_folder.empty()) {
    fs::path here(program_folder);
    if (!here.has_filename()) {
      here = here.parent_path();
    }
    out.push_back((here / "assets").string());
    out.push_back((installed_share(program_folder) / "assets").string());
  }
  // Last, so a copied or installed program prefers its own assets.
  out.push_back(build_assets);
  return out;
}

std::vector<std::string> java_class_path(const std::string& program_folder,
                                         const std::vector<std::string>& build_jars) {
  if (program_folder.empty() || build_jars.empty()) {
    return build_jars;
  }
  const fs::path java = installed_share(program_folder) / "java";
  std::vector<std::string> installed;
  for (const std::string& jar : build_jars) {
    // Only the jar's file name is kept, and the order of `build_jars` carries over to the class
    // path.
    const fs::path there = java / fs::path(jar).filename();
    std::error_code ec;
    if (!fs::is_regular_file(there, ec)) {
      return build_jars;  // a partial install is no install: the build's, whole
    }
    installed.push_back(there.string());
  }
  return installed;
}

std::string first_folder(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    // With an error code, a candidate that cannot be examined is passed over instead of throwing.
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) {
      return candidate;
    }
  }
  return {};
}

}  // namespace hosts
