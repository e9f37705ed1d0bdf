// The scene layouts by build index.
#include "app/registration.hpp"
#include "app/scenes/main_scene.hpp"

namespace app {

void register_scenes_scenes(engine::SceneRegistry& scenes) {
  scenes.add(kMainSceneIndex, build_main_scene);
}

void register_scenes_operations(engine::OperationRegistry& /*operations*/) {}

void register_scenes_state(engine::ProcessState& /*state*/) {}

}  // namespace app
