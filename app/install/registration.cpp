// This subsystem's scenes, operations and process-wide state.
#include "app/registration.hpp"

namespace app {

void register_install_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_install_operations(engine::OperationRegistry& /*operations*/) {}

void register_install_state(engine::ProcessState& /*state*/) {}

}  // namespace app
