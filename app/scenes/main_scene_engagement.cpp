// The engagement controls of the main scene: sharing and the privacy policy on s2 (the rating
// dialog joins them later).
#include "app/engagement/share.hpp"
#include "app/scenes/main_scene.hpp"

namespace app {

void add_engagement_controls(MainSceneLayout& layout) {
  auto& menu = layout.screen(2);
  auto& share = add_labelled_button(menu, "btnShare", "Share", {0.0f, -100.0f, 0.0f});
  share.button()->add_binding(layout.binding("Share.OnShareClicked", share.add_component<Share>()));
  auto& policy = add_labelled_button(menu, "btnPolicy", "Privacy policy", {0.0f, -300.0f, 0.0f});
  policy.button()->add_binding(
      layout.binding("OpenPolicy.Click", policy.add_component<OpenPolicy>()));
}

}  // namespace app
