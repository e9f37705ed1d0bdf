// The primary pointer (mouse or first finger) turned into the engine's input: a press and a
// release on the same button is a tap; movement while pressed over an object with components
// is a begin-drag and then drag events, delta in screen pixels, y up. Positions are in the
// target's pixels and go through the renderer's geometry, so the object that reacts is the one
// drawn under the pointer. No SDL here: the host feeds it, tests drive it directly.
#pragma once

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/render/layout.hpp"

namespace engine {
class Scene;
class ScreenObject;
}  // namespace engine

namespace desktop {

class PointerInput {
 public:
  // Movement below this many pixels from the press point is a shaky tap, not a drag.
  static constexpr float kDragThreshold = 6.0f;

  // Each takes the scene as it is now and the viewport it is drawn in, and adds what happened
  // to `input` (the next frame's input).
  void press(const engine::Scene& scene, const engine::render::Viewport& viewport,
             engine::Vec2 point, engine::FrameInput& input);
  void move(const engine::Scene& scene, const engine::render::Viewport& viewport,
            engine::Vec2 point, engine::FrameInput& input);
  void release(const engine::Scene& scene, const engine::render::Viewport& viewport,
               engine::Vec2 point, engine::FrameInput& input);
  // The pointer left the app (window lost focus, finger cancelled): no tap comes of it.
  void cancel();

  bool held() const { return held_; }
  // The button drawn pressed: the one pressed, while the pointer is still over it.
  const engine::ScreenObject* pressed_button(const engine::Scene& scene) const;

 private:
  // Objects are kept across frames; a scene load frees them, so each use checks they are
  // still in the scene.
  engine::ScreenObject* live(const engine::Scene& scene, engine::ScreenObject* object) const;

  bool held_ = false;
  bool dragging_ = false;
  bool over_button_ = false;
  engine::ScreenObject* button_ = nullptr;
  engine::ScreenObject* drag_target_ = nullptr;
  engine::Vec2 press_point_;
  engine::Vec2 last_point_;
};

}  // namespace desktop
