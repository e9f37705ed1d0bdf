// The skins' screens of the main scene: skins 1 to 5 on s4 .. s8, and the preview s13.
#include <string>

#include "app/scenes/main_scene.hpp"

namespace app {

void add_skin_screens(MainSceneLayout& layout) {
  auto& preview = layout.screen(13);
  for (int skin = 1; skin <= 5; ++skin) {
    auto& screen = layout.screen(skin + 3);
    const std::string n = std::to_string(skin);
    add_title(screen, "Skin " + n);
    // The skins form a ring: the last one leads back to the first.
    auto& next = layout.screen(skin == 5 ? 4 : skin + 4);
    add_nav_button(layout, screen, "btnNextSkin" + n, "Next", {0.0f, -400.0f, 0.0f}, next);
    add_nav_button(layout, screen, "btnPreviewSkin" + n, "Preview", {0.0f, -600.0f, 0.0f}, preview);
    add_nav_button(layout, screen, "btnBackS" + std::to_string(skin + 3), "Back",
                   {0.0f, kBackButtonY, 0.0f}, layout.screen(2));
  }
  add_title(preview, "Preview");
  add_nav_button(layout, preview, "btnBackS13", "Back", {0.0f, kBackButtonY, 0.0f},
                 layout.screen(4));
}

}  // namespace app
