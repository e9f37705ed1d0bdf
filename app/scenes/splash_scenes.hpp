// The two splash scenes the app opens through: build index 0 (the first splash, which starts
// analytics and goes on to 1) and build index 1 (the second splash, which goes on to the main
// scene, 2). Each shows the app's title over a block picture and a loading text.
#pragma once

#include "engine/core/scene.hpp"

namespace app {

inline constexpr int kFirstSplashSceneIndex = 0;
inline constexpr int kSecondSplashSceneIndex = 1;

void build_first_splash_scene(engine::Scene& scene);
void build_second_splash_scene(engine::Scene& scene);

}  // namespace app
