// The app's registrations: each subsystem registers its own scenes, operations and state.
#include "app/app.hpp"

#include "app/registration.hpp"

#include <set>

namespace app {

// Hands each registry to the same six subsystems in one fixed order. Scene and operation
// registration forwards on every call; process state alone is guarded against a repeat.
void register_scenes(engine::SceneRegistry& scenes) {
  register_shell_scenes(scenes);
  register_catalogue_scenes(scenes);
  register_install_scenes(scenes);
  register_skins_scenes(scenes);
  register_engagement_scenes(scenes);
  register_scenes_scenes(scenes);
}

void register_operations(engine::OperationRegistry& operations) {
  register_shell_operations(operations);
  register_catalogue_operations(operations);
  register_install_operations(operations);
  register_skins_operations(operations);
  register_engagement_operations(operations);
  register_scenes_operations(operations);
}

void register_process_state(engine::ProcessState& state) {
  // Registries are remembered by address, so a second, different registry is still filled.
  // insert() reports false for a known address, and that ends the call before a subsystem
  // registers twice.
  static std::set<const engine::ProcessState*> registered;
  if (!registered.insert(&state).second) {
    return;
  }
  register_shell_state(state);
  register_catalogue_state(state);
  register_install_state(state);
  register_skins_state(state);
  register_engagement_state(state);
  register_scenes_state(state);
}

}  // namespace app
