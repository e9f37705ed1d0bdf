// The desktop app's log kept on disk as well as printed: every record line also goes into
// addon_desktop.log in the app's state folder ($XDG_STATE_HOME/<package id>), readable by its
// owner only, so what happened in a run started from the desktop's menu can still be read.
#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "engine/core/result.hpp"

namespace desktop {

inline constexpr const char* kLogFile = "addon_desktop.log";
// A log that has grown past this at start is moved to addon_desktop.log.old and begun again.
inline constexpr std::uintmax_t kLogFileLimit = 1 << 20;

// Writes what it is given to both buffers; a failure of one does not stop the other.
class TeeBuffer : public std::streambuf {
 public:
  TeeBuffer(std::streambuf* first, std::streambuf* second) : first_(first), second_(second) {}

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf* first_;
  std::streambuf* second_;
};

// Opens the log in `state_folder` for appending (made 0600 whatever the umask). The error says
// which file and the system's reason.
engine::Result<std::unique_ptr<std::ofstream>> open_log_file(const std::string& state_folder);

}  // namespace desktop
