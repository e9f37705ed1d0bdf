// Checking an add-on file before the game is handed it: the host installs a checker that reads
// the file as the game's importer would (the pack library on every host, phones included).
#pragma once

#include <string>

#include "engine/core/result.hpp"

namespace platform {

class AddonCheck {
 public:
  virtual ~AddonCheck() = default;

  // Reads the add-on at `path`, which the person knows as `file_name` (the packaged name). An
  // error says, in a player's words, why the game would refuse it, naming the file. Called on
  // the copy's transfer thread, so an implementation keeps no state between calls.
  virtual engine::Result<void> check(const std::string& path, const std::string& file_name) = 0;
};

}  // namespace platform
