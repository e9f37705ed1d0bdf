// Reading order, focus moves and the scene's keys.
#include "engine/render/keyboard_focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/render/layout.hpp"

namespace engine::render {

namespace {

// The taller box sets the tolerance: with heights 40 and 100, centres less than 50 apart share a
// row. Exactly 50 apart they do not.
bool same_row(const FocusBox& a, const FocusBox& b) {
  return std::abs(a.centre.y - b.centre.y) < std::max(a.size.y, b.size.y) / 2.0f;
}

// The nearest box on the arrow's side of `from`; a box lined up with it first.
std::optional<std::size_t> nearest(const std::vector<FocusBox>& boxes, std::size_t from, Key key) {
  const FocusBox& here = boxes[from];
  std::optional<std::size_t> best;
  float best_score = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const float dx = boxes[i].centre.x - here.centre.x;
    const float dy = boxes[i].centre.y - here.centre.y;  // y up
    float along = 0.0f;
    float across = 0.0f;
    // Splits the offset into the distance in the arrow's direction, positive when ahead, and the
    // sideways offset, whose sign no longer matters below.
    switch (key) {
      case Key::Left:
        along = -dx;
        across = dy;
        break;
      case Key::Right:
        along = dx;
        across = dy;
        break;
      case Key::Up:
        along = dy;
        across = dx;
        break;
      case Key::Down:
        along = -dy;
        across = dx;
        break;
      default:
        return std::nullopt;
    }
    // Less than one unit ahead counts as level or behind, so rounding in the layout cannot make a
    // neighbour in the same column a target for Left or Right.
    if (i == from || along < 1.0f) {
      continue;
    }
    const bool sideways = key == Key::Left || key == Key::Right;
    // A box lined up with this one (side by side for Left and Right, one above the other for
    // Up and Down) is taken before any other, the nearest first; the others only when none is.
    const float reach =
        sideways ? (here.size.y + boxes[i].size.y) / 2.0f : (here.size.x + boxes[i].size.x) / 2.0f;
    // Half of both extents added together: the boxes overlap when seen along the arrow's
    // direction.
    const bool lined_up = std::abs(across) < reach;
    // A lined-up box 200 ahead and 20 aside scores 205; one not lined up, 50 ahead and 30 aside,
    // scores 1000110 and loses although it is closer. The large constant keeps the two groups
    // apart.
    const float score =
        lined_up ? along + std::abs(across) / 4.0f : 1e6f + along + 2.0f * std::abs(across);
    // Strictly less, so of two equal scores the box earlier in the list wins.
    if (score < best_score) {
      best_score = score;
      best = i;
    }
  }
  return best;
}

// The canvas itself as a target: hit tests in canvas units.
const Viewport& canvas_viewport() {
  static const Viewport viewport(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
  return viewport;
}

// In canvas units with y up, as reading_order() and nearest() expect.
FocusBox box_of(const ScreenObject& object) {
  return {canvas_centre(object), object.size()};
}

// The focusable button the focus stands for: the focused object itself, or the button now
// drawn over its middle (a lit star over its star); none when neither can be reached.
std::optional<std::size_t> focused_index(const Scene& scene,
                                         const std::vector<ScreenObject*>& buttons) {
  ScreenObject* focus = scene.focus();
  if (!focus || !focus->shown()) {
    return std::nullopt;
  }
  auto at = std::find(buttons.begin(), buttons.end(), focus);
  if (at == buttons.end()) {
    // The focused object may be covered or no button at all, so ask what a tap on its middle would
    // hit. A hit that is not in `buttons` counts as no focus.
    const Vec2 middle = canvas_viewport().to_target(canvas_centre(*focus));
    at = std::find(buttons.begin(), buttons.end(), tap_target(scene, canvas_viewport(), middle));
  }
  return at == buttons.end() ? std::nullopt
                             : std::optional<std::size_t>(
                                   static_cast<std::size_t>(std::distance(buttons.begin(), at)));
}

}  // namespace

// Returns indices into `boxes`, each exactly once. Boxes are sorted from top to bottom, cut into
// rows, and each row is then sorted by x.
std::vector<std::size_t> reading_order(const std::vector<FocusBox>& boxes, bool right_to_left) {
  std::vector<std::size_t> by_height(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    by_height[i] = i;
  }
  std::stable_sort(by_height.begin(), by_height.end(), [&](std::size_t a, std::size_t b) {
    return boxes[a].centre.y > boxes[b].centre.y;  // y up: the top first
  });
  std::vector<std::size_t> out;
  out.reserve(boxes.size());
  for (std::size_t start = 0; start < by_height.size();) {
    std::size_t end = start + 1;
    // Compared with the first box of the row, not the previous one, so a staircase does not merge
    // into one row: with heights of 40 and centres at 100, 85 and 70, the third is 30 below the
    // first and starts a new row.
    while (end < by_height.size() && same_row(boxes[by_height[start]], boxes[by_height[end]])) {
      ++end;
    }
    std::vector<std::size_t> row(by_height.begin() + static_cast<std::ptrdiff_t>(start),
                                 by_height.begin() + static_cast<std::ptrdiff_t>(end));
    std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
      return right_to_left ? boxes[a].centre.x > boxes[b].centre.x
                           : boxes[a].centre.x < boxes[b].centre.x;
    });
    out.insert(out.end(), row.begin(), row.end());
    start = end;
  }
  return out;
}

