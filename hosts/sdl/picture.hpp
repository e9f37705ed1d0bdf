// The pictures the desktop host draws over the app (adverts, the consent dialog, the share
// sheet): rectangles on the 1080 x 1920 canvas, y up, in drawing order, each of which may carry
// a control of its own kind. One hit test, one held press and one way of turning a part into a
// screen object serve every such picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/elements.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/render/keyboard_focus.hpp"

namespace desktop {

inline constexpr float kPictureCanvasWidth = 1080.0f;
inline constexpr float kPictureCanvasHeight = 1920.0f;

// The system sheets' palette (the share sheet, the outcome sheets), as a phone's own sheets look.
namespace sheet_colour {
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};  // over the app behind
inline constexpr engine::Color kPanel = engine::Color::rgb(0xFA, 0xFA, 0xFA);
inline constexpr engine::Color kTextBox = engine::Color::rgb(0xEC, 0xEC, 0xEC);
inline constexpr engine::Color kInk = engine::Color::rgb(0x20, 0x20, 0x20);
inline constexpr engine::Color kMutedInk = engine::Color::rgb(0x5F, 0x63, 0x68);
inline constexpr engine::Color kAccent = engine::Color::rgb(0x1A, 0x73, 0xE8);
inline constexpr engine::Color kFailureInk = engine::Color::rgb(0xC5, 0x22, 0x1F);
inline constexpr engine::Color kSecondaryButton = engine::Color::rgb(0xDA, 0xDC, 0xE0);
}  // namespace sheet_colour

// One rectangle of a picture. `Control::None` parts only draw; parts with a control catch the
// pointer.
template <typename Control>
struct PicturePart {
  std::string name;
  engine::Vec2 centre;
  engine::Vec2 size;
  std::optional<engine::Color> fill;  // none: a text over what lies beneath
  float fill_amount = 1.0f;
  std::string text;
  engine::Color text_color = engine::Color::black();
  float font_size = 44.0f;
  bool bold = false;
  engine::TextAlign align = engine::TextAlign::Center;
  engine::TextDirection direction = engine::TextDirection::FirstStrong;
  Control control = Control::None;

  friend bool operator==(const PicturePart&, const PicturePart&) = default;
};

template <typename Control>
using Picture = std::vector<PicturePart<Control>>;  // in drawing order, bottom first

template <typename Control>
bool contains(const PicturePart<Control>& part, engine::Vec2 p) {
  return p.x >= part.centre.x - part.size.x / 2.0f && p.x < part.centre.x + part.size.x / 2.0f &&
         p.y > part.centre.y - part.size.y / 2.0f && p.y <= part.centre.y + part.size.y / 2.0f;
}

// The control of the topmost part with a control under the canvas point; None when the point
// is off every such part.
template <typename Control>
Control control_at(const Picture<Control>& picture, engine::Vec2 canvas_point) {
  for (auto it = picture.rbegin(); it != picture.rend(); ++it) {
    if (it->control != Control::None && contains(*it, canvas_point)) {
      return it->control;
    }
  }
  return Control::None;
}

template <typename Control>
const PicturePart<Control>* find_part(const Picture<Control>& picture, std::string_view name) {
  for (const auto& part : picture) {
    if (part.name == name) {
      return &part;
    }
  }
  return nullptr;
}

// The part as a root object of `layer` (a scene the renderer draws over the app): its
// rectangle, its fill and its text. The caller decides which parts also look like buttons.
template <typename Control>
engine::ScreenObject& add_part(const PicturePart<Control>& part, engine::Scene& layer) {
  engine::ScreenObject& o = layer.add_root(part.name);
  o.set_local_position({part.centre.x - kPictureCanvasWidth / 2.0f,
                        part.centre.y - kPictureCanvasHeight / 2.0f, 0.0f});
  o.set_size(part.size);
  if (part.fill) {
    engine::Image& image = o.add_image();
    image.set_color(*part.fill);
    image.set_fill_amount(part.fill_amount);
  }
  if (!part.text.empty()) {
    engine::Text& text = o.add_text(part.text);
    text.set_color(part.text_color);
    text.set_font_size(part.font_size);
    text.set_bold(part.bold);
    text.set_align(part.align);
    text.set_direction(part.direction);
  }
  return o;
}

// The first two parts of a sheet's picture (the share sheet, the outcome sheets): the dim over the
// whole app, a tap on which dismisses the sheet, and the panel `panel_height` high on the canvas
// bottom, which keeps its taps from the dim. They are named `prefix` + "Dim" and "Panel".
template <typename Control>
void add_sheet_backdrop(Picture<Control>& picture, const std::string& prefix, float panel_height,
                        engine::TextDirection direction) {
  PicturePart<Control>& dim = picture.emplace_back();
  dim.name = prefix + "Dim";
  dim.centre = {kPictureCanvasWidth / 2.0f, kPictureCanvasHeight / 2.0f};
  dim.size = {kPictureCanvasWidth, kPictureCanvasHeight};
  dim.fill = sheet_colour::kDim;
  dim.direction = direction;
  dim.control = Control::Dismiss;

  PicturePart<Control>& panel = picture.emplace_back();
  panel.name = prefix + "Panel";
  panel.centre = {kPictureCanvasWidth / 2.0f, panel_height / 2.0f};
  panel.size = {kPictureCanvasWidth, panel_height};
  panel.fill = sheet_colour::kPanel;
  panel.direction = direction;
  panel.control = Control::Blocker;
}

