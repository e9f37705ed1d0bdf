// The catalogue's screens of the main scene: the add-on list s3, one card per add-on with its
// picture and name; the add-on detail s9 with the current add-on's cover, name, its two
// pictures and first paragraph; and s10 with its large picture.
#include <array>
#include <string>

#include "app/catalogue/presentation.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/catalogue/set_about.hpp"
#include "app/catalogue/set_select_mod_name.hpp"
#include "app/install/in_minecraft.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/shell/main_menu.hpp"
#include "app/skins/select1024.hpp"

namespace app {
namespace {

namespace texts = scene_texts;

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

  // s3: one card per add-on, its picture on the left and its name on the right (mirrored where
  // the language reads from the right); each picks the
  // add-on, then opens the detail through the gate. The list writes the names into the cards'
  // labels when it is first shown.
  add_title(layout, list, texts::local(texts::kAddOns));
  add_body_text(list, "s3Caption", texts::local(texts::kAddOnListCaption), {0.0f, 560.0f, 0.0f},
                {1000.0f, 70.0f}, 38.0f, style::kCaptionText);
  auto& select = list.add_component<SelectMod>();
  auto& names = list.add_component<SetSelectModName>();
  auto& in_game = list.add_component<InMinecraft>();
  std::array<engine::Text**, 4> name_fields{&names.Name1, &names.Name2, &names.Name3, &names.Name4};
  const char* const picks[] = {"SelectMod.mod1", "SelectMod.mod2", "SelectMod.mod3",
                               "SelectMod.mod4"};
  constexpr engine::Vec2 kCardSize{980.0f, 250.0f};
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "btnMod" + std::to_string(n);
    auto& button =
        add_labelled_button(layout, list, name, "Add-on " + std::to_string(n),
                            {0.0f, 360.0f - 275.0f * static_cast<float>(n - 1), 0.0f}, kCardSize);
    add_panel(button, name + "Picture", {-250.0f, 0.0f, 0.0f}, {400.0f, 225.0f},
              engine::Color::white(), "addon" + std::to_string(n) + "_preview1.png");
    auto& label = *button.children().front();
    label.set_local_position({230.0f, 0.0f, 0.0f});
    label.set_size({480.0f, 220.0f});
    label.text()->set_font_size(46.0f);
    label.text()->set_align(engine::TextAlign::Left);
    button.button()->add_binding(layout.binding(picks[n - 1], select));
    button.button()->add_binding(layout.binding("MainMenu.LoadScene", layout.main_menu, &detail));
    *name_fields[static_cast<std::size_t>(n - 1)] = label.text();
    // A tick in the card's corner when the game holds the add-on: a text alone, so a press on
    // it still reaches the card.
    auto& tick = button.add_child(name + "InMinecraft");
    tick.set_local_position({445.0f, 80.0f, 0.0f});
    tick.set_size({60.0f, 60.0f});
    auto& mark = tick.add_text("\u2713");
    mark.set_font_size(48.0f);
    mark.set_bold(true);
    mark.set_color(engine::Color::rgb(0x9D, 0xFB, 0xCF));
    tick.set_active(false);
    in_game.marks[static_cast<std::size_t>(n - 1)] = &tick;
  }
  add_back_button(layout, list, "btnBackS3", layout.screen(2));

  // s9: the detail. SetAbout1 shows the current add-on's cover and first paragraph in the
  // device's language, SetScreen its two pictures and SetSplashName its name, each time the
  // screen is shown.
  add_title(layout, detail, texts::local(texts::kAddOnTitle));
  auto& about = detail.add_component<SetAbout1>();
  const auto covers = add_pictures(detail, {"a1", "a2", "a3", "a4"}, "_1024.png",
                                   {-355.0f, 470.0f, 0.0f}, {230.0f, 230.0f});
  about.a1 = covers[0];
  about.a2 = covers[1];
  about.a3 = covers[2];
  about.a4 = covers[3];
  add_add_on_name(detail, "addOnName", {145.0f, 470.0f, 0.0f}, {700.0f, 200.0f})
      .text()
      ->set_align(engine::TextAlign::Left);
  // Under the name, when the game already holds the current add-on.
  detail.add_component<InMinecraft>().current =
      &add_in_minecraft_badge(detail, "inMinecraftS9", {-55.0f, 385.0f, 0.0f});
  auto& pairs = detail.add_component<SetScreen>();
  const auto firsts =
      add_pictures(detail, {"addOn1Shot1", "addOn2Shot1", "addOn3Shot1", "addOn4Shot1"},
                   "_preview1.png", {-250.0f, 195.0f, 0.0f}, {480.0f, 270.0f});
  const auto seconds =
      add_pictures(detail, {"addOn1Shot2", "addOn2Shot2", "addOn3Shot2", "addOn4Shot2"},
                   "_preview2.png", {250.0f, 195.0f, 0.0f}, {480.0f, 270.0f});
  pairs.one = firsts[0];
  pairs.one1 = firsts[1];
  pairs.one2 = firsts[2];
  pairs.one3 = firsts[3];
  pairs.two = seconds[0];
  pairs.two1 = seconds[1];
  pairs.two2 = seconds[2];
  pairs.two3 = seconds[3];
  auto& paragraph =
      add_body_text(detail, "AboutMode", "", {0.0f, -145.0f, 0.0f}, {980.0f, 400.0f}, 36.0f);
  // From the reading side: the scene's reading direction puts it on the right in Arabic.
  paragraph.set_align(engine::TextAlign::Left);
  about.AboutMode = &paragraph;
  auto& download = add_labelled_button(layout, detail, "btnDownload",
                                       texts::local(texts::kDownload), {0.0f, -460.0f, 0.0f});
  download.button()->add_binding(layout.binding("MainMenu.LoadingFile", layout.main_menu));
  add_nav_button(layout, detail, "btnMoreS9", texts::local(texts::kMore), {0.0f, -615.0f, 0.0f},
                 more);
  add_back_button(layout, detail, "btnBackS9", list);

  // s10: the current add-on's large picture. The second-paragraph holders sit here too; they
  // fill nothing, so their text stays as laid out.
  add_title(layout, more, texts::local(texts::kAboutTitle));
  add_add_on_name(more, "addOnNameS10", {0.0f, 560.0f, 0.0f}, {1000.0f, 80.0f});
  auto& big = more.add_component<Select1024>();
  const auto large = add_pictures(more, {"a1024", "b1024", "c1024", "d1024"}, "_1024.png",
                                  {0.0f, 130.0f, 0.0f}, {720.0f, 720.0f});
  big.a1024 = large[0];
  big.b1024 = large[1];
  big.c1024 = large[2];
  big.d1024 = large[3];
  auto& second =
      add_body_text(more, "AboutModeSecond", "", {0.0f, -330.0f, 0.0f}, {960.0f, 120.0f}, 36.0f);
  more.add_component<SetAbout2>().AboutMode = &second;
  more.add_component<SetAbout3>().AboutMode = &second;
  auto& download_more = add_labelled_button(layout, more, "btnDownloadS10",
                                            texts::local(texts::kDownload), {0.0f, -500.0f, 0.0f});
  download_more.button()->add_binding(layout.binding("MainMenu.LoadingFile", layout.main_menu));
  add_back_button(layout, more, "btnBackS10", detail);
}

}  // namespace app
