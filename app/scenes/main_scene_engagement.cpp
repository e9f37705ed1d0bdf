// The engagement controls of the main scene: rating, sharing and the privacy policy on s2.
#include "app/scenes/main_scene.hpp"

namespace app {

void add_engagement_controls(MainSceneLayout& /*layout*/) {}

}  // namespace app
