// The hosts' Java classes.
#include "hosts/core/host_java.hpp"

namespace hosts {

// Defines the three Java classes on the bridge. The activity class's lambda captures `this`, so
// the object must stay at one address while the bridge is in use.
HostJava::HostJava(sdk::java::ShareSheet share_sheet, sdk::java::FileHandoff hand_off) {
  sdk::java::ActivityStarter starter;
  if (share_sheet) {
    starter = sdk::java::share_chooser(std::move(share_sheet));
  }
  bridge_.define(
      sdk::java::engine_activity_class([this] { return activity_; }, std::move(starter)));
  bridge_.define(sdk::java::intent_class());
  bridge_.define(sdk::java::content_opener_class(std::move(hand_off)));
}

}  // namespace hosts
