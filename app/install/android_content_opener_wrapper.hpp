// The bridge to the content-opener plug-in: hands one file to Android (or the host standing in
// for it), which opens it with the app that handles its type, the game. The plug-in's class
// handle and the running activity are fetched on first use and cached for the life of the
// process; every other handle is released before the call that made it returns.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/java_bridge.hpp"

namespace app {

// A Java call that failed; it passes out of OpenContent to the caller, as the plug-in's
// exception would.
using platform::JavaCallFailed;

class AndroidContentOpenerWrapper {
 public:
  AndroidContentOpenerWrapper() = delete;

  // Never released; empty until their first successful use.
  static inline platform::JavaHandle m_ajc = 0;
  static inline platform::JavaHandle m_context = 0;

  // The plug-in's Java class (its name is a build setting). Throws JavaCallFailed when the class
  // cannot be found; m_ajc then stays empty and the next use tries again.
  static platform::JavaHandle AJC();
  // The running activity, read from the engine's activity class. The temporary class handle is
  // released whether or not the read succeeds; a failure (or no running activity) throws and
  // leaves m_context empty, so the next use tries again.
  static platform::JavaHandle Context();

  // Logs an error and calls nothing when `filePath` is empty or names no file this process can
  // see; otherwise calls the plug-in's static OpenContent(activity, filePath). Its failures throw.
  static void OpenContent(const std::string& filePath);
};

}  // namespace app
