// The desktop's Java classes.
#include "sdk/java/desktop_java.hpp"

#include "sdk/java/content_opener.hpp"

namespace sdk::java {

// The lambdas capture this and read activity_ and opener_ at call time, which is why the object
// can't be copied.
DesktopJava::DesktopJava(ShareSheet share_sheet) {
  host_.define(
      engine_activity_class([this] { return activity_; }, share_chooser(std::move(share_sheet))));
  host_.define(intent_class());
  host_.define(
      content_opener_class([this](const std::string& path) { return opener_.open(path); }));
}

}  // namespace sdk::java
