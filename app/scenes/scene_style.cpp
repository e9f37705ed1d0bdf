// The shared look of the layouts.
#include "app/scenes/scene_style.hpp"

#include <utility>

#include "app/catalogue/language.hpp"
#include "app/catalogue/presentation.hpp"
#include "app/scenes/scene_texts.hpp"

namespace app {

// Builds the pieces that layouts are put together from: buttons, titles, body texts, panels, a
// badge and a star row, each added as children of a given parent. The themed helpers set plain
// colours and also record pointers in the caller's ThemeLists, which add_theme then passes to a
// SetGameName component. Call add_theme after the last themed piece, since pieces recorded later
// are not in what it passed on. apply_reading_direction comes at the very end, because it changes
// just the objects that are in the tree by then.
engine::ScreenObject& add_themed_button(ThemeLists& theme, engine::ScreenObject& parent,
                                        const std::string& name, std::string label,
                                        engine::Vec3 position, engine::Vec2 size,
                                        std::string label_name) {
  auto& button = parent.add_child(name);
  button.set_local_position(position);
  button.set_size(size);
  button.add_button();
  // The face sits on the button object itself, under its label.
  auto& face = button.add_image();
  face.set_color(style::kPlainButton);
  auto& text_object = button.add_child(label_name.empty() ? name + "Label" : std::move(label_name));
  text_object.set_size({size.x - 40.0f, size.y});
  auto& text = text_object.add_text(std::move(label));
  text.set_color(style::kPlainLabel);
  // Buttons lower than 120 units get the smaller 44 label; one of exactly 120 already gets 52.
  text.set_font_size(size.y < 120.0f ? 44.0f : style::kLabelFontSize);
  text.set_bold(true);
  theme.buttons.push_back(&face);
  theme.buttonsText.push_back(&text);
  return button;
}

engine::ScreenObject& add_themed_title(ThemeLists& theme, engine::ScreenObject& parent,
                                       const std::string& name, std::string title, float y,
                                       float font_size) {
  auto& object = parent.add_child(name);
  object.set_local_position({0.0f, y, 0.0f});
  object.set_size({1000.0f, 130.0f});
  auto& text = object.add_text(std::move(title));
  text.set_color(style::kPlainTitle);
  text.set_font_size(font_size);
  text.set_bold(true);
  // The bar is a sibling of the title, not its child, so moving or hiding the returned object
  // leaves the bar behind. Its offset of 72 puts it at 638 for a title at 710, the pair that
  // kTitleY and kTitleBarY hold, so change them together.
  auto& bar = parent.add_child(name + "Bar");
  bar.set_local_position({0.0f, y - 72.0f, 0.0f});
  bar.set_size({200.0f, 10.0f});
  bar.add_image().set_color(style::kPlainTitle);
  theme.Title.push_back(&text);
  theme.Title1.push_back(&bar);
  return object;
}

engine::Text& add_body_text(engine::ScreenObject& parent, const std::string& name, std::string text,
                            engine::Vec3 position, engine::Vec2 size, float font_size,
                            engine::Color color) {
  auto& object = parent.add_child(name);
  object.set_local_position(position);
  object.set_size(size);
  auto& body = object.add_text(std::move(text));
  body.set_color(color);
  body.set_font_size(font_size);
  return body;
}

engine::ScreenObject& add_panel(engine::ScreenObject& parent, const std::string& name,
                                engine::Vec3 position, engine::Vec2 size, engine::Color color,
                                const std::string& sprite) {
  auto& object = parent.add_child(name);
  object.set_local_position(position);
  object.set_size(size);
  auto& image = object.add_image();
  image.set_color(color);
  if (!sprite.empty()) {
    image.set_sprite(sprite);
  }
  return object;
}

// A second call in a right-to-left language would undo the mirroring: x 300 becomes -300 and then
// 300 again, and alignments swap back, while text directions and fill origins stay as the first
// call set them.
void apply_reading_direction(engine::ScreenObject& root) {
  const bool mirrored = reads_right_to_left();
  const auto walk = [mirrored](const auto& self, engine::ScreenObject& object) -> void {
    if (engine::Text* text = object.text()) {
      // A text its builder gave a direction of its own (a count such as "1 / 5") keeps it.
      if (text->direction() == engine::TextDirection::FirstStrong) {
        text->set_direction(mirrored ? engine::TextDirection::RightToLeft
                                     : engine::TextDirection::LeftToRight);
      }
      // This swap also reaches a text that kept its own direction above. Centred text has no side
      // to swap.
      if (mirrored && text->align() != engine::TextAlign::Center) {
        text->set_align(text->align() == engine::TextAlign::Left ? engine::TextAlign::Right
                                                                 : engine::TextAlign::Left);
      }
    }
    if (mirrored) {
      engine::Vec3 p = object.local_position();
      // Positions are local, so a child is mirrored within its parent and the parent's own move
      // carries it along. Zero is kept apart because negating it would give -0.0f.
      p.x = p.x == 0.0f ? 0.0f : -p.x;
      object.set_local_position(p);
      if (engine::Image* image = object.image()) {
        image->set_fill_origin(engine::FillOrigin::Right);
      }
    }
    for (const auto& child : object.children()) {
      self(self, *child);
    }
  };
  walk(walk, root);
}

engine::ScreenObject& add_in_minecraft_badge(engine::ScreenObject& parent, const std::string& name,
                                             engine::Vec3 position, engine::Vec2 size) {
  // The plate is not recorded in any ThemeLists, so it keeps this green whatever the theme.
  constexpr engine::Color kBadge = engine::Color::rgb(0x1E, 0x8E, 0x3E);
  auto& badge = add_panel(parent, name, position, size, kBadge);
  auto& words = badge.add_text(scene_texts::local(scene_texts::kInMinecraft));
  words.set_color(engine::Color::white());
  words.set_font_size(30.0f);
  words.set_bold(true);
  badge.set_active(false);
  return badge;
}

SetGameName& add_theme(engine::ScreenObject& holder, const ThemeLists& theme) {
  auto& painter = holder.add_component<SetGameName>();
  // Stays null for a layout that sets no such image, as on the splash scenes.
  painter.Loading = theme.Loading;
  painter.buttons = theme.buttons;
  painter.buttonsText = theme.buttonsText;
  painter.Title = theme.Title;
  painter.Title1 = theme.Title1;
  return painter;
}

StarRow add_star_row(engine::ScreenObject& panel, float y) {
  constexpr engine::Color kEmptyStar = engine::Color::rgb(0x8a, 0x8a, 0x8a);
  constexpr engine::Color kLitStar = engine::Color::rgb(0xff, 0xc8, 0x2e);
  constexpr float kSpacing = 150.0f;
  constexpr engine::Vec2 kSize{130.0f, 130.0f};
  StarRow row;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    // The grey star is added before the lit one so that the lit one lies over it. For i = 0 they
    // are "button1" and "button11", both at x = (0 - 2) * 150 = -300; i = 4 gives "button5" and
    // "button55" at 300. Stars 130 wide at a spacing of 150 leave gaps of 20.
    for (const bool lit : {false, true}) {
      auto& star = panel.add_child(lit ? "button" + n + n : "button" + n);
      star.set_local_position({(static_cast<float>(i) - 2.0f) * kSpacing, y, 0.0f});
      star.set_size(kSize);
      star.add_image().set_color(lit ? kLitStar : kEmptyStar);
      auto& label = star.add_child(star.name() + "Label");
      label.set_size(kSize);
      auto& glyph = label.add_text("\u2605");  // a star glyph on the face
      glyph.set_font_size(96.0f);
      glyph.set_color(engine::Color::white());
      (lit ? row.lit : row.empty)[i] = &star.add_button();
    }
  }
  return row;
}

}  // namespace app
