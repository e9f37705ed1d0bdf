// Where each face of each box lies in the skin texture, and how slim arms are told.
#include "engine/skin/skin_texture.hpp"

#include <array>
#include <cstddef>

namespace engine::skin {
namespace {

// A box's faces in the texture: the corner (u, v) of its net, and the box's width, height and
// depth in texels.
struct Uv {
  int u, v, w, h, d;
};

struct PartLayout {
  Uv base;
  Uv outer;
};

constexpr std::array<PartLayout, kPartCount> kLayout{{
    {{0, 0, 8, 8, 8}, {32, 0, 8, 8, 8}},       // head, hat
    {{16, 16, 8, 12, 4}, {16, 32, 8, 12, 4}},  // body, jacket
    {{40, 16, 4, 12, 4}, {40, 32, 4, 12, 4}},  // right arm, sleeve
    {{32, 48, 4, 12, 4}, {48, 48, 4, 12, 4}},  // left arm, sleeve
    {{0, 16, 4, 12, 4}, {0, 32, 4, 12, 4}},    // right leg, trouser leg
    {{16, 48, 4, 12, 4}, {0, 48, 4, 12, 4}},   // left leg, trouser leg
}};

Face mirrored(Face f) {
  return f == Face::Left ? Face::Right : f == Face::Right ? Face::Left : f;
}

TexelRect rect_of(const Uv& uv, Face face) {
  const int u = uv.u;
  const int v = uv.v;
  const int w = uv.w;
  const int h = uv.h;
  const int d = uv.d;
  switch (face) {
    case Face::Top:
      return {u + d, v, w, d};
    case Face::Bottom:
      return {u + d + w, v, w, d};
    case Face::Right:
      return {u, v + d, d, h};
    case Face::Front:
      return {u + d, v + d, w, h};
    case Face::Left:
      return {u + d + w, v + d, d, h};
    case Face::Back:
      return {u + 2 * d + w, v + d, w, h};
  }
  return {};
}

// Whether the texel strip is painted anywhere.
bool any_painted(const Pixels& skin, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      if (skin.alpha(i, j) != 0) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::uint8_t Pixels::alpha(int x, int y) const {
  if (rgba == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
    return 0;
  }
  return rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
              static_cast<std::size_t>(x) * 4 + 3];
}

bool is_skin_size(int width, int height) {
  return width == 64 && (height == 64 || height == 32);
}

ArmStyle detect_arm_style(const Pixels& skin) {
  if (skin.width != 64 || skin.height != 64) {
    return ArmStyle::Classic;
  }
  // The right arm's back ends at column 53 when slim, 55 when classic; the left arm's at 45 or
  // 47. Both strips empty: slim.
  const bool right_strip = any_painted(skin, 54, 20, 2, 12);
  const bool left_strip = any_painted(skin, 46, 52, 2, 12);
  return right_strip || left_strip ? ArmStyle::Classic : ArmStyle::Slim;
}

ArmStyle resolve_arms(SkinArms arms, const Pixels& skin) {
  switch (arms) {
    case SkinArms::Classic:
      return ArmStyle::Classic;
    case SkinArms::Slim:
      return ArmStyle::Slim;
    case SkinArms::FromTexture:
      break;
  }
  return detect_arm_style(skin);
}

bool is_arm(Part part) {
  return part == Part::RightArm || part == Part::LeftArm;
}

bool borrows_right_limb(Part part, bool old_layout) {
  return old_layout && (part == Part::LeftArm || part == Part::LeftLeg);
}

std::optional<TexelRect> face_texels(Part part, Layer layer, Face face, ArmStyle arms,
                                     bool old_layout) {
  if (old_layout && layer == Layer::Outer && part != Part::Head) {
    return std::nullopt;
  }
  if (borrows_right_limb(part, old_layout)) {
    part = part == Part::LeftArm ? Part::RightArm : Part::RightLeg;
    face = mirrored(face);
  }
  Uv uv = layer == Layer::Base ? kLayout[static_cast<std::size_t>(part)].base
                               : kLayout[static_cast<std::size_t>(part)].outer;
  if (is_arm(part) && arms == ArmStyle::Slim) {
    uv.w = 3;
  }
  return rect_of(uv, face);
}

}  // namespace engine::skin
