// What the game already holds, as far as the host can see it: the desktop through the game's
// data folder and the pack library, the headless host through a flow's game folder. A phone's
// host may have no way to tell; with no service installed the app shows nothing of it.
#pragma once

#include <string>

namespace platform {

class GameContents {
 public:
  virtual ~GameContents() = default;

  // Whether the game holds every pack of the packaged add-on `file_name` (a file of the
  // packaged assets folder) at the version the package carries. False when it cannot tell (no
  // game found, the packaged file unreadable). Called on the frame thread when a screen is
  // shown; an implementation reads only small files.
  virtual bool holds_addon(const std::string& file_name) = 0;
};

}  // namespace platform
