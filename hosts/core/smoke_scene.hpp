// A small scene of the hosts' own, used only by tests: it exercises taps, the back key, drags,
// sequences, process state and the screen expectations without any of the app. It is laid out
// to be looked at too (screenshots, the desktop window), with texts in three scripts.
#pragma once

#include "engine/core/operation_registry.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"

namespace hosts {

inline constexpr int kSmokeSceneIndex = 90;

void register_smoke_scene(engine::SceneRegistry& scenes, engine::OperationRegistry& operations);
void register_smoke_process_state(engine::ProcessState& state);

}  // namespace hosts
