// The window that opens when the desktop opens a pack file with the app (addon_desktop FILE):
// the file is installed into the game as the app's own Install does it (the same game-folder
// search, the same importer, the same choice among several installs) and the window holds just
// the outcome sheet, in the phone's language; it closes when the person closes the sheet.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "hosts/desktop/folders.hpp"
#include "hosts/desktop/options.hpp"

namespace desktop {

class FileInstallWindow {
 public:
  // Opens the window and starts the import of options.file. Throws std::runtime_error saying
  // what failed when SDL or the window cannot start, or --game-dir is no folder.
  FileInstallWindow(const Options& options, const Folders& folders, std::string language,
                    std::ostream& out);
  ~FileInstallWindow();
  FileInstallWindow(const FileInstallWindow&) = delete;
  FileInstallWindow& operator=(const FileInstallWindow&) = delete;

  // Until the person closes the sheet or the window: 0 when the pack is in the game (installed,
  // updated or already there), 1 when it is not.
  int run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
