// One frame's input: taps on buttons, drags, operation calls, the back key and the pointer.
#pragma once

#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/operation_registry.hpp"

namespace engine {

class ScreenObject;

// The engine's key code of Escape, which is also the Android back key.
inline constexpr int kKeyEscape = 27;

struct TapEvent {
  ScreenObject* object;
};
struct DragEvent {
  ScreenObject* object;
  Vec2 delta;
  bool begin = true;  // deliver a begin-drag before the drag
};
struct CallEvent {
  Binding binding;
};
using InputEvent = std::variant<TapEvent, DragEvent, CallEvent>;

// The keys the app answers besides the back key: Tab and Shift-Tab move the keyboard focus,
// Enter and Space press the focused button, the arrows move along a row (or step to the
// previous or next screen where a button says so), Escape is the back key.
enum class Key { Tab, Enter, Space, Left, Right, Up, Down, Escape };

struct KeyPress {
  Key key = Key::Tab;
  bool shift = false;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

struct FrameInput {
  std::vector<InputEvent> events;
  bool back_key_down = false;
  bool pointer_down = false;
};

// What per-frame checks may ask about this frame's input.
class Input {
 public:
  bool key_down(int key_code) const { return key_code == kKeyEscape && back_key_down_; }
  bool pointer_down() const { return pointer_down_; }

 private:
  friend class Engine;
  bool back_key_down_ = false;
  bool pointer_down_ = false;
};

}  // namespace engine
