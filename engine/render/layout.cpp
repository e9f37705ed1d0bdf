// Canvas geometry and hit testing shared by the renderer and the hosts' pointer input.
#include "engine/render/layout.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"

namespace engine::render {
namespace {

void collect_shown(ScreenObject& object, std::vector<ScreenObject*>& out) {
  // Returning before the children are visited drops the whole subtree, even children that are
  // active themselves.
  if (!object.active_self()) {
    return;
  }
  out.push_back(&object);
  for (const auto& child : object.children()) {
    collect_shown(*child, out);
  }
}

// Walks up from the object to the first one that satisfies `wanted`.
template <typename Wanted>
ScreenObject* bubble(ScreenObject* hit, Wanted wanted) {
  // The walk starts at the hit object itself, and a null hit skips the loop, so callers can pass
  // on the result of hit_object unchecked.
  for (ScreenObject* o = hit; o != nullptr; o = o->parent()) {
    if (wanted(*o)) {
      return o;
    }
  }
  return nullptr;
}

}  // namespace

// Negative sizes count as 0. The smaller ratio wins so that the whole canvas fits: a 1080 x 2400
// target gives ratios 1 and 1.25, so the scale is 1 and the canvas starts at y = 240. The scale
// reads width_ and height_, so both must stay declared before it.
Viewport::Viewport(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      scale_(std::min(static_cast<float>(width_) / kCanvasWidth,
                      static_cast<float>(height_) / kCanvasHeight)) {
  const float w = kCanvasWidth * scale_;
  const float h = kCanvasHeight * scale_;
  canvas_ = {(static_cast<float>(width_) - w) / 2.0f, (static_cast<float>(height_) - h) / 2.0f, w,
             h};
}

Vec2 Viewport::to_target(Vec2 p) const {
  // Subtracting from the canvas height flips y: at scale 0.5 with no bars, (100, 1900) lands at
  // (50, 10).
  return {canvas_.x + p.x * scale_, canvas_.y + (kCanvasHeight - p.y) * scale_};
}

Vec2 Viewport::to_canvas(Vec2 p) const {
  // A target with no width or height has scale 0, which the division below cannot take.
  if (scale_ <= 0.0f) {
    return {};
  }
  return {(p.x - canvas_.x) / scale_, kCanvasHeight - (p.y - canvas_.y) / scale_};
}

Vec2 canvas_centre(const ScreenObject& object) {
  Vec2 centre{kCanvasWidth / 2.0f, kCanvasHeight / 2.0f};
  for (const ScreenObject* o = &object; o != nullptr; o = o->parent()) {
    centre.x += o->local_position().x;
    centre.y += o->local_position().y;
  }
  return centre;
}

Rect screen_rect(const ScreenObject& object, const Viewport& viewport) {
  const Vec2 centre = canvas_centre(object);
  const Vec2 size = object.size();
  // With y up the top edge is the centre plus half the height; to_target then turns it into the
  // smaller target y.
  const Vec2 top_left = viewport.to_target({centre.x - size.x / 2.0f, centre.y + size.y / 2.0f});
  return {top_left.x, top_left.y, size.x * viewport.scale(), size.y * viewport.scale()};
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w);
  const float y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that do not meet would give a negative size here; at zero, contains is false for
  // every point.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

std::optional<Rect> clip_rect(const ScreenObject& object, const Viewport& viewport) {
  std::optional<Rect> clip;
  // Starting at the parent means an object's own clipping flag never cuts the object itself.
  for (const ScreenObject* o = object.parent(); o != nullptr; o = o->parent()) {
    if (o->clips_children()) {
      const Rect r = screen_rect(*o, viewport);
      clip = clip ? intersect(*clip, r) : r;
    }
  }
  return clip;
}

std::vector<ScreenObject*> draw_order(const Scene& scene) {
  std::vector<ScreenObject*> out;
  for (const auto& root : scene.roots()) {
    collect_shown(*root, out);
  }
  return out;
}

bool catches_pointer(const ScreenObject& object) {
  return object.image() || object.raw_image() || object.skin_view() || object.button();
}

ScreenObject* hit_object(const Scene& scene, const Viewport& viewport, Vec2 point) {
  const auto order = draw_order(scene);
  // Walking the drawing order backwards makes the first object that passes both tests the topmost
  // one.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!catches_pointer(**it) || !screen_rect(**it, viewport).contains(point)) {
      continue;
    }
    if (const auto clip = clip_rect(**it, viewport); clip && !clip->contains(point)) {
      continue;
    }
    return *it;
  }
  return nullptr;
}

ScreenObject* tap_target(const Scene& scene, const Viewport& viewport, Vec2 point) {
  // The climb follows parents, not what lies beneath, so an image covering a button that is not
  // its ancestor blocks the tap.
  return bubble(hit_object(scene, viewport, point),
                [](const ScreenObject& o) { return o.button() != nullptr; });
}

ScreenObject* drag_target(const Scene& scene, const Viewport& viewport, Vec2 point) {
  return bubble(hit_object(scene, viewport, point),
                [](const ScreenObject& o) { return !o.components().empty(); });
}

bool contains_object(const Scene& scene, const ScreenObject* object) {
  if (object == nullptr) {
    return false;
  }
  // The pointer is only compared, never followed, so it may point to an object already freed.
  const auto all = scene.objects();
  return std::find(all.begin(), all.end(), object) != all.end();
}

}  // namespace engine::render
