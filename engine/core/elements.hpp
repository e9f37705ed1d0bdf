// UI elements a screen object can carry: text, image (colour, fill amount), raw image, a skin
// shown on the game's 3D character, button.
// An element knows its object, so "hide the image's object" reads as image->object().set_active.
// Every setter of what an element looks like tells the scene when the value changes (see
// Scene::take_visible_change), which is how a host knows to draw again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/text_direction.hpp"

namespace engine {

class ScreenObject;

class Element {
 public:
  // How far what an element draws reaches: inside its object's rectangle, or anywhere (a text
  // too long for its box runs over it).
  enum class Reach { Inside, Anywhere };

  explicit Element(ScreenObject& object, Reach reach = Reach::Inside)
      : object_(&object), reach_(reach) {}
  ScreenObject& object() const { return *object_; }

 protected:
  // Sets a field the renderer draws; a new value is a visible change of the object.
  template <typename T, typename V>
  void set_drawn(T& field, V&& value) {
    if (field == value) {
      return;
    }
    field = std::forward<V>(value);
    note_visible_change();
  }

 private:
  void note_visible_change() const;

  ScreenObject* object_;
  Reach reach_;
};

enum class TextAlign { Left, Center, Right };

class Text : public Element {
 public:
  explicit Text(ScreenObject& object) : Element(object, Reach::Anywhere) {}

  const std::string& text() const { return text_; }
  void set_text(std::string text) { set_drawn(text_, std::move(text)); }
  const Color& color() const { return color_; }
  void set_color(Color color) { set_drawn(color_, color); }
  // In reference-canvas units; the renderer may shrink a text that does not fit its box.
  float font_size() const { return font_size_; }
  void set_font_size(float size) { set_drawn(font_size_, size); }
  bool bold() const { return bold_; }
  void set_bold(bool bold) { set_drawn(bold_, bold); }
  TextAlign align() const { return align_; }
  void set_align(TextAlign align) { set_drawn(align_, align); }
  // The direction of each paragraph; by default the one its first strong letter gives it.
  TextDirection direction() const { return direction_; }
  void set_direction(TextDirection direction) { set_drawn(direction_, direction); }

 private:
  std::string text_;
  Color color_ = Color::black();
  float font_size_ = 48.0f;
  bool bold_ = false;
  TextAlign align_ = TextAlign::Center;
  TextDirection direction_ = TextDirection::FirstStrong;
};

// The side a partly filled image fills from.
enum class FillOrigin { Left, Right };

class Image : public Element {
 public:
  using Element::Element;

  const Color& color() const { return color_; }
  void set_color(Color color) { set_drawn(color_, color); }
  // Horizontal fill, 0..1; the renderer draws that fraction of the image from its origin side.
  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float amount) { set_drawn(fill_amount_, amount); }
  FillOrigin fill_origin() const { return fill_origin_; }
  void set_fill_origin(FillOrigin origin) { set_drawn(fill_origin_, origin); }
  // A packaged PNG's file name, or empty for a plain colour.
  const std::string& sprite() const { return sprite_; }
  void set_sprite(std::string sprite) { set_drawn(sprite_, std::move(sprite)); }

 private:
  Color color_ = Color::white();
  float fill_amount_ = 1.0f;
  FillOrigin fill_origin_ = FillOrigin::Left;
  std::string sprite_;
};

class RawImage : public Element {
 public:
  using Element::Element;

  const Color& color() const { return color_; }
  void set_color(Color color) { set_drawn(color_, color); }
  const std::string& texture() const { return texture_; }
  void set_texture(std::string texture) { set_drawn(texture_, std::move(texture)); }

 private:
  Color color_ = Color::white();
  std::string texture_;
};

// How a skin's arms are shaped: told from the texture (a slim skin leaves the strips of the
// 4-pixel arms' layout unpainted), or fixed.
enum class SkinArms { FromTexture, Classic, Slim };

// A 64x64 (or old 64x32) skin texture worn by the game's character, seen from an angle around
// it. The renderer fits the whole character into the object's rectangle at any angle.
class SkinView : public Element {
 public:
  using Element::Element;

  // A packaged PNG's file name.
  const std::string& texture() const { return texture_; }
  void set_texture(std::string texture) { set_drawn(texture_, std::move(texture)); }
  // Degrees the viewer stands round the character: 0 in front, 90 at its left side, 180 behind.
  float yaw() const { return yaw_; }
  void set_yaw(float degrees) { set_drawn(yaw_, degrees); }
  // Degrees the viewer stands above the character's middle (negative: below).
  float pitch() const { return pitch_; }
  void set_pitch(float degrees) { set_drawn(pitch_, degrees); }
  SkinArms arms() const { return arms_; }
  void set_arms(SkinArms arms) { set_drawn(arms_, arms); }
  // The second layer (hat, jacket, sleeves, trouser legs) over the first.
  bool outer_layer() const { return outer_layer_; }
  void set_outer_layer(bool shown) { set_drawn(outer_layer_, shown); }
  // Faces turned from the light drawn darker; unlit, every face shows the texture's colours.
  bool lit() const { return lit_; }
  void set_lit(bool lit) { set_drawn(lit_, lit); }

 private:
  std::string texture_;
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  SkinArms arms_ = SkinArms::FromTexture;
  bool outer_layer_ = true;
  bool lit_ = true;
};

// What a button does among the screens of a series (the skins): the arrow key that points the
// way it leads, in the reading direction, presses it.
enum class ButtonStep { None, Previous, Next };

// A button calls its bound operations, in binding order, when pressed.
class Button : public Element {
 public:
  using Element::Element;

  ButtonStep step() const { return step_; }
  void set_step(ButtonStep step) { step_ = step; }

  void add_binding(Binding binding) { bindings_.push_back(std::move(binding)); }
  const std::vector<Binding>& bindings() const { return bindings_; }
  void press() const;

 private:
  std::vector<Binding> bindings_;
  ButtonStep step_ = ButtonStep::None;
};

}  // namespace engine
