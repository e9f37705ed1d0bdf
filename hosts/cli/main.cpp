// addon_import: installs an add-on file into the game's data folder from the command line.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/cli/import_command.hpp"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return cli::run_import(args, hosts::process_environment, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cout << "refused: " << e.what() << "\n";
    return cli::kRefused;
  }
}
