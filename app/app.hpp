// The app's registrations with the engine: its scenes by build index, its public operations by
// name, and its process-wide state by name. Hosts call these once at start.
#pragma once

#include "engine/core/operation_registry.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"

namespace app {

void register_scenes(engine::SceneRegistry& scenes);
void register_operations(engine::OperationRegistry& operations);
void register_process_state(engine::ProcessState& state);

// All three, into the process-wide state and the given registries; safe to call once only.
void register_all(engine::SceneRegistry& scenes, engine::OperationRegistry& operations);

}  // namespace app
