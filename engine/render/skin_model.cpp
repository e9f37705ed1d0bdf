// The character's boxes, their faces in the skin layout, the camera and the mesh.
#include "engine/render/skin_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::render::skin {
namespace {

// Model units are texels; the character stands on y 0, faces +z, and its right is -x.
constexpr float kCentreY = 16.0f;
// Far enough for a gentle perspective, near enough that the near side looks nearer.
constexpr float kCameraDistance = 70.0f;
// What must fit in the target at any yaw: the height with the hat, and the widest turn of the
// arms with their sleeves (a little over 17 units), each with a margin.
constexpr float kFitHeight = 36.0f;
constexpr float kFitWidth = 19.0f;
// How far each shell stands out of its box.
constexpr float kHatInflate = 0.5f;
constexpr float kShellInflate = 0.25f;

// A box in model units, for classic arms; slim arms are one unit narrower, outside.
struct PartShape {
  float x0, x1, y0, y1, z0, z1;
};

constexpr std::array<PartShape, kPartCount> kParts{{
    {-4, 4, 24, 32, -4, 4},   // head
    {-4, 4, 12, 24, -2, 2},   // body
    {-8, -4, 12, 24, -2, 2},  // right arm
    {4, 8, 12, 24, -2, 2},    // left arm
    {-4, 0, 0, 12, -2, 2},    // right leg
    {0, 4, 0, 12, -2, 2},     // left leg
}};

constexpr std::array<Face, 6> kFaces{Face::Top,   Face::Bottom, Face::Right,
                                     Face::Front, Face::Left,   Face::Back};

}  // namespace

struct Model::Box {
  float x0, x1, y0, y1, z0, z1;
};

Model::Model(const Pose& pose, const Rect& target, const Options& options) : options_(options) {
  constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
  cos_yaw_ = std::cos(pose.yaw_degrees * kRadians);
  sin_yaw_ = std::sin(pose.yaw_degrees * kRadians);
  cos_pitch_ = std::cos(pose.pitch_degrees * kRadians);
  sin_pitch_ = std::sin(pose.pitch_degrees * kRadians);
  const float scale = std::max(0.0f, std::min(target.h / kFitHeight, target.w / kFitWidth));
  focal_ = scale * kCameraDistance;
  centre_ = target.centre();
}

Model::Box Model::box(Part part, Layer layer) const {
  const PartShape& shape = kParts[static_cast<std::size_t>(part)];
  Box b{shape.x0, shape.x1, shape.y0, shape.y1, shape.z0, shape.z1};
  if (engine::skin::is_arm(part) && options_.arms == ArmStyle::Slim) {
    // A slim arm keeps to the shoulder: it loses its outer unit.
    if (part == Part::RightArm) {
      b.x0 += 1.0f;
    } else {
      b.x1 -= 1.0f;
    }
  }
  if (layer == Layer::Outer) {
    const float grow = part == Part::Head ? kHatInflate : kShellInflate;
    b = {b.x0 - grow, b.x1 + grow, b.y0 - grow, b.y1 + grow, b.z0 - grow, b.z1 + grow};
  }
  return b;
}

Model::Point3 Model::to_camera(Point3 p) const {
  p.y -= kCentreY;
  const float x = p.x * cos_yaw_ - p.z * sin_yaw_;
  const float z1 = p.x * sin_yaw_ + p.z * cos_yaw_;
  const float y = p.y * cos_pitch_ - z1 * sin_pitch_;
  const float z = p.y * sin_pitch_ + z1 * cos_pitch_;
  return {x, y, z};
}

Vec2 Model::project(Point3 c) const {
  const float depth = std::max(kCameraDistance - c.z, 1.0f);
  return {centre_.x + focal_ * c.x / depth, centre_.y - focal_ * c.y / depth};
}

// (s, t) across the face as the texture shows it: s from the texture's left, t from its top.
Model::Point3 Model::face_corner(const Box& b, Face face, float s, float t) const {
  const auto lerp = [](float a, float c, float f) { return a + (c - a) * f; };
  switch (face) {
    case Face::Front:  // seen from the front, the character's right is on the left
      return {lerp(b.x0, b.x1, s), lerp(b.y1, b.y0, t), b.z1};
    case Face::Back:
      return {lerp(b.x1, b.x0, s), lerp(b.y1, b.y0, t), b.z0};
    case Face::Right:  // its right-hand edge meets the front
      return {b.x0, lerp(b.y1, b.y0, t), lerp(b.z0, b.z1, s)};
    case Face::Left:  // its left-hand edge meets the front
      return {b.x1, lerp(b.y1, b.y0, t), lerp(b.z1, b.z0, s)};
    case Face::Top:  // its bottom edge meets the front
      return {lerp(b.x0, b.x1, s), b.y1, lerp(b.z0, b.z1, t)};
    case Face::Bottom:  // its top edge meets the front
      return {lerp(b.x0, b.x1, s), b.y0, lerp(b.z1, b.z0, t)};
  }
  return {};
}

