// The skins' screens of the main scene: skins 1 to 5 on s4 .. s8, each with its scrolling
// picture, a direct save into the gallery and the way to choose it for a rewarded save; and s13,
// the preview of the chosen skin.
#include <array>
#include <stdexcept>
#include <string>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/shell/main_menu.hpp"
#include "app/skins/save_skin.hpp"
#include "app/skins/scroll_image.hpp"
#include "app/skins/set_skin_image.hpp"

namespace app {
namespace {

namespace texts = scene_texts;

const std::string& skin_file(int skin) {
  static const std::array<const std::string*, 5> files{&AppConfig::Skin1, &AppConfig::Skin2,
                                                       &AppConfig::Skin3, &AppConfig::Skin4,
                                                       &AppConfig::Skin5};
  return *files[static_cast<std::size_t>(skin - 1)];
}

std::string preview_picture(int skin) {
  return "skin" + std::to_string(skin) + "_preview.png";
}

}  // namespace

void add_skin_screens(MainSceneLayout& layout) {
  auto& preview = layout.screen(13);
  // The selection handlers only write process-wide state, so the add-on list's SelectMod serves
  // the skin buttons too; a SelectMod of their own would reset the chosen add-on to 1 when a
  // skin screen is first shown.
  auto* select = layout.screen(3).get_component<SelectMod>();
  if (!select) {
    throw std::logic_error("main scene: the skin screens need the add-on list's SelectMod on s3");
  }
  const char* const saves[] = {"SaveSkin.SaveSkinToGallery1", "SaveSkin.SaveSkinToGallery2",
                               "SaveSkin.SaveSkinToGallery3", "SaveSkin.SaveSkinToGallery4",
                               "SaveSkin.SaveSkinToGallery5"};
  const char* const picks[] = {"SelectMod.skin1", "SelectMod.skin2", "SelectMod.skin3",
                               "SelectMod.skin4", "SelectMod.skin5"};

  for (int skin = 1; skin <= 5; ++skin) {
    auto& screen = layout.screen(skin + 3);
    const std::string n = std::to_string(skin);
    add_title(layout, screen, texts::with(texts::local(texts::kSkinTitle), "{n}", n));

    // The picture scrolls in steps while dragged; the skin's texture below it moves faster. A
    // light card behind it keeps a dark skin readable.
    add_panel(screen, "skinCard" + n, {0.0f, 215.0f, 0.0f}, {420.0f, 760.0f}, style::kCard);
    auto& scroll_area = screen.add_child("skinScroll" + n);
    scroll_area.set_local_position({0.0f, 215.0f, 0.0f});
    scroll_area.set_size({900.0f, 760.0f});
    auto& scroll = scroll_area.add_component<ScrollImage>();
    auto& picture = scroll_area.add_child("skinImage" + n);
    picture.set_size({300.0f, 600.0f});
    scroll.image = &picture.add_raw_image();
    scroll.image->set_texture(preview_picture(skin));
    auto& texture = scroll_area.add_child("skinText" + n);
    texture.set_local_position({0.0f, -380.0f, 0.0f});
    texture.set_size({128.0f, 128.0f});
    scroll.text = &texture.add_image();
    scroll.text->set_sprite(skin_file(skin));

    // Saving straight into the gallery; the notice is the scene's shared toast.
    auto& saver = screen.add_component<SaveSkin>();
    saver.toast = layout.toast->text();
    saver.failed_toast = layout.save_failed->text();
    auto& save = add_labelled_button(layout, screen, "btnSaveSkin" + n,
                                     texts::local(texts::kSaveToGallery), {0.0f, -345.0f, 0.0f});
    save.button()->add_binding(layout.binding(saves[skin - 1], saver));

    auto& next = layout.screen(skin == 5 ? 4 : skin + 4);
    add_nav_button(layout, screen, "btnNextSkin" + n, texts::local(texts::kNext),
                   {195.0f, -500.0f, 0.0f}, next, kHalfButtonSize);
    // Choosing the skin raises its gate flag, so a finished rewarded video saves it.
    auto& choose =
        add_labelled_button(layout, screen, "btnPreviewSkin" + n, texts::local(texts::kPreview),
                            {-195.0f, -500.0f, 0.0f}, kHalfButtonSize);
    choose.button()->add_binding(layout.binding(picks[skin - 1], *select));
    choose.button()->add_binding(layout.binding("MainMenu.NotAd", layout.main_menu, &preview));
    add_back_button(layout, screen, "btnBackS" + std::to_string(skin + 3), layout.screen(2));
  }

  // s13: the chosen skin, read from the selection each time the screen is shown.
  add_title(layout, preview, texts::local(texts::kPreviewTitle));
  auto& set_skin = preview.add_component<SetSkinImage>();
  std::array<engine::Image**, 5> images{&set_skin.one, &set_skin.one1, &set_skin.one2,
                                        &set_skin.one3, &set_skin.one4};
  const std::array<const char*, 5> names{"one", "one1", "one2", "one3", "one4"};
  add_panel(preview, "s13Card", {0.0f, 235.0f, 0.0f}, {440.0f, 740.0f}, style::kCard);
  for (int skin = 1; skin <= 5; ++skin) {
    auto& image = preview.add_child(names[static_cast<std::size_t>(skin - 1)]);
    image.set_local_position({0.0f, 235.0f, 0.0f});
    image.set_size({340.0f, 680.0f});
    *images[static_cast<std::size_t>(skin - 1)] = &image.add_image();
    image.image()->set_sprite(preview_picture(skin));
    image.set_active(false);
  }
  add_body_text(preview, "s13Caption", texts::local(texts::kPreviewCaption), {0.0f, -250.0f, 0.0f},
                {940.0f, 120.0f}, 38.0f, style::kCaptionText);
  // Back leads to the chosen skin's screen (BackSkin reads SelectMod.SKIN).
  auto& back = add_labelled_button(layout, preview, "btnBackS13", texts::local(texts::kBack),
                                   {0.0f, kBackButtonY, 0.0f}, kSmallButtonSize);
  back.button()->add_binding(layout.binding("MainMenu.BackSkin", layout.main_menu));
}

}  // namespace app
