// This subsystem's scenes, operations and process-wide state.
#include "app/registration.hpp"

namespace app {

void register_engagement_scenes(engine::SceneRegistry& /*scenes*/) {}

void register_engagement_operations(engine::OperationRegistry& /*operations*/) {}

void register_engagement_state(engine::ProcessState& /*state*/) {}

}  // namespace app
