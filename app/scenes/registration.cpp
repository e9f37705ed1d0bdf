// This subsystem's scenes, operations and process-wide state.
#include "app/registration.hpp"

namespace app {

void register_scenes_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_scenes_operations(engine::OperationRegistry& /*operations*/) {}

void register_scenes_state(engine::ProcessState& /*state*/) {}

}  // namespace app