// A sheet's picture (the share sheet, the outcome sheets) as root objects of `layer`: its controls
// other than the blocker and the dim under the panel are buttons, which the renderer can draw
// pressed.
template <typename Control>
void add_sheet_to_layer(const Picture<Control>& picture, engine::Scene& layer) {
  for (const auto& part : picture) {
    engine::ScreenObject& o = add_part(part, layer);
    if (part.control != Control::None && part.control != Control::Blocker &&
        part.control != Control::Dismiss) {
      o.add_button();
    }
  }
}

// A press held on one control of a picture: what the pointer went down on, whether it is still
// over it, and the control to act on when it is let go over that same control.
template <class Control>
class PressHold {
 public:
  void press(Control control) {
    held_ = control;
    over_ = true;
  }
  // The pointer moved over `under` (Control::None when it is over no control).
  void move(Control under) {
    if (held_) {
      over_ = under == *held_;
    }
  }
  // Lets go over `under`: the control to act on, when it is the one that was pressed.
  std::optional<Control> release(Control under) {
    const std::optional<Control> held = held_;
    held_.reset();
    return held && under == *held ? held : std::nullopt;
  }
  void cancel() { held_.reset(); }
  bool held() const { return held_.has_value(); }
  // The control drawn pressed: the one held, while the pointer is over it.
  Control shown() const { return held_ && over_ ? *held_ : Control::None; }

 private:
  std::optional<Control> held_;
  bool over_ = false;
};

// The keyboard focus over a picture's controls, kept by control so it survives the picture being
// made again: Tab, Shift-Tab and the arrows move it in reading order, Enter and Space name the
// control to act on. `focusable` says which controls take the focus (the buttons).
template <class Control>
class PictureFocus {
 public:
  // The key on the picture; the control to act on for Enter or Space on a focused control.
  std::optional<Control> key(const Picture<Control>& picture, engine::KeyPress key,
                             bool right_to_left, bool (*focusable)(Control)) {
    std::vector<engine::render::FocusBox> boxes;
    std::vector<Control> controls;
    std::optional<std::size_t> current;
    for (const auto& part : picture) {
      if (part.control == Control::None || !focusable(part.control)) {
        continue;
      }
      if (focused_ && part.control == *focused_) {
        current = controls.size();
      }
      boxes.push_back({part.centre, part.size});
      controls.push_back(part.control);
    }
    if (key.key == engine::Key::Enter || key.key == engine::Key::Space) {
      return current ? std::optional<Control>(controls[*current]) : std::nullopt;
    }
    if (const auto moved = engine::render::moved_focus(boxes, current, key, right_to_left)) {
      focused_ = controls[*moved];
    }
    return std::nullopt;
  }
  // The focused control, None when none is.
  Control focused() const { return focused_.value_or(Control::None); }
  void clear() { focused_.reset(); }

 private:
  std::optional<Control> focused_;
};

// Marks the layer object of the picture's focused control as the layer's focus, for the
// renderer to draw its ring.
template <typename Control>
void focus_in_layer(const Picture<Control>& picture, Control focused, engine::Scene& layer) {
  if (focused == Control::None) {
    return;
  }
  for (const auto& part : picture) {
    if (part.control == focused) {
      layer.set_focus(layer.find(part.name));
      return;
    }
  }
}

// The pointer of a sheet that takes every touch while it is open (the share sheet, the outcome
// sheets): a press held on one control acts, through the sheet's act(Control), when it is let go
// over that same control. `Sheet` derives from it and gives is_open(), picture() and act().
template <typename Sheet, typename Control>
class SheetPointer {
 public:
  // The primary pointer, in canvas units. While the sheet is open it takes every press (true);
  // a tap is a press and a release on the same control.
  bool press(engine::Vec2 canvas_point) {
    if (!sheet().is_open()) {
      return false;
    }
    press_.press(control_at(sheet().picture(), canvas_point));
    return true;
  }
  void move(engine::Vec2 canvas_point) {
    if (sheet().is_open()) {
      press_.move(control_at(sheet().picture(), canvas_point));
    }
  }
  bool release(engine::Vec2 canvas_point) {
    if (!sheet().is_open()) {
      press_.cancel();
      return false;
    }
    if (const auto control = press_.release(control_at(sheet().picture(), canvas_point))) {
      sheet().act(*control);
    }
    return true;
  }
  void cancel() { press_.cancel(); }
  // The sheet holds a press, so the pointer's moves and release are its own.
  bool held() const { return press_.held(); }
  // The control drawn pressed: the one pressed, while the pointer is still over it.
  Control pressed() const { return press_.shown(); }

  // While open the sheet takes every key: Escape is its back key, Tab, Shift-Tab and the arrows
  // move the focus over its buttons, Enter and Space press the focused one. True when taken.
  bool key(engine::KeyPress key, bool right_to_left) {
    if (!sheet().is_open()) {
      return false;
    }
    if (key.key == engine::Key::Escape) {
      return sheet().back_key();
    }
    if (const auto control = focus_.key(sheet().picture(), key, right_to_left, &takes_focus)) {
      sheet().act(*control);
    }
    return true;
  }
  // The focused control, None when none is.
  Control focused() const { return focus_.focused(); }

 protected:
  // A sheet shown afresh has nothing focused.
  void forget_focus() { focus_.clear(); }

 private:
  static bool takes_focus(Control control) {
    return control != Control::Blocker && control != Control::Dismiss;
  }
  Sheet& sheet() { return static_cast<Sheet&>(*this); }
  PressHold<Control> press_;
  PictureFocus<Control> focus_;
};

}  // namespace desktop
