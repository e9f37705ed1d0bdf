// The game's humanoid character as triangles: six boxes (head, body, arms, legs) whose faces are
// cut from the skin texture (engine/skin/skin_texture.hpp), the second layer as a slightly
// larger shell, seen through a simple perspective camera and sorted back to front. Pure
// geometry: no SDL here, the renderer hands the mesh to SDL_RenderGeometry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/layout.hpp"
#include "engine/skin/skin_texture.hpp"

namespace engine::render::skin {

// The texture's format, as the model reads it.
using engine::skin::ArmStyle;
using engine::skin::Face;
using engine::skin::kPartCount;
using engine::skin::Layer;
using engine::skin::Part;
using engine::skin::Pixels;

struct Pose {
  float yaw_degrees = 0.0f;    // as SkinView::yaw
  float pitch_degrees = 0.0f;  // as SkinView::pitch
};

struct Options {
  ArmStyle arms = ArmStyle::Classic;
  bool outer_layer = true;
  // Faces turned from the light darker, so the boxes read as solid; off, every face shows the
  // texture's own colours.
  bool lighting = true;
};

// One vertex as SDL_Vertex wants it: a target pixel, a texture coordinate (0..1), a brightness.
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
  std::uint8_t shade = 255;
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // three per triangle, drawn in order: later covers earlier
};

// The character placed in `target` (target pixels, y down) so that it fits whole at every yaw;
// its size does not change while it turns.
class Model {
 public:
  Model(const Pose& pose, const Rect& target, const Options& options);

  // The triangles of every face turned towards the viewer, one quad per texel that is not fully
  // transparent, farthest box first; a box's shell follows the box.
  Mesh build(const Pixels& skin) const;

  // Where a point of a face lands on the target. s and t run 0..1 across the face as the
  // texture shows it (s from the texture's left, t from its top).
  Vec2 face_point(Part part, Layer layer, Face face, float s, float t) const;
  // Whether the face is turned towards the viewer.
  bool faces_viewer(Part part, Layer layer, Face face) const;

 private:
  struct Box;
  Box box(Part part, Layer layer) const;
  struct Point3 {
    float x, y, z;
  };
  Point3 to_camera(Point3 world) const;
  Vec2 project(Point3 camera) const;
  Point3 face_corner(const Box& b, Face face, float s, float t) const;

  Options options_;
  float cos_yaw_, sin_yaw_, cos_pitch_, sin_pitch_;
  float focal_;  // pixels per model unit at the model's centre, times the camera distance
  Vec2 centre_;  // where the model's centre lands
};

}  // namespace engine::render::skin
