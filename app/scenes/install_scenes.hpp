// The scenes that a completed install progress screen loads (build indexes 11, 16 and 21): the
// add-on being installed, what happens next, and the button that hands the file to the game.
#pragma once

#include "engine/core/scene.hpp"

namespace app {

inline constexpr int kInstallSceneCurrent = 11;  // LoadFile: the current selection
inline constexpr int kInstallSceneAddOn2 = 16;   // LoadFileMC_2: add-on 2
inline constexpr int kInstallSceneAddOn3 = 21;   // LoadFileMC_3: add-on 3

void register_install_loading_scenes(engine::SceneRegistry& scenes);

}  // namespace app
