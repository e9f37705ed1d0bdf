// Scene loading by number and quitting, through the engine and the device.
#include "app/shell/load_notad.hpp"

#include "engine/core/engine.hpp"
#include "platform/device.hpp"
#include "platform/services.hpp"

namespace app {

void load_notad::LoadScene(int level) {
  engine().request_scene_load(level);
}

void load_notad::Exit() {
  platform::device().quit();
}

}  // namespace app
