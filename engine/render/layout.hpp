// Where a scene's objects are on a target of any size, and which object a point hits. Drawing
// and input both use these functions, so what a person taps is exactly what they see.
// No SDL here: hosts and tests use the geometry without a renderer.
//
// The model: every scene is laid out on a 1080 x 1920 reference canvas (portrait phone), y up.
// An object's local position is the offset of its centre from its parent's centre (a root's
// parent is the canvas centre); its size is in canvas units and does not depend on the parent.
// The canvas is scaled to the target keeping its aspect, centred, with bars on the other axis.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class Scene;
class ScreenObject;
}  // namespace engine

namespace engine::render {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

// A rectangle in target pixels, y down, origin at the target's top-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  // Half-open, like pixels: a point on the right or bottom edge belongs to the next rectangle.
  bool contains(Vec2 point) const {
    return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h;
  }
  Vec2 centre() const { return {x + w / 2.0f, y + h / 2.0f}; }
};

// The canvas placed on a target of width x height pixels.
class Viewport {
 public:
  Viewport(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Target pixels per canvas unit.
  float scale() const { return scale_; }
  // Where the canvas lands on the target (the rest is letterbox).
  const Rect& canvas() const { return canvas_; }

  // Canvas point (y up) to target pixel (y down), and back.
  Vec2 to_target(Vec2 canvas_point) const;
  Vec2 to_canvas(Vec2 target_point) const;

 private:
  int width_;
  int height_;
  float scale_;
  Rect canvas_;
};

// The object's centre on the canvas, y up: the canvas centre plus the local positions of the
// object and all its parents.
Vec2 canvas_centre(const ScreenObject& object);
// The object's rectangle on the target: the one function both drawing and hit testing use.
Rect screen_rect(const ScreenObject& object, const Viewport& viewport);

// The intersection of two rectangles (empty, with zero size, when they do not meet).
Rect intersect(const Rect& a, const Rect& b);
// Where the object may draw and take the pointer: the intersection of the rectangles of its
// ancestors that clip their children; nothing when no ancestor clips.
std::optional<Rect> clip_rect(const ScreenObject& object, const Viewport& viewport);

// The shown objects in drawing order: roots in order, each parent before its children, so a
// later object is drawn over an earlier one. Inactive subtrees are skipped whole.
std::vector<ScreenObject*> draw_order(const Scene& scene);

// Whether the object stops a pointer: it draws an image, a raw image or a skin, or has a button. A
// text alone lets the pointer through to what lies under it (a label over a button).
bool catches_pointer(const ScreenObject& object);

// The topmost shown object under the point that catches the pointer, or null. A point outside
// the object's clip rectangle does not hit it.
ScreenObject* hit_object(const Scene& scene, const Viewport& viewport, Vec2 target_point);
// What a press at the point would press: the button on the hit object or its nearest parent
// that has one; null when nothing there has a button.
ScreenObject* tap_target(const Scene& scene, const Viewport& viewport, Vec2 target_point);
// What a drag starting at the point drags: the hit object or its nearest parent that has
// components (drag events go to an object's components); null when none has.
ScreenObject* drag_target(const Scene& scene, const Viewport& viewport, Vec2 target_point);

// Whether the object is still part of the scene (a pointer kept across frames can outlive a
// scene load; this lets a host drop it instead of using a freed object).
bool contains_object(const Scene& scene, const ScreenObject* object);

}  // namespace engine::render