std::optional<std::size_t> moved_focus(const std::vector<FocusBox>& boxes,
                                       std::optional<std::size_t> current, KeyPress key,
                                       bool right_to_left) {
  // The code below takes the front and back of the order and divides by its size, so it needs at
  // least one box.
  if (boxes.empty()) {
    return std::nullopt;
  }
  // An index outside the list is treated as no focus, which also guarantees that the search for
  // Tab finds it.
  if (current && *current >= boxes.size()) {
    current.reset();
  }
  const std::vector<std::size_t> order = reading_order(boxes, right_to_left);
  switch (key.key) {
    case Key::Tab: {
      if (!current) {
        return key.shift ? order.back() : order.front();
      }
      const auto at = static_cast<std::size_t>(
          std::distance(order.begin(), std::find(order.begin(), order.end(), *current)));
      const std::size_t n = order.size();
      // Wraps at both ends. Adding n before subtracting keeps the unsigned value from going below
      // zero: of 5 boxes, Shift+Tab from position 0 gives (0 + 5 - 1) % 5 = 4.
      return order[key.shift ? (at + n - 1) % n : (at + 1) % n];
    }
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
      if (!current) {
        return order.front();
      }
      // With nothing on that side the focus stays where it is; arrows do not wrap as Tab does.
      return nearest(boxes, *current, key.key).value_or(*current);
    case Key::Enter:
    case Key::Space:
    case Key::Escape:
      break;
  }
  return current;
}

std::vector<ScreenObject*> focusable_buttons(const Scene& scene) {
  std::vector<ScreenObject*> out;
  for (ScreenObject* object : draw_order(scene)) {
    if (!object->button()) {
      continue;
    }
    const Vec2 middle = canvas_viewport().to_target(canvas_centre(*object));
    // A button counts only if a tap on its middle would reach it, which leaves out those covered
    // by something else. The result keeps the drawing order, not the reading order.
    if (tap_target(scene, canvas_viewport(), middle) == object) {
      out.push_back(object);
    }
  }
  return out;
}

bool press_key(Scene* scene, KeyPress key, bool right_to_left, FrameInput& input) {
  // Handled before the scene is looked at, so it works without one.
  if (key.key == Key::Escape) {
    input.back_key_down = true;
    return true;
  }
  if (!scene) {
    return false;
  }
  const std::vector<ScreenObject*> buttons = focusable_buttons(*scene);
  const std::optional<std::size_t> current = focused_index(*scene, buttons);
  if (key.key == Key::Enter || key.key == Key::Space) {
    if (!current) {
      return false;
    }
    // Queued as the same event as a tap, so the keyboard needs no separate way to activate a
    // button.
    input.events.push_back(TapEvent{buttons[*current]});
    return true;
  }
  if (key.key == Key::Left || key.key == Key::Right) {
    // Reading direction flips the arrows: Right means Next from left to right, but Previous when
    // right_to_left is set (true != true is false).
    const bool forward = (key.key == Key::Right) != right_to_left;
    const ButtonStep wanted = forward ? ButtonStep::Next : ButtonStep::Previous;
    // A button that steps in the wanted direction takes Left or Right before the focus can move,
    // wherever the focus is; the first one in the list is tapped.
    for (ScreenObject* button : buttons) {
      if (button->button()->step() == wanted) {
        input.events.push_back(TapEvent{button});
        return true;
      }
    }
  }
  // Built in the order of `buttons`, so one index serves both lists.
  std::vector<FocusBox> boxes;
  boxes.reserve(buttons.size());
  for (const ScreenObject* button : buttons) {
    boxes.push_back(box_of(*button));
  }
  const std::optional<std::size_t> moved = moved_focus(boxes, current, key, right_to_left);
  if (!moved) {
    return false;
  }
  // Also done when the index did not change: if the focus stood for a button drawn over it, it now
  // passes to that button itself.
  scene->set_focus(buttons[*moved]);
  return true;
}

}  // namespace engine::render
