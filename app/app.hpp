// The app's registrations with the engine: its scenes by build index, its public operations by
// name, and its process-wide state by name. Hosts call these once at start.
#pragma once

#include "engine/core/operation_registry.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"

namespace app {

void register_scenes(engine::SceneRegistry& scenes);
void register_operations(engine::OperationRegistry& operations);
// Registers the app's statics with `state`. Process state lives as long as the process, so a
// second call for the same registry does nothing: every host, test fixture and benchmark may
// call it.
void register_process_state(engine::ProcessState& state);

}  // namespace app
