// A Java bridge for tests: answers the calls the share sheet makes with fresh handles and fixed
// strings, records every call in order, counts live handles, and can fail a chosen member.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/java_bridge.hpp"

namespace testing_support {

class RecordingJavaBridge : public platform::JavaBridge {
 public:
  engine::Result<platform::JavaHandle> find_class(const std::string& name) override;
  engine::Result<platform::JavaHandle> new_object(platform::JavaHandle cls,
                                                  const platform::JavaArgs& args) override;
  engine::Result<platform::JavaValue> get_static_field(platform::JavaHandle cls,
                                                       const std::string& name,
                                                       platform::JavaType type) override;
  engine::Result<platform::JavaValue> call_method(platform::JavaHandle object,
                                                  const std::string& name,
                                                  platform::JavaType result,
                                                  const platform::JavaArgs& args) override;
  engine::Result<platform::JavaValue> call_static_method(platform::JavaHandle cls,
                                                         const std::string& name,
                                                         platform::JavaType result,
                                                         const platform::JavaArgs& args) override;
  void release(platform::JavaHandle handle) override;

  std::size_t live_handles() const { return live_.size(); }
  // "find_class android.content.Intent", "call #3.putExtra(\"x\", \"y\")", ...
  std::vector<std::string> calls;
  // A member name (or class name) whose call fails.
  std::string fail_on;
  int double_releases = 0;

 private:
  platform::JavaHandle make(const std::string& what);
  std::string describe(const platform::JavaArgs& args) const;
  platform::JavaHandle next_ = 1;
  std::map<platform::JavaHandle, std::string> live_;
  std::set<platform::JavaHandle> released_;
};

}  // namespace testing_support
