// The desktop's Java classes.
#include "sdk/java/desktop_java.hpp"

#include "sdk/java/content_opener.hpp"

namespace sdk::java {

DesktopJava::DesktopJava() {
  host_.define(engine_activity_class([this] { return activity_; }));
  host_.define(
      content_opener_class([this](const std::string& path) { return opener_.open(path); }));
}

}  // namespace sdk::java
