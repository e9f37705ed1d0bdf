// The desktop's Java side: a bridge holding the engine's activity class (one running activity,
// whose share chooser opens the host's share sheet), Intent, and the content opener's class,
// which opens files with the desktop's handler for their type.
#pragma once

#include <memory>

#include "sdk/java/desktop_file_opener.hpp"
#include "sdk/java/engine_activity.hpp"
#include "sdk/java/intent.hpp"
#include "sdk/java/java_host.hpp"

namespace sdk::java {

class DesktopJava {
 public:
  // `share_sheet` shows what the app shares; the host draws it.
  explicit DesktopJava(ShareSheet share_sheet);
  DesktopJava(const DesktopJava&) = delete;
  DesktopJava& operator=(const DesktopJava&) = delete;

  JavaHost& bridge() { return host_; }
  DesktopFileOpener& opener() { return opener_; }

 private:
  ObjectPtr activity_ = std::make_shared<EngineActivity>();
  DesktopFileOpener opener_;
  JavaHost host_;  // last: its classes refer to the two above
};

}  // namespace sdk::java
