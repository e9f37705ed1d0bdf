// The game's skin texture: a 64x64 picture (or the old 64x32 one) in which every box of the
// humanoid character (head, body, arms, legs) has its six faces at fixed places, the second
// layer (hat, jacket, sleeves, trouser legs) beside the first, and slim (3-pixel) arms told from
// the strips that only 4-pixel arms paint. Plain pixels, no SDL: the renderer's skin view and the
// skin packs handed to the game read textures the same way.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/elements.hpp"

namespace engine::skin {

enum class ArmStyle { Classic, Slim };  // 4-pixel or 3-pixel arms
enum class Part { Head, Body, RightArm, LeftArm, RightLeg, LeftLeg };
enum class Face { Top, Bottom, Right, Front, Left, Back };
enum class Layer { Base, Outer };

inline constexpr int kPartCount = 6;

// A skin's pixels: RGBA, 4 bytes a pixel, `pitch` bytes a row.
struct Pixels {
  const std::uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;

  // Alpha of the pixel, 0 outside the picture.
  std::uint8_t alpha(int x, int y) const;
};

// Whether the texture has the layout of a skin: 64 wide and 64 (or, old style, 32) high.
bool is_skin_size(int width, int height);

// A slim skin leaves unpainted (fully transparent) the strips that only 4-pixel arms use: the
// last two columns of each arm's back and, on the 64x64 layout, of both arms. Anything painted
// there, or the old 64x32 layout, means classic arms.
ArmStyle detect_arm_style(const Pixels& skin);
ArmStyle resolve_arms(SkinArms arms, const Pixels& skin);

bool is_arm(Part part);
// On the old layout the left limbs wear the right limbs' texels, mirrored.
bool borrows_right_limb(Part part, bool old_layout);

// A face's rectangle in the texture, in texels; nothing where the layout has none (the second
// layer of the old 64x32 layout, but for the hat). On the old layout the left limbs wear the
// right limbs' texels, mirrored.
struct TexelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
std::optional<TexelRect> face_texels(Part part, Layer layer, Face face, ArmStyle arms,
                                     bool old_layout = false);

}  // namespace engine::skin
