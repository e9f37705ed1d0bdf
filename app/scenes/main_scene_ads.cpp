// The advertising controls of the main scene: the rewarded video that pays for the chosen skin
// (on the preview s13) and for the install (on the gate s14).
#include "app/scenes/main_scene.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/shell/main_menu.hpp"

namespace app {

void add_advertising_controls(MainSceneLayout& layout) {
  // A finished video saves the lowest chosen skin and returns to its screen, or runs the
  // install the gate is holding; without a video to show the person stays where they are.
  auto& skin_video =
      add_labelled_button(layout, layout.screen(13), "btnWatchVideo",
                          scene_texts::local(scene_texts::kWatchToSave), {0.0f, -420.0f, 0.0f});
  skin_video.button()->add_binding(layout.binding("MainMenu.showRewardedVideo", layout.main_menu));

  auto& install_video =
      add_labelled_button(layout, layout.screen(14), "btnWatchVideoS14",
                          scene_texts::local(scene_texts::kWatchToInstall), {0.0f, -385.0f, 0.0f});
  install_video.button()->add_binding(
      layout.binding("MainMenu.showRewardedVideo", layout.main_menu));
}

}  // namespace app
