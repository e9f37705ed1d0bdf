// The app's registrations: each subsystem adds its own scenes, operations and state here.
#include "app/app.hpp"

namespace app {

void register_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_operations(engine::OperationRegistry& /*operations*/) {}

void register_process_state(engine::ProcessState& /*state*/) {}

void register_all(engine::SceneRegistry& scenes, engine::OperationRegistry& operations) {
  register_scenes(scenes);
  register_operations(operations);
  register_process_state(engine::ProcessState::instance());
}

}  // namespace app
