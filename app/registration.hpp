// Each subsystem's registrations, called by app.cpp in subsystem order.
#pragma once

#include "engine/core/operation_registry.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"

namespace app {

// Declares three registration functions per subsystem by pasting its name into each: install gives
// register_install_scenes, register_install_operations and register_install_state. The macro is
// undefined after its last use, so including files do not inherit it.
#define APP_DECLARE_REGISTRATIONS(sub)                                     \
  void register_##sub##_scenes(engine::SceneRegistry& scenes);             \
  void register_##sub##_operations(engine::OperationRegistry& operations); \
  void register_##sub##_state(engine::ProcessState& state);

APP_DECLARE_REGISTRATIONS(shell)
APP_DECLARE_REGISTRATIONS(catalogue)
APP_DECLARE_REGISTRATIONS(install)
APP_DECLARE_REGISTRATIONS(skins)
APP_DECLARE_REGISTRATIONS(engagement)
APP_DECLARE_REGISTRATIONS(scenes)

#undef APP_DECLARE_REGISTRATIONS

}  // namespace app
