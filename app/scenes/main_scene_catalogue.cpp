// The catalogue's screens of the main scene: the add-on list s3 with the four names, the add-on
// detail s9 with the current add-on's picture and first paragraph, and s10 with its large
// picture.
#include <array>
#include <string>

#include "app/catalogue/select_mod.hpp"
#include "app/catalogue/set_about.hpp"
#include "app/catalogue/set_select_mod_name.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/shell/main_menu.hpp"
#include "app/skins/select1024.hpp"

namespace app {
namespace {

// One hidden image per add-on, named and drawn from the packaged pictures; the components show
// the current one.
std::array<engine::Image*, 4> add_pictures(engine::ScreenObject& screen,
                                           const std::array<const char*, 4>& names,
                                           const char* picture_suffix, engine::Vec3 position,
                                           engine::Vec2 size) {
  std::array<engine::Image*, 4> images{};
  for (std::size_t i = 0; i < images.size(); ++i) {
    auto& object = screen.add_child(names[i]);
    object.set_local_position(position);
    object.set_size(size);
    images[i] = &object.add_image();
    images[i]->set_sprite("addon" + std::to_string(i + 1) + picture_suffix);
    object.set_active(false);
  }
  return images;
}

}  // namespace

void add_catalogue_screens(MainSceneLayout& layout) {
  auto& list = layout.screen(3);
  auto& detail = layout.screen(9);
  auto& more = layout.screen(10);

  // s3: one button per add-on; each picks the add-on, then opens the detail through the gate.
  // The list writes the names into the buttons' labels when it is first shown.
  add_title(list, "Add-ons");
  auto& select = list.add_component<SelectMod>();
  auto& names = list.add_component<SetSelectModName>();
  std::array<engine::Text**, 4> name_fields{&names.Name1, &names.Name2, &names.Name3, &names.Name4};
  const char* const picks[] = {"SelectMod.mod1", "SelectMod.mod2", "SelectMod.mod3",
                               "SelectMod.mod4"};
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "btnMod" + std::to_string(n);
    auto& button = add_labelled_button(list, name, "Add-on " + std::to_string(n),
                                       {0.0f, 450.0f - 200.0f * static_cast<float>(n - 1), 0.0f});
    button.button()->add_binding(layout.binding(picks[n - 1], select));
    button.button()->add_binding(layout.binding("MainMenu.LoadScene", layout.main_menu, &detail));
    *name_fields[static_cast<std::size_t>(n - 1)] = layout.scene.get(name + "Label").text();
  }
  add_nav_button(layout, list, "btnBackS3", "Back", {0.0f, kBackButtonY, 0.0f}, layout.screen(2));

  // s9: the detail, with the current add-on's picture and first paragraph in the device's
  // language, set each time the screen is shown.
  add_title(detail, "Add-on");
  auto& about = detail.add_component<SetAbout1>();
  const auto pictures = add_pictures(detail, {"a1", "a2", "a3", "a4"}, "_preview1.png",
                                     {0.0f, 380.0f, 0.0f}, {900.0f, 506.0f});
  about.a1 = pictures[0];
  about.a2 = pictures[1];
  about.a3 = pictures[2];
  about.a4 = pictures[3];
  auto& paragraph = detail.add_child("AboutMode");
  paragraph.set_local_position({0.0f, -80.0f, 0.0f});
  paragraph.set_size({960.0f, 380.0f});
  about.AboutMode = &paragraph.add_text();
  about.AboutMode->set_color(engine::Color::white());
  about.AboutMode->font_size = 40.0f;
  about.AboutMode->align = engine::TextAlign::Left;
  auto& download = add_labelled_button(detail, "btnDownload", "Download", {0.0f, -400.0f, 0.0f});
  download.button()->add_binding(layout.binding("MainMenu.LoadingFile", layout.main_menu));
  add_nav_button(layout, detail, "btnMoreS9", "More", {0.0f, -600.0f, 0.0f}, more);
  add_nav_button(layout, detail, "btnBackS9", "Back", {0.0f, kBackButtonY, 0.0f}, list);

  // s10: the current add-on's large picture. The second-paragraph holders sit here too; they
  // fill nothing, so their text stays as laid out.
  add_title(more, "About the add-on");
  auto& big = more.add_component<Select1024>();
  const auto large = add_pictures(more, {"a1024", "b1024", "c1024", "d1024"}, "_1024.png",
                                  {0.0f, 250.0f, 0.0f}, {700.0f, 700.0f});
  big.a1024 = large[0];
  big.b1024 = large[1];
  big.c1024 = large[2];
  big.d1024 = large[3];
  auto& second = more.add_child("AboutModeSecond");
  second.set_local_position({0.0f, -200.0f, 0.0f});
  second.set_size({960.0f, 200.0f});
  second.add_text().set_color(engine::Color::white());
  more.add_component<SetAbout2>().AboutMode = second.text();
  more.add_component<SetAbout3>().AboutMode = second.text();
  auto& download_more =
      add_labelled_button(more, "btnDownloadS10", "Download", {0.0f, -400.0f, 0.0f});
  download_more.button()->add_binding(layout.binding("MainMenu.LoadingFile", layout.main_menu));
  add_nav_button(layout, more, "btnBackS10", "Back", {0.0f, kBackButtonY, 0.0f}, detail);
}

}  // namespace app
