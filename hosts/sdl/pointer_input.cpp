// Pointer gestures for the desktop host.
#include "hosts/sdl/pointer_input.hpp"

#include <cmath>

#include "engine/core/scene.hpp"

namespace desktop {

using engine::render::contains_object;

// A press remembers the tap target and the drag target under the point. Later moves queue drag
// events for the one, and the release queues at most one tap for the other, both into the caller's
// FrameInput. live() turns a remembered object that has left the scene into null. release() and
// cancel() end the gesture, and moves are ignored until the next press.
engine::ScreenObject* PointerInput::live(const engine::Scene& scene,
                                         engine::ScreenObject* object) const {
  return contains_object(scene, object) ? object : nullptr;
}

void PointerInput::press(const engine::Scene& scene, const engine::render::Viewport& viewport,
                         engine::Vec2 point, engine::FrameInput& input) {
  input.pointer_down = true;
  held_ = true;
  dragging_ = false;
  button_ = engine::render::tap_target(scene, viewport, point);
  over_button_ = button_ != nullptr;
  drag_target_ = engine::render::drag_target(scene, viewport, point);
  press_point_ = point;
  last_point_ = point;
}

void PointerInput::move(const engine::Scene& scene, const engine::render::Viewport& viewport,
                        engine::Vec2 point, engine::FrameInput& input) {
  if (!held_) {
    return;
  }
  button_ = live(scene, button_);
  drag_target_ = live(scene, drag_target_);
  over_button_ = button_ && engine::render::tap_target(scene, viewport, point) == button_;
  if (!dragging_) {
    const float dx = point.x - press_point_.x;
    const float dy = point.y - press_point_.y;
    // Returning before last_point_ moves lets the first delta cover the whole way from the press.
    // Pressed at (100, 100), a move to (103, 104) is 5 pixels and waits; the next, to (106, 108),
    // is 10 and sends (6, -8).
    if (std::hypot(dx, dy) < kDragThreshold) {
      return;
    }
  }
  // Screen y grows downward; drag deltas are y up.
  const engine::Vec2 delta{point.x - last_point_.x, last_point_.y - point.y};
  last_point_ = point;
  if (!drag_target_ || (delta.x == 0.0f && delta.y == 0.0f)) {
    dragging_ = dragging_ || drag_target_ != nullptr;
    return;
  }
  // The last argument is true for the first event of a drag only, so dragging_ must be set after
  // it is read here.
  input.events.push_back(engine::DragEvent{drag_target_, delta, !dragging_});
  dragging_ = true;
}

void PointerInput::release(const engine::Scene& scene, const engine::render::Viewport& viewport,
                           engine::Vec2 point, engine::FrameInput& input) {
  if (!held_) {
    return;
  }
  engine::ScreenObject* button = live(scene, button_);
  // A drag that went to another object (a list the button sits in) takes the press with it.
  const bool drag_elsewhere = dragging_ && drag_target_ != button;
  // A button that is its own drag target can still be tapped after a drag, if the pointer ends on
  // it.
  if (button && !drag_elsewhere && engine::render::tap_target(scene, viewport, point) == button) {
    input.events.push_back(engine::TapEvent{button});
  }
  cancel();
}

void PointerInput::cancel() {
  held_ = false;
  dragging_ = false;
  over_button_ = false;
  button_ = nullptr;
  drag_target_ = nullptr;
}

const engine::ScreenObject* PointerInput::pressed_button(const engine::Scene& scene) const {
  if (!held_ || !over_button_) {
    return nullptr;
  }
  return live(scene, button_);
}

}  // namespace desktop
