// The Java classes our hosts provide where there is no Java VM, defined once for every host: the
// engine's activity (one running activity; its share chooser goes to the host's share sheet),
// Intent, and the content opener's class handing files to the host's opener.
#pragma once

#include <memory>

#include "sdk/java/content_opener.hpp"
#include "sdk/java/engine_activity.hpp"
#include "sdk/java/intent.hpp"
#include "sdk/java/java_host.hpp"

namespace hosts {

class HostJava {
 public:
  // Without `share_sheet` the activity starts nothing (every intent fails as one no activity
  // handles).
  HostJava(sdk::java::ShareSheet share_sheet, sdk::java::FileHandoff hand_off);
  HostJava(const HostJava&) = delete;
  HostJava& operator=(const HostJava&) = delete;

  sdk::java::JavaHost& bridge() { return bridge_; }

 private:
  sdk::java::ObjectPtr activity_ = std::make_shared<sdk::java::EngineActivity>();
  sdk::java::JavaHost bridge_;  // last: its classes refer to the activity
};

}  // namespace hosts
