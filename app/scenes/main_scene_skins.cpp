// The skins' screens of the main scene: skins 1 to 5 on s4 .. s8, each with its name and place,
// its scrolling character, a direct save into the gallery, the way into the game and the way
// to choose it for a rewarded save; and s13, the preview of the chosen skin, turning.
#include <array>
#include <stdexcept>
#include <string>

#include "app/catalogue/select_mod.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/scene_texts.hpp"
#include "app/shell/main_menu.hpp"
#include "app/skins/save_skin.hpp"
#include "app/skins/scroll_image.hpp"
#include "app/skins/set_skin_image.hpp"
#include "app/skins/skin_catalogue.hpp"
#include "app/skins/skin_to_game.hpp"
#include "app/skins/skin_turntable.hpp"

namespace app {
namespace {

namespace texts = scene_texts;

constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr engine::Color kHintPlate{0.0f, 0.0f, 0.0f, 0.35f};
constexpr engine::Vec2 kCardSize{420.0f, 760.0f};
// The scroll hint's place on the card, below the character's feet (the figure ends at -300)
// and inside the card's lower edge (-380).
constexpr float kHintY = -346.0f;

// A still skin view, front-facing and seen a little from above.
engine::SkinView& add_skin_view(engine::ScreenObject& object, int skin) {
  auto& view = object.add_skin_view();
  view.set_texture(skins::skin_file(skin));
  view.set_pitch(SkinTurntable::kPitch);
  return view;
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

  for (int skin = 1; skin <= skins::kSkinCount; ++skin) {
    auto& screen = layout.screen(skin + 3);
    const std::string n = std::to_string(skin);
    // The skin's name as its pack calls it, and where it stands among the five.
    add_title(layout, screen, skins::skin_name(skin));
    // A count, "1 / 5", reads the same in every language; it stands after the title in the
    // reading direction.
    add_body_text(screen, "skinPlace" + n, skins::skin_place(skin), {440.0f, kTitleY, 0.0f},
                  {160.0f, 70.0f}, 40.0f, style::kCaptionText)
        .set_direction(engine::TextDirection::LeftToRight);

    // The character scrolls in steps while dragged; the scroll hint under it moves faster. The
    // card clips both, so neither shows beyond it however far they go. A light card behind it
    // keeps a dark skin readable.
    add_panel(screen, "skinCard" + n, {0.0f, 215.0f, 0.0f}, kCardSize, style::kCard);
    auto& scroll_area = screen.add_child("skinScroll" + n);
    scroll_area.set_local_position({0.0f, 215.0f, 0.0f});
    scroll_area.set_size(kCardSize);
    scroll_area.set_clips_children(true);
    auto& scroll = scroll_area.add_component<ScrollImage>();
    // The hint is drawn first, under the character: as it moves faster than the figure it
    // passes behind the boots, never over them.
    auto& hint = scroll_area.add_child("skinText" + n);
    hint.set_local_position({0.0f, kHintY, 0.0f});
    hint.set_size({380.0f, 56.0f});
    scroll.text = &hint.add_image();
    scroll.text->set_color(kHintPlate);
    add_body_text(hint, "skinHint" + n, texts::local(texts::kDragToScroll), {}, {370.0f, 56.0f},
                  30.0f, style::kBodyText);
    auto& picture = scroll_area.add_child("skinImage" + n);
    picture.set_size({300.0f, 600.0f});
    // The raw image only catches the drag; the character is the skin view on the same object.
    scroll.image = &picture.add_raw_image();
    scroll.image->set_color(kClear);
    add_skin_view(picture, skin);

    // Saving straight into the gallery; the notice is the scene's shared toast.
    auto& saver = screen.add_component<SaveSkin>();
    saver.toast = layout.toast->text();
    saver.failed_toast = layout.save_failed->text();
    auto& save = add_labelled_button(layout, screen, "btnSaveSkin" + n,
                                     texts::local(texts::kSaveToGallery), {0.0f, -405.0f, 0.0f});
    save.button()->add_binding(layout.binding(saves[skin - 1], saver));

    auto& next = layout.screen(skin == 5 ? 4 : skin + 4);
    // The arrow that points on in the reading direction presses it.
    add_nav_button(layout, screen, "btnNextSkin" + n, texts::local(texts::kNext),
                   {195.0f, -560.0f, 0.0f}, next, kHalfButtonSize)
        .button()
        ->set_step(engine::ButtonStep::Next);
    // Choosing the skin raises its gate flag, so a finished rewarded video saves it.
    auto& choose =
        add_labelled_button(layout, screen, "btnPreviewSkin" + n, texts::local(texts::kPreview),
                            {-195.0f, -560.0f, 0.0f}, kHalfButtonSize);
    choose.button()->add_binding(layout.binding(picks[skin - 1], *select));
    choose.button()->add_binding(layout.binding("MainMenu.NotAd", layout.main_menu, &preview));
    // Straight into the game as a one-skin skin pack, first under the card: free, no video.
    auto& to_game = screen.add_component<SkinToGame>();
    to_game.skin = skin;
    auto& add = add_labelled_button(layout, screen, "btnAddToMinecraft" + n,
                                    texts::local(texts::kAddToMinecraft), {0.0f, -255.0f, 0.0f});
    add.button()->add_binding(layout.binding("SkinToGame.AddToMinecraft", to_game));
    add_back_button(layout, screen, "btnBackS" + std::to_string(skin + 3), layout.screen(2));
  }

  // s13: the chosen skin, read from the selection each time the screen is shown, turning.
  add_title(layout, preview, texts::local(texts::kPreviewTitle));
  add_panel(preview, "s13Card", {0.0f, 235.0f, 0.0f}, {440.0f, 740.0f}, style::kCard);
  auto& turntable_object = preview.add_child("s13Turntable");
  turntable_object.set_local_position({0.0f, 235.0f, 0.0f});
  turntable_object.set_size({440.0f, 740.0f});
  auto& turntable = turntable_object.add_component<SkinTurntable>();
  auto& set_skin = preview.add_component<SetSkinImage>();
  std::array<engine::Image**, 5> images{&set_skin.one, &set_skin.one1, &set_skin.one2,
                                        &set_skin.one3, &set_skin.one4};
  const std::array<const char*, 5> names{"one", "one1", "one2", "one3", "one4"};
  for (int skin = 1; skin <= skins::kSkinCount; ++skin) {
    const std::string n = std::to_string(skin);
    // SetSkinImage shows one of these; each holds its skin turning on the card and, beside the
    // card, still pictures of its front and back.
    auto& holder = turntable_object.add_child(names[static_cast<std::size_t>(skin - 1)]);
    holder.set_size({440.0f, 740.0f});
    *images[static_cast<std::size_t>(skin - 1)] = &holder.add_image();
    holder.image()->set_color(kClear);
    holder.set_active(false);
    auto& model = holder.add_child("s13Skin" + n);
    model.set_size({400.0f, 700.0f});
    turntable.views.push_back(&add_skin_view(model, skin));
    // A tap stops it or sets it turning; a drag goes past the button to the turntable. The
    // clear image keeps the button from drawing a face of its own.
    model.add_image().set_color(kClear);
    model.add_button().add_binding(layout.binding("SkinTurntable.Toggle", turntable));
    for (const bool back : {false, true}) {
      const std::string side = back ? "Back" : "Front";
      auto& still = holder.add_child("s13" + side + n);
      still.set_local_position({back ? 385.0f : -385.0f, 95.0f, 0.0f});
      still.set_size({170.0f, 340.0f});
      add_skin_view(still, skin).set_yaw(back ? 180.0f : 0.0f);
      still.add_image().set_color(kClear);
      still.add_button().add_binding(
          layout.binding(back ? "SkinTurntable.ShowBack" : "SkinTurntable.ShowFront", turntable));
      add_body_text(holder, "s13" + side + "Label" + n,
                    texts::local(back ? texts::kBackSide : texts::kFrontSide),
                    {back ? 385.0f : -385.0f, -110.0f, 0.0f}, {190.0f, 50.0f}, 32.0f,
                    style::kCaptionText);
    }
  }
  // The chosen skin into the game (SkinToGame's skin 0 reads SelectMod.SKIN).
  auto& preview_to_game = preview.add_component<SkinToGame>();
  auto& add_preview =
      add_labelled_button(layout, preview, "btnAddToMinecraftS13",
                          texts::local(texts::kAddToMinecraft), {0.0f, -575.0f, 0.0f});
  add_preview.button()->add_binding(layout.binding("SkinToGame.AddToMinecraft", preview_to_game));
  add_body_text(preview, "s13Caption", texts::local(texts::kPreviewCaption), {0.0f, -250.0f, 0.0f},
                {940.0f, 120.0f}, 38.0f, style::kCaptionText);
  // Back leads to the chosen skin's screen (BackSkin reads SelectMod.SKIN).
  auto& back = add_labelled_button(layout, preview, "btnBackS13", texts::local(texts::kBack),
                                   {0.0f, kBackButtonY, 0.0f}, kSmallButtonSize);
  back.button()->add_binding(layout.binding("MainMenu.BackSkin", layout.main_menu));
}

}  // namespace app
