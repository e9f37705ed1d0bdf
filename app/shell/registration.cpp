// This subsystem's scenes, operations and process-wide state.
#include "app/registration.hpp"

namespace app {

void register_shell_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_shell_operations(engine::OperationRegistry& /*operations*/) {}

void register_shell_state(engine::ProcessState& /*state*/) {}

}  // namespace app
