// The catalogue's operations and process-wide state.
#include "app/registration.hpp"
#include "app/catalogue/select_mod.hpp"

namespace app {

// Connects the string names of the nine selection handlers to SelectMod's member functions and
// lists its two statics with the process state; the scene function adds nothing.
void register_catalogue_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_catalogue_operations(engine::OperationRegistry& ops) {
  ops.add("SelectMod.mod1", &SelectMod::mod1);
  ops.add("SelectMod.mod2", &SelectMod::mod2);
  ops.add("SelectMod.mod3", &SelectMod::mod3);
  ops.add("SelectMod.mod4", &SelectMod::mod4);
  ops.add("SelectMod.skin1", &SelectMod::skin1);
  ops.add("SelectMod.skin2", &SelectMod::skin2);
  ops.add("SelectMod.skin3", &SelectMod::skin3);
  ops.add("SelectMod.skin4", &SelectMod::skin4);
  ops.add("SelectMod.skin5", &SelectMod::skin5);
}

void register_catalogue_state(engine::ProcessState& state) {
  // The 0 matches the statics' own initialisers and lies outside what the handlers write, 1 to 4
  // and 1 to 5.
  state.add("SelectMod.MOD", &SelectMod::MOD, 0);
  state.add("SelectMod.SKIN", &SelectMod::SKIN, 0);
}

}  // namespace app
