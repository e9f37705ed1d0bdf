// Checking an add-on file before the game is handed it: the host installs a checker (the pack
// library on every host, phones included) that keeps from the game only a file that would do
// harm. What the packs inside say is the game's to judge: it takes formats and fields no app
// knows yet.
#pragma once

#include <string>

#include "engine/core/result.hpp"

namespace platform {

class AddonCheck {
 public:
  virtual ~AddonCheck() = default;

  // Reads the add-on at `path`, which the person knows as `file_name` (the packaged name). An
  // error says, in a player's words, what is damaged or hostile in it, naming the file. Called
  // on the copy's transfer thread, so whatever an implementation keeps is behind a lock.
  virtual engine::Result<void> check(const std::string& path, const std::string& file_name) = 0;
};

}  // namespace platform
