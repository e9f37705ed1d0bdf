// Where the programs look for their assets: beside themselves, in the installed layout of their
// prefix, then in the build tree, whichever way the system names the program's folder.
#include "hosts/core/installed_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.hpp"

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

}  // namespace
