// Where a host program finds the packaged assets: beside the program (a copied build), in the
// installed layout (<prefix>/bin/program, <prefix>/share/<package id>/assets), or in the build
// tree the program was built in; and the Java classes of --java jvm, installed or built. Shared
// by the hosts.
#pragma once

#include <string>
#include <vector>

namespace hosts {

// The folder holding the running program; empty when the system does not say.
std::string program_folder();

// The places to look for the packaged assets folder, in order: `program_folder`/assets,
// `program_folder`/../share/<package id>/assets, then `build_assets`.
std::vector<std::string> packaged_assets_candidates(const std::string& program_folder,
                                                    const std::string& build_assets);

// The first candidate that is a folder; empty when none is.
std::string first_folder(const std::vector<std::string>& candidates);

// The class path of the embedded Java virtual machine: the jars of the same names under
// `program_folder`/../share/<package id>/java when every one is installed there, else
// `build_jars` (the build tree's) as they are.
std::vector<std::string> java_class_path(const std::string& program_folder,
                                         const std::vector<std::string>& build_jars);

}  // namespace hosts