Vec2 Model::face_point(Part part, Layer layer, Face face, float s, float t) const {
  return project(to_camera(face_corner(box(part, layer), face, s, t)));
}

bool Model::faces_viewer(Part part, Layer layer, Face face) const {
  const Box b = box(part, layer);
  const Point3 centre = to_camera(face_corner(b, face, 0.5f, 0.5f));
  const Point3 inner = to_camera({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.z0 + b.z1) / 2});
  // The outward normal is the direction from the box's centre to the face's centre.
  const Point3 n{centre.x - inner.x, centre.y - inner.y, centre.z - inner.z};
  const Point3 to_eye{-centre.x, -centre.y, kCameraDistance - centre.z};
  return n.x * to_eye.x + n.y * to_eye.y + n.z * to_eye.z > 0.0f;
}

Mesh Model::build(const Pixels& skin) const {
  Mesh mesh;
  if (skin.rgba == nullptr || !engine::skin::is_skin_size(skin.width, skin.height)) {
    return mesh;
  }
  const bool old_layout = skin.height == 32;

  // Painter's order by the boxes' centres: the boxes do not cut into each other, and each is
  // convex, so its faces turned to the viewer never cover one another.
  std::array<std::pair<float, Part>, kPartCount> order{};
  for (int i = 0; i < kPartCount; ++i) {
    const auto part = static_cast<Part>(i);
    const Box b = box(part, Layer::Base);
    const Point3 c = to_camera({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.z0 + b.z1) / 2});
    order[static_cast<std::size_t>(i)] = {c.z, part};
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  // Light from above, the viewer's left and the front; a face's brightness follows its turn.
  constexpr Point3 kLight{-0.35f, 0.6f, 0.72f};
  const float light_length =
      std::sqrt(kLight.x * kLight.x + kLight.y * kLight.y + kLight.z * kLight.z);

  std::vector<Vec2> grid;
  for (const auto& [depth, part] : order) {
    for (const Layer layer : {Layer::Base, Layer::Outer}) {
      if (layer == Layer::Outer && !options_.outer_layer) {
        continue;
      }
      const Box b = box(part, layer);
      const bool mirror = engine::skin::borrows_right_limb(part, old_layout);
      for (const Face face : kFaces) {
        const auto texels = engine::skin::face_texels(part, layer, face, options_.arms, old_layout);
        if (!texels || !faces_viewer(part, layer, face)) {
          continue;
        }
        std::uint8_t shade = 255;
        if (options_.lighting) {
          const Point3 c = to_camera(face_corner(b, face, 0.5f, 0.5f));
          const Point3 o = to_camera({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.z0 + b.z1) / 2});
          Point3 n{c.x - o.x, c.y - o.y, c.z - o.z};
          const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
          const float lit =
              length > 0.0f ? std::max(0.0f, (n.x * kLight.x + n.y * kLight.y + n.z * kLight.z) /
                                                 (length * light_length))
                            : 0.0f;
          shade = static_cast<std::uint8_t>(std::lround(255.0f * (0.62f + 0.38f * lit)));
        }
        const int w = texels->w;
        const int h = texels->h;
        // The face's corners once, so neighbouring quads share their edges exactly.
        grid.assign(static_cast<std::size_t>((w + 1) * (h + 1)), {});
        for (int j = 0; j <= h; ++j) {
          for (int i = 0; i <= w; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(w);
            grid[static_cast<std::size_t>(j * (w + 1) + i)] = project(to_camera(face_corner(
                b, face, mirror ? 1.0f - s : s, static_cast<float>(j) / static_cast<float>(h))));
          }
        }
        for (int j = 0; j < h; ++j) {
          for (int i = 0; i < w; ++i) {
            const int tx = texels->x + i;
            const int ty = texels->y + j;
            if (skin.alpha(tx, ty) == 0) {
              continue;  // nothing to draw, and the shell's gaps cost nothing
            }
            // One quad per texel, its corners on the texel's corners: the texel's edges are
            // the quad's, so no interpolation across a face can shift them.
            const auto base = static_cast<int>(mesh.vertices.size());
            for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
              const Vec2 p = grid[static_cast<std::size_t>((j + dj) * (w + 1) + i + di)];
              const int ui = tx + di;
              mesh.vertices.push_back(
                  {p.x, p.y, static_cast<float>(ui) / static_cast<float>(skin.width),
                   static_cast<float>(ty + dj) / static_cast<float>(skin.height), shade});
            }
            for (const int k : {0, 1, 2, 0, 2, 3}) {
              mesh.indices.push_back(base + k);
            }
          }
        }
      }
    }
  }
  return mesh;
}

}  // namespace engine::render::skin
