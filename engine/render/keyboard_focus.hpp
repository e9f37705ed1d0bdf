// The keyboard focus: which button Tab, Shift-Tab and the arrows move to, and what Enter, Space
// and Escape do. The order is the reading order of what is drawn: rows from the top down, each
// row left to right, or right to left for a right-to-left language. It is taken from the drawn
// positions (layout.hpp), so a screen mirrored for Arabic is read in its own order. No SDL here:
// both hosts, the layers a host draws over a scene, and tests use it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Scene;
class ScreenObject;
}  // namespace engine

namespace engine::render {

// Where a focusable control lies on the canvas (y up), its centre and its size.
struct FocusBox {
  Vec2 centre;
  Vec2 size;
};

// The boxes' indexes in reading order. A box joins a row when its centre lies within half the
// height of the row's first box (or of its own) from that box's centre.
std::vector<std::size_t> reading_order(const std::vector<FocusBox>& boxes, bool right_to_left);

// Where a key moves the focus among `boxes` from `current`: Tab and Shift-Tab (Tab with shift)
// to the next and the previous in reading order, round from the last to the first and back, and
// with nothing focused to the first or the last; an arrow to the nearest box on that side, one
// lined up with it (overlapping it across the arrow's way) before any other, with nothing
// focused to the first; nothing on that side keeps `current`. Enter, Space and Escape keep it.
std::optional<std::size_t> moved_focus(const std::vector<FocusBox>& boxes,
                                       std::optional<std::size_t> current, KeyPress key,
                                       bool right_to_left);

// The scene's buttons the keyboard can reach: shown, and what a tap at their centre presses
// (so a button under a modal panel, or scrolled out of its card, is not one). Scene order.
std::vector<ScreenObject*> focusable_buttons(const Scene& scene);

// A key for the scene, as both hosts give it once no layer over the scene took it. Escape is the
// back key. Tab, Shift-Tab, Up and Down move the scene's focus. Left and Right press a shown
// button that steps that way among the screens of a series (ButtonStep: Next is Right in a
// left-to-right language and Left in a right-to-left one), else move the focus. Enter and Space
// tap the focused button (in the next frame, as a tap would). Whether the key did anything.
bool press_key(Scene* scene, KeyPress key, bool right_to_left, FrameInput& input);

}  // namespace engine::render
