// The skins subsystem's operations and process-wide state.
#include "app/registration.hpp"
#include "app/skins/save_skin.hpp"

namespace app {

void register_skins_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_skins_operations(engine::OperationRegistry& /*operations*/) {}

void register_skins_state(engine::ProcessState& state) {
  state.add("SaveSkin.isSkin1", &SaveSkin::isSkin1, false);
  state.add("SaveSkin.isSkin2", &SaveSkin::isSkin2, false);
  state.add("SaveSkin.isSkin3", &SaveSkin::isSkin3, false);
  state.add("SaveSkin.isSkin4", &SaveSkin::isSkin4, false);
  state.add("SaveSkin.isSkin5", &SaveSkin::isSkin5, false);
}

}  // namespace app
