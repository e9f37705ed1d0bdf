// Theme colours and add-on presentation.
#include "app/catalogue/presentation.hpp"

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/html_color.hpp"
#include "app/catalogue/select_mod.hpp"
#include "engine/core/screen_object.hpp"

namespace app {
namespace {

// Applies the configured theme and the selected add-on to screen elements. SetGameName carries
// colour strings from AppConfig through parse_html_color onto its elements when created. SetScreen
// and SetSplashName read the shared SelectMod::MOD when shown, so a selection must be made before
// then to take effect. Null elements are skipped throughout.
void set_shown(engine::Image* image, bool shown) {
  if (image) {
    image->object().set_active(shown);
  }
}

}  // namespace

SetGameName::Theme SetGameName::configured_theme() {
  return {AppConfig::ButtonColor, AppConfig::TitleColor, AppConfig::ButtonTextColor};
}

void SetGameName::on_create() {
  // Each colour is parsed where it is used: a colour that does not parse skips only its own
  // steps, and those elements keep the colours the layout gave them.
  if (const auto color = parse_html_color(theme.button)) {
    for (engine::Image* image : buttons) {
      if (image)
        image->set_color(*color);
    }
  }
  if (const auto color = parse_html_color(theme.title)) {
    for (engine::Text* text : Title) {
      if (text)
        text->set_color(*color);
    }
  }
  if (const auto color = parse_html_color(theme.title)) {
    for (engine::ScreenObject* element : Title1) {
      if (!element)
        continue;
      // Text is tried first, so an element with both a text and an image has just its text
      // coloured.
      if (engine::Text* text = element->text()) {
        text->set_color(*color);
      } else if (engine::Image* image = element->image()) {
        image->set_color(*color);
      }
    }
  }
  if (const auto color = parse_html_color(theme.button_text)) {
    for (engine::Text* text : buttonsText) {
      if (text)
        text->set_color(*color);
    }
  }
  if (Loading) {
    if (const auto color = parse_html_color(theme.button_text)) {
      Loading->set_color(*color);
    }
  }
}

void SetScreen::on_shown() {
  // Hides all eight images first, so the pair from an earlier selection cannot remain; a MOD
  // outside 1 to 4 then leaves none visible.
  for (engine::Image* image : {one, two, one1, two1, one2, two2, one3, two3}) {
    set_shown(image, false);
  }
  engine::Image* first = nullptr;
  engine::Image* second = nullptr;
  switch (SelectMod::MOD) {
    case 1:
      first = one, second = two;
      break;
    case 2:
      first = one1, second = two1;
      break;
    case 3:
      first = one2, second = two2;
      break;
    case 4:
      first = one3, second = two3;
      break;
    default:
      return;
  }
  set_shown(first, true);
  set_shown(second, true);
}

void SetSplashName::on_shown() {
  const std::string* names[] = {&AppConfig::ModName1EN, &AppConfig::ModName2EN,
                                &AppConfig::ModName3EN, &AppConfig::ModName4EN};
  // MOD counts from 1 and the array from 0: MOD 3 reads names[2], "Pixel Heroes Skin Pack".
  // Outside 1 to 4 the text stays as it was.
  if (SelectMod::MOD >= 1 && SelectMod::MOD <= 4 && Name) {
    Name->set_text(*names[SelectMod::MOD - 1]);
  }
}

}  // namespace app
