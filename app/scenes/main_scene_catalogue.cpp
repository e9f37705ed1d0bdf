// The catalogue's screens of the main scene: the add-on list s3 and the add-on detail s9 / s10.
#include <string>

#include "app/catalogue/select_mod.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/shell/main_menu.hpp"

namespace app {

void add_catalogue_screens(MainSceneLayout& layout) {
  auto& list = layout.screen(3);
  auto& detail = layout.screen(9);
  auto& more = layout.screen(10);

  // s3: one button per add-on; each picks the add-on, then opens the detail through the gate.
  add_title(list, "Add-ons");
  auto& select = list.add_component<SelectMod>();
  const char* const picks[] = {"SelectMod.mod1", "SelectMod.mod2", "SelectMod.mod3",
                               "SelectMod.mod4"};
  for (int n = 1; n <= 4; ++n) {
    auto& button =
        add_labelled_button(list, "btnMod" + std::to_string(n), "Add-on " + std::to_string(n),
                            {0.0f, 450.0f - 200.0f * static_cast<float>(n - 1), 0.0f});
    button.button()->add_binding(layout.binding(picks[n - 1], select));
    button.button()->add_binding(layout.binding("MainMenu.LoadScene", layout.main_menu, &detail));
  }
  add_nav_button(layout, list, "btnBackS3", "Back", {0.0f, kBackButtonY, 0.0f}, layout.screen(2));

  // s9: the detail with its first paragraph; s10: the second paragraph.
  add_title(detail, "Add-on");
  auto& download = add_labelled_button(detail, "btnDownload", "Download", {0.0f, -400.0f, 0.0f});
  download.button()->add_binding(layout.binding("MainMenu.LoadingFile", layout.main_menu));
  add_nav_button(layout, detail, "btnMoreS9", "More", {0.0f, -600.0f, 0.0f}, more);
  add_nav_button(layout, detail, "btnBackS9", "Back", {0.0f, kBackButtonY, 0.0f}, list);

  add_title(more, "About the add-on");
  auto& download_more =
      add_labelled_button(more, "btnDownloadS10", "Download", {0.0f, -400.0f, 0.0f});
  download_more.button()->add_binding(layout.binding("MainMenu.LoadingFile", layout.main_menu));
  add_nav_button(layout, more, "btnBackS10", "Back", {0.0f, kBackButtonY, 0.0f}, detail);
}

}  // namespace app
