// The content opener's Java class (its name is a build setting) as our hosts provide it: the
// static OpenContent(activity, path) checks its arguments as the Android plug-in does and hands
// the file to the host's handler (the desktop's file handler, or a recorder in the headless host).
#pragma once

#include <functional>
#include <string>

#include "engine/core/result.hpp"
#include "sdk/java/java_host.hpp"

namespace sdk::java {

// Opens an absolute path with whatever handles its type; a failure becomes the Java exception
// that OpenContent throws.
using FileHandoff = std::function<engine::Result<void>(const std::string& absolute_path)>;

JavaClass content_opener_class(FileHandoff hand_off);

}  // namespace sdk::java
