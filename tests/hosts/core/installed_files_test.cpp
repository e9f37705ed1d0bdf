// Where the programs look for their assets: beside themselves, in the installed layout of their
// prefix, then in the build tree, whichever way the system names the program's folder; and the
// Java classes, installed when all of them are, else the build's.
#include "hosts/core/installed_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "build_settings.hpp"
#include "tests/packs/pack_fixtures.hpp"

namespace {

TEST(InstalledFiles, look_beside_the_program_then_under_its_prefix_then_in_the_build) {
  const std::string share = std::string("/opt/app/share/") + build_settings::kPackageId + "/assets";
  for (const char* folder : {"/opt/app/bin", "/opt/app/bin/"}) {
    SCOPED_TRACE(folder);
    const std::vector<std::string> expected{"/opt/app/bin/assets", share, "/build/package/assets"};
    EXPECT_EQ(hosts::packaged_assets_candidates(folder, "/build/package/assets"), expected);
  }
  EXPECT_EQ(hosts::packaged_assets_candidates("", "/build/package/assets"),
            std::vector<std::string>{"/build/package/assets"});
  EXPECT_EQ(hosts::first_folder({"/no/such/folder", "/"}), "/");
  EXPECT_EQ(hosts::first_folder({"/no/such/folder"}), "");
}

TEST(InstalledFiles, the_java_classes_are_the_installed_jars_only_when_every_one_is_there) {
  namespace fs = std::filesystem;
  tests::packs::TempFolder temp;
  const fs::path prefix = temp.path() / "prefix";
  const fs::path java = prefix / "share" / build_settings::kPackageId / "java";
  fs::create_directories(prefix / "bin");
  fs::create_directories(java);
  const std::vector<std::string> build{"/build/java/stand_ins.jar", "/build/java/opener.jar"};
  const std::string bin = (prefix / "bin").string();

  EXPECT_EQ(hosts::java_class_path(bin, build), build) << "nothing installed";
  std::ofstream(java / "stand_ins.jar") << "jar";
  EXPECT_EQ(hosts::java_class_path(bin, build), build) << "half installed";
  std::ofstream(java / "opener.jar") << "jar";
  const std::vector<std::string> installed{(java / "stand_ins.jar").string(),
                                           (java / "opener.jar").string()};
  EXPECT_EQ(hosts::java_class_path(bin, build), installed);
  EXPECT_EQ(hosts::java_class_path(bin + "/", build), installed);
  EXPECT_EQ(hosts::java_class_path("", build), build) << "the system did not say where we are";
}

}  // namespace
