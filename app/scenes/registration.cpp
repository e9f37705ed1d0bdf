// The scene layouts by build index.
#include "app/registration.hpp"
#include "app/scenes/install_scenes.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/splash_scenes.hpp"

namespace app {

// Ties the build indices of the two splash scenes and the main scene to the functions that lay
// them out, then hands the same registry on for the install and loading scenes.
void register_scenes_scenes(engine::SceneRegistry& scenes) {
  scenes.add(kFirstSplashSceneIndex, build_first_splash_scene);
  scenes.add(kSecondSplashSceneIndex, build_second_splash_scene);
  scenes.add(kMainSceneIndex, build_main_scene);
  register_install_loading_scenes(scenes);
}

void register_scenes_operations(engine::OperationRegistry& /*operations*/) {}

void register_scenes_state(engine::ProcessState& /*state*/) {}

}  // namespace app
