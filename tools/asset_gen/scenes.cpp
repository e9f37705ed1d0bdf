// The add-on pictures, drawn at a low pixel-art resolution and scaled up by whole factors with
// nearest-neighbour sampling, so they stay crisp and compress well.
#include "tools/asset_gen/scenes.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tools/asset_gen/drawing.hpp"
#include "tools/asset_gen/pixel_font.hpp"
#include "tools/asset_gen/skins.hpp"

namespace asset_gen {
namespace {

// Paints the small scenes and hands them out through addon_preview and addon_key_art, which check
// their numbers and pick the painter. A painter creates an Image and works from far to near, so
// the order of its calls decides what hides what. The dragon, the furniture and the wands are
// drawn on an empty layer of canvas size and go through lay_down, while the heroes arrive as ready
// views of the skins. Previews are enlarged by a whole factor at the very end; key art is returned
// at the size it was drawn.
constexpr Rgba kOutline = rgb(0x1E1414);

// A sprite layer the size of the canvas: shapes are drawn on it, lit, outlined, then laid down.
void lay_down(Image& canvas, Image layer) {
  // Lighting comes before outlining, so the outline colour is not itself lit.
  rim_light(layer, 18, 22);
  // The layer covers the whole canvas, so this depends on blit leaving the canvas alone wherever
  // the layer is transparent.
  canvas.blit(outlined(layer, kOutline), 0, 0);
}

// Painted straight onto the canvas, so it gets neither rim light nor outline. Call it before
// drawing whatever stands on it, or the translucent black darkens the sprite too.
void shadow(Image& canvas, int cx, int cy, int rx, int ry) {
  fill_ellipse(canvas, cx, cy, rx, ry, Rgba{0, 0, 0, 70});
}

// ---------------------------------------------------------------------------------------------
// Dragon Mounts

struct DragonPose {
  // Applies to the near and the far wing alike.
  bool wings_up;
  bool rider;
};

// Every point is an offset from (cx, cy) times u, so one set of numbers serves all sizes. A raised
// wing reaches 24 units above cy and 16 to the left of cx. The membrane is filled first so that
// the bones stay visible on top of it.
void draw_wing(Image& layer, int cx, int cy, int u, bool up, Rgba membrane, Rgba bone) {
  if (up) {
    fill_polygon(layer,
                 {{cx + 4 * u, cy - 4 * u},
                  {cx + 2 * u, cy - 14 * u},
                  {cx - 4 * u, cy - 24 * u},
                  {cx - 8 * u, cy - 17 * u},
                  {cx - 11 * u, cy - 17 * u},
                  {cx - 16 * u, cy - 8 * u},
                  {cx - 10 * u, cy - 6 * u},
                  {cx - 3 * u, cy - 4 * u}},
                 membrane);
    // The starting thickness u / 2 is an integer division: 0 for the previews' u = 1, and 1 for
    // the key art's u = 2.
    thick_curve(layer, {cx + 3 * u, cy - 5 * u}, {cx + 2 * u, cy - 16 * u},
                {cx - 4 * u, cy - 24 * u}, u / 2, 0, bone);
    layer.line(cx, cy - 14 * u, cx - 9 * u, cy - 17 * u, bone);
    layer.line(cx, cy - 14 * u, cx - 15 * u, cy - 8 * u, bone);
  } else {
    fill_polygon(layer,
                 {{cx + 4 * u, cy - 4 * u},
                  {cx - 2 * u, cy - 12 * u},
                  {cx - 13 * u, cy - 9 * u},
                  {cx - 9 * u, cy - 5 * u},
                  {cx - 3 * u, cy - 3 * u}},
                 membrane);
    thick_curve(layer, {cx + 3 * u, cy - 5 * u}, {cx, cy - 11 * u}, {cx - 2 * u, cy - 12 * u},
                u / 2, 0, bone);
    layer.line(cx - 2 * u, cy - 12 * u, cx - 12 * u, cy - 9 * u, bone);
  }
}

// A red dragon in profile facing right, body centred on (cx, cy); u is the size of one unit.
void draw_dragon(Image& canvas, int cx, int cy, int u, DragonPose pose) {
  const Rgba red = rgb(0xB3261E);
  const Rgba dark = rgb(0x7E1712);
  const Rgba gold = rgb(0xF2C14E);
  const Rgba membrane = rgb(0xE0642E);
  const Rgba bone = rgb(0x6E130F);
  const Rgba horn = rgb(0xEDE3C8);

  // All parts share one layer and are painted back to front, so lay_down lights and outlines the
  // dragon as a single shape instead of part by part.
  Image layer(canvas.width(), canvas.height());
  // The far wing and far legs sit behind the body, in shadow.
  draw_wing(layer, cx + 5 * u, cy - 2 * u, u, pose.wings_up, shade(membrane, -30), bone);
  layer.fill_rect(cx - 5 * u, cy + 3 * u, 3 * u, 6 * u, dark);
  layer.fill_rect(cx + 7 * u, cy + 3 * u, 3 * u, 6 * u, dark);

  // The tail starts at cx - 9u, inside the body's radius of 11u, so the body painted later hides
  // the joint.
  thick_curve(layer, {cx - 9 * u, cy + u}, {cx - 20 * u, cy + 8 * u}, {cx - 28 * u, cy - 2 * u},
              3 * u, u, red);
  fill_polygon(layer, {{cx - 28 * u, cy}, {cx - 33 * u, cy - 6 * u}, {cx - 25 * u, cy - 5 * u}},
               dark);
  // Spikes along the back at cx - 7u, - 3u, + u and + 5u. They come before the body, whose curve
  // then overlaps the bases of the middle ones.
  for (int i = 0; i < 4; ++i) {
    const int x = cx - 7 * u + i * 4 * u;
    fill_polygon(layer, {{x, cy - 5 * u}, {x + u, cy - 8 * u}, {x + 3 * u, cy - 5 * u}}, dark);
  }
  fill_ellipse(layer, cx, cy, 11 * u, 6 * u, red);
  fill_ellipse(layer, cx + u, cy + 3 * u, 9 * u, 3 * u, gold);

  // The near legs stand two units left of the far ones, which leaves a strip two units wide of
  // each far leg in view.
  layer.fill_rect(cx - 7 * u, cy + 3 * u, 3 * u, 6 * u, red);
  layer.fill_rect(cx + 5 * u, cy + 3 * u, 3 * u, 6 * u, red);
  layer.fill_rect(cx - 8 * u, cy + 9 * u, 4 * u, u, horn);
  layer.fill_rect(cx + 5 * u, cy + 9 * u, 4 * u, u, horn);

  thick_curve(layer, {cx + 8 * u, cy - 2 * u}, {cx + 14 * u, cy - 4 * u},
              {cx + 16 * u, cy - 11 * u}, 3 * u, 2 * u, red);
  fill_polygon(layer,
               {{cx + 13 * u, cy - 15 * u},
                {cx + 20 * u, cy - 16 * u},
                {cx + 26 * u, cy - 13 * u},
                {cx + 26 * u, cy - 10 * u},
                {cx + 20 * u, cy - 9 * u},
                {cx + 14 * u, cy - 8 * u}},
               red);
  // At u = 1, u / 2 is 0 and the mouth line would vanish, so the thickness is held to at least one
  // pixel. The nostril and the visor slit below do the same.
  layer.fill_rect(cx + 19 * u, cy - 10 * u, 7 * u, std::max(1, u / 2), dark);
  thick_curve(layer, {cx + 15 * u, cy - 15 * u}, {cx + 12 * u, cy - 18 * u},
              {cx + 9 * u, cy - 19 * u}, u / 2, 0, horn);
  layer.fill_rect(cx + 18 * u, cy - 14 * u, u, u, rgb(0xFFE040));
  layer.fill_rect(cx + 25 * u, cy - 13 * u, std::max(1, u / 2), std::max(1, u / 2), dark);

  // The figure starts at cx + 5u, just right of the near wing's rightmost point at cx + 4u, so the
  // wing painted afterwards does not hide the rider.
  if (pose.rider) {
    const int rx = cx + 5 * u;
    layer.fill_rect(rx - u, cy - 7 * u, 6 * u, 2 * u, rgb(0x6B4226));
    layer.fill_rect(rx, cy - 12 * u, 3 * u, 5 * u, rgb(0xAE2430));
    layer.fill_rect(rx, cy - 15 * u, 3 * u, 3 * u, rgb(0xB4BAC2));
    layer.fill_rect(rx + 2 * u, cy - 14 * u, u, std::max(1, u / 2), rgb(0x17191D));
    layer.fill_rect(rx + u, cy - 16 * u, u, u, rgb(0xAE2430));
  }

  draw_wing(layer, cx, cy, u, pose.wings_up, membrane, bone);
  lay_down(canvas, std::move(layer));
}

// Has a fixed size with no unit to scale by. Each egg is laid down on its own and so gets its own
// outline, even beside its neighbours.
void dragon_egg(Image& canvas, int cx, int cy, Rgba shell, Rgba spots) {
  Image layer(canvas.width(), canvas.height());
  fill_ellipse(layer, cx, cy, 3, 4, shell);
  layer.set(cx - 1, cy - 1, spots);
  layer.set(cx + 1, cy + 1, spots);
  layer.set(cx + 2, cy - 2, spots);
  lay_down(canvas, std::move(layer));
}

Image dragon_preview_sky() {
  // 160x90 goes into the preview size exactly three times; addon_preview rejects a scene size that
  // does not fit.
  Image img(160, 90);
  sky(img, rgb(0x4C9BE0), rgb(0xC4E6F8));
  glow(img, 132, 16, 16, rgb(0xFFF0AA), 50);
  img.fill_disc(132, 16, 6, rgb(0xFFE680));
  cloud(img, 10, 10, 26);
  cloud(img, 62, 22, 20);
  cloud(img, 98, 6, 18);
  mountains(img, 72, 36, 2, 11, rgb(0x7C91B4), rgb(0xF2F6FA));
  mountains(img, 76, 18, 2, 12, rgb(0x5C7C64), rgb(0x5C7C64));
  grass_ground(img, 76, 13);
  tree(img, 12, 76, 16, 1);
  tree(img, 26, 76, 12, 2);
  tree(img, 138, 76, 18, 3);
  tree(img, 152, 76, 13, 4);
  // The claws end at cy + 10u = 54, well above the row 76 on which the trees stand, so the dragon
  // appears to fly.
  draw_dragon(img, 86, 44, 1, {true, true});
  return img;
}

Image dragon_preview_nest() {
  Image img(160, 90);
  sky(img, rgb(0x352B6E), rgb(0xF4A04C));
  glow(img, 18, 52, 30, rgb(0xFFC864), 45);
  img.fill_disc(18, 52, 10, rgb(0xFFD27A));
  mountains(img, 66, 30, 2, 21, rgb(0x5B3A6A), rgb(0x5B3A6A));
  mountains(img, 70, 16, 2, 22, rgb(0x3E2A4E), rgb(0x3E2A4E));
  grass_ground(img, 70, 23);
  // Tints the ground only, and before the dragon and the nest are drawn, so that those keep their
  // full colours.
  img.blend_rect(0, 70, 160, 20, Rgba{60, 20, 40, 70});
  shadow(img, 66, 70, 22, 2);
  draw_dragon(img, 66, 56, 1, {false, false});
  // The nest, with three eggs about to hatch.
  Image nest(img.width(), img.height());
  fill_ellipse(nest, 128, 72, 18, 5, rgb(0x7A5230));
  lay_down(img, std::move(nest));
  // The eggs follow the nest's base, which spans rows 67 to 77 and would otherwise cover their
  // lower halves.
  dragon_egg(img, 120, 66, rgb(0x5FBF6A), rgb(0x2F7A3A));
  dragon_egg(img, 128, 65, rgb(0x5F8FE0), rgb(0x2E4F9A));
  dragon_egg(img, 136, 66, rgb(0xF2C14E), rgb(0xB07A1E));
  Image twigs(img.width(), img.height());
  fill_ellipse(twigs, 128, 74, 18, 3, rgb(0x8E6238));
  for (int x = 112; x < 146; x += 3) {
    twigs.set(x, 72, rgb(0x5A3A1E));
  }
  lay_down(img, std::move(twigs));
  return img;
}

Image dragon_key_art() {
  Image img(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // The larger of the two distances gives square rings, 8 pixels wide, around (64, 56). At
      // (100, 60) it is max(36, 4) / 8 = 4: an even ring, so the lighter orange, darkened by 20.
      // The outermost ring is 8, darkened by 40.
      const int ring = std::max(std::abs(x - 64), std::abs(y - 56)) / 8;
      const Rgba base = ring % 2 == 0 ? rgb(0xF08A3C) : rgb(0xE06A2C);
      img.set(x, y, shade(base, -ring * 5));
    }
  }
  // At u = 2 the dragon runs from the tail's tip at 72 - 66 = 6 to the snout at 72 + 52 = 124,
  // which only just fits the 128 columns. A larger u or another cx would cut it off.
  draw_dragon(img, 72, 60, 2, {true, true});
  draw_title(img, "DRAGON", 64, 92, 2, rgb(0xFFE27A), rgb(0x4A1010));
  draw_title(img, "MOUNTS", 64, 108, 2, rgb(0xFFE27A), rgb(0x4A1010));
  return img;
}

// ---------------------------------------------------------------------------------------------
// Furniture Plus

void window_frame(Image& img, int x, int y, int w, int h) {
  // The arguments describe the glass. The frame reaches 2 pixels beyond it on each side and the
  // sill 3, so leave that room around it. The frame is one solid block that the glass is painted
  // over, and the bars come last, across cloud and grass.
  img.fill_rect(x - 2, y - 2, w + 4, h + 4, rgb(0xF4F1EA));
  img.gradient_rect(x, y, w, h, rgb(0x6FB6EA), rgb(0xCDEBFA));
  cloud(img, x + 3, y + 5, w / 2);
  img.fill_rect(x, y + h * 2 / 3, w, h / 3, rgb(0x7CB35A));
  img.fill_rect(x + w / 2 - 1, y, 2, h, rgb(0xF4F1EA));
  img.fill_rect(x, y + h / 2 - 1, w, 2, rgb(0xF4F1EA));
  img.fill_rect(x - 3, y + h + 2, w + 6, 2, rgb(0xD8D2C4));
}

// The stool's cushion, red as the add-on's description says.
constexpr Rgba kRedCushion = rgb(0xB03A48);

// The feet end at top_y + 2 * u + leg_h. The rail under the top and the legs begin on the same
// row, and the legs are painted second so that they stay whole.
void table(Image& layer, int x, int top_y, int w, int leg_h, int u) {
  const Rgba wood = rgb(0xB08850);
  layer.fill_rect(x, top_y, w, 2 * u, wood);
  layer.fill_rect(x + u, top_y + 2 * u, w - 2 * u, u, shade(wood, -18));
  layer.fill_rect(x + u, top_y + 2 * u, 2 * u, leg_h, shade(wood, -10));
  layer.fill_rect(x + w - 3 * u, top_y + 2 * u, 2 * u, leg_h, shade(wood, -10));
}

// Always 11 * u tall: 3 for the cushion, 2 for the seat and 6 for the legs. To stand it on a given
// row, pass that row minus 11 * u as y.
void stool(Image& layer, int x, int y, int w, int u, Rgba cushion) {
  const Rgba wood = rgb(0x9C7040);
  layer.fill_rect(x, y, w, 3 * u, cushion);
  layer.fill_rect(x, y + 3 * u, w, 2 * u, wood);
  layer.fill_rect(x + u, y + 5 * u, 2 * u, 6 * u, shade(wood, -12));
  layer.fill_rect(x + w - 3 * u, y + 5 * u, 2 * u, 6 * u, shade(wood, -12));
}

Image furniture_living_room() {
  Image img(160, 90);
  for (int x = 0; x < 160; ++x) {
    // Wallpaper in stripes 4 pixels wide. It runs to row 61 so that the skirting board, starting
    // at row 60, leaves no gap.
    img.fill_rect(x, 0, 1, 62, x % 8 < 4 ? rgb(0xE9D8B4) : rgb(0xE1CEA6));
  }
  img.fill_rect(0, 60, 160, 4, rgb(0xF4F1EA));
  planks(img, 0, 64, 160, 26, 4, rgb(0xA0703F), 31);
  window_frame(img, 18, 12, 30, 26);
  img.fill_rect(70, 14, 22, 16, rgb(0xC9A040));
  img.gradient_rect(72, 16, 18, 12, rgb(0x7FC4F0), rgb(0xE8F4FA));
  img.fill_rect(72, 24, 18, 4, rgb(0x6CA84A));
  img.fill_disc(85, 19, 2, rgb(0xFFE680));
  window_frame(img, 112, 12, 30, 26);
  // Each smaller ellipse covers the middle of the one before, which leaves the rug with a border
  // and a gold band.
  fill_ellipse(img, 80, 79, 44, 7, rgb(0xB0343C));
  fill_ellipse(img, 80, 79, 38, 5, rgb(0xD8A24A));
  fill_ellipse(img, 80, 79, 33, 4, rgb(0xB0343C));

  // The pack's two pieces: the oak table between two red-cushioned stools.
  Image layer(img.width(), img.height());
  // All the feet end on one row: the table at 58 + 2 + 15 = 75 and the stools at 64 + 11 = 75.
  // Change one height and the other has to follow.
  table(layer, 58, 58, 44, 15, 1);
  stool(layer, 36, 64, 12, 1, kRedCushion);
  stool(layer, 112, 64, 12, 1, kRedCushion);
  lay_down(img, std::move(layer));
  // Centred on the left window's glass, 18 + 30 / 2 = 33 and 12 + 26 / 2 = 25, as daylight coming
  // in.
  glow(img, 33, 25, 20, rgb(0xFFF4D0), 25);
  return img;
}

// The two pieces shown one by one, each on a rug under a light: what a player finds in the
// creative inventory.
Image furniture_showroom() {
  Image img(160, 90);
  img.fill_rect(0, 0, 160, 44, rgb(0xBFD7E6));
  // Tiles of 5 pixels with a 1-pixel joint. The last one starts at 156 and overruns the right
  // edge, so fill_rect has to accept that.
  for (int x = 0; x < 160; x += 6) {
    img.fill_rect(x, 44, 5, 18, rgb(0xE8E2D4));
    img.fill_rect(x + 5, 44, 1, 18, rgb(0xC8C0B0));
  }
  img.fill_rect(0, 43, 160, 2, rgb(0xF4F1EA));
  planks(img, 0, 62, 160, 28, 4, rgb(0x8A5A36), 41);
  // The two centres belong to the furniture below: the table spans 22 to 74, centred on 48, and
  // the stool 104 to 132, centred on 118. Move them together.
  for (const int cx : {48, 118}) {
    fill_ellipse(img, cx, 80, 30, 6, rgb(0x3F6FC0));
    fill_ellipse(img, cx, 80, 25, 4, rgb(0x5A8AD8));
    // The glow goes down before the cord and the lampshade, so those stay crisp on top of it.
    glow(img, cx, 14, 24, rgb(0xFFF0C0), 40);
    img.fill_rect(cx - 1, 0, 2, 8, rgb(0x3A3A3A));
    fill_polygon(img, {{cx - 6, 8}, {cx + 6, 8}, {cx + 8, 13}, {cx - 8, 13}}, rgb(0xF4E2A0));
  }
  Image layer(img.width(), img.height());
  table(layer, 22, 46, 52, 30, 1);
  stool(layer, 104, 58, 28, 2, kRedCushion);
  lay_down(img, std::move(layer));
  return img;
}

Image furniture_key_art() {
  Image img(128, 128);
  for (int x = 0; x < 128; ++x) {
    img.fill_rect(x, 0, 1, 78, x % 10 < 5 ? rgb(0xF2DEB0) : rgb(0xEAD29E));
  }
  img.fill_rect(0, 76, 128, 3, rgb(0xF4F1EA));
  planks(img, 0, 79, 128, 49, 6, rgb(0xA0703F), 61);
  shadow(img, 64, 89, 50, 3);
  Image layer(img.width(), img.height());
  // The row is symmetric about x = 64: the stools leave 8 columns free at either edge, and the
  // table spans 40 to 88.
  stool(layer, 8, 66, 22, 2, kRedCushion);
  table(layer, 40, 58, 48, 30, 2);
  stool(layer, 98, 66, 22, 2, kRedCushion);
  lay_down(img, std::move(layer));
  draw_title(img, "FURNITURE", 64, 6, 2, rgb(0x06723E), rgb(0x0E2A1A));
  draw_title(img, "PLUS", 64, 22, 2, rgb(0x06723E), rgb(0x0E2A1A));
  return img;
}

// ---------------------------------------------------------------------------------------------
// Pixel Heroes

void hero(Image& img, int skin, int x, int feet_y, int scale) {
  // The front view is 16x32, so a scale of 2 gives a hero 32 wide and 64 high.
  const Image view = scale_nearest(skin_front_view(draw_skin(skin)), scale);
  shadow(img, x + view.width() / 2, feet_y, view.width() / 2 + scale, scale + 1);
  // x is the left edge, not the centre, and feet_y is the first row below the sprite. The view is
  // blitted directly, without the light and outline that lay_down adds.
  img.blit(view, x, feet_y - view.height());
}

Image heroes_stage() {
  // 240x135 is scaled by 2 rather than 3. The wider canvas has room for five heroes, each 32
  // pixels wide, side by side.
  Image img(240, 135);
  sky(img, rgb(0x1A1F4A), rgb(0x3A2E6E));
  planks(img, 0, 100, 240, 35, 5, rgb(0x8A5A36), 71);
  for (int x = 0; x < 240; ++x) {
    const bool left = x < 28;
    const bool right = x >= 212;
    // Curtains of 28 columns at either side, in folds 3 pixels wide. They come after the floor so
    // that they hang in front of its ends.
    if (left || right) {
      img.fill_rect(x, 0, 1, 135, (x % 6 < 3) ? rgb(0xA8202C) : rgb(0x7C1620));
    }
  }
  img.fill_rect(0, 0, 240, 10, rgb(0x8E1B26));
  for (int x = 0; x < 240; x += 8) {
    img.fill_rect(x, 10, 8, 2, rgb(0xE8C547));
    img.fill_rect(x + 2, 12, 4, 2, rgb(0x8E1B26));
  }
  for (int i = 0; i < 5; ++i) {
    // The hero's left edge, 13 + i * 45, plus half his width of 32, which centres the beam on him.
    // The beams are painted before the heroes so that the translucent light does not tint them.
    const int x = 13 + i * 45 + 16;
    fill_polygon(img, {{x - 4, 14}, {x + 4, 14}, {x + 22, 114}, {x - 22, 114}},
                 Rgba{255, 240, 180, 34});
  }
  for (int i = 0; i < 5; ++i) {
    hero(img, i + 1, 13 + i * 45, 112, 2);
  }
  return img;
}

Image heroes_outdoors() {
  Image img(240, 135);
  sky(img, rgb(0x58A6E6), rgb(0xCBEAF8));
  cloud(img, 20, 12, 30);
  cloud(img, 150, 20, 26);
  mountains(img, 104, 26, 3, 81, rgb(0x6F8FB2), rgb(0xF2F6FA));
  grass_ground(img, 108, 83);
  tree(img, 16, 108, 22, 5);
  tree(img, 222, 108, 26, 6);
  // At scale 3 a hero is 48x96, so these three take columns 30 to 77, 96 to 143 and 162 to 209
  // without touching.
  hero(img, 2, 30, 120, 3);
  hero(img, 4, 96, 122, 3);
  hero(img, 5, 162, 120, 3);
  return img;
}

Image heroes_key_art() {
  Image img(256, 256);
  sky(img, rgb(0x1E7A8C), rgb(0x13224A));
  for (int i = 0; i < 8; ++i) {
    // The rays meet at (128, 150). Their tops run from x = -8 to 260, past both edges, so
    // fill_polygon has to cope with points outside the canvas.
    const int x = i * 36 - 8;
    fill_polygon(img, {{128, 150}, {x, 0}, {x + 16, 0}}, Rgba{255, 255, 255, 22});
  }
  // The darker ellipse lies two rows lower and shows below the lighter one as the edge of a
  // platform.
  fill_ellipse(img, 128, 242, 46, 8, rgb(0x6A737D));
  fill_ellipse(img, 128, 240, 44, 6, rgb(0x9AA3AD));
  hero(img, 1, 14, 232, 2);
  hero(img, 2, 58, 226, 2);
  hero(img, 4, 166, 226, 2);
  hero(img, 5, 210, 232, 2);
  // The middle hero is larger, and his feet are on row 240, the centre row of the platform's top.
  hero(img, 3, 104, 240, 3);
  draw_title(img, "PIXEL", 128, 10, 4, rgb(0xFFE27A), rgb(0x201040));
  draw_title(img, "HEROES", 128, 46, 4, rgb(0xFFE27A), rgb(0x201040));
  return img;
}

// ---------------------------------------------------------------------------------------------
// Magic Wands

struct WandColours {
  // Fills the tip and also colours the loose sparkles in wands_display.
  Rgba gem;
  // Used only for the glow behind the tip.
  Rgba light;
};

constexpr WandColours kFire{rgb(0xFF6A2A), rgb(0xFF8C3C)};
constexpr WandColours kIce{rgb(0x7FD8FF), rgb(0x8CDCFF)};

// The curve's middle point is halfway between its ends, so the stick is straight. A thickness of 0
// is allowed: the max keeps the far end from going to -1, and the glow still has a radius of 6.
// The gold disc is one larger than the gem and remains as a ring around it.
void wand(Image& img, Point from, Point tip, int thickness, WandColours colours) {
  glow(img, tip.x, tip.y, 5 * thickness + 6, colours.light, 60);
  Image layer(img.width(), img.height());
  thick_curve(layer, from, {(from.x + tip.x) / 2, (from.y + tip.y) / 2}, tip, thickness,
              std::max(0, thickness - 1), rgb(0x6B4226));
  layer.fill_disc(tip.x, tip.y, thickness + 1, rgb(0xE8C547));
  layer.fill_disc(tip.x, tip.y, thickness, colours.gem);
  lay_down(img, std::move(layer));
  // Added after lay_down so that the glint gets no dark outline.
  sparkle(img, tip.x - thickness, tip.y - thickness, 1, Rgba{255, 255, 255, 255});
}

Image wands_night_spell() {
  Image img(160, 90);
  sky(img, rgb(0x0C1030), rgb(0x3A2E6E));
  star_field(img, 50, 91, 25);
  glow(img, 128, 16, 16, rgb(0xF4ECC8), 35);
  img.fill_disc(128, 16, 8, rgb(0xF4ECC8));
  img.set(125, 14, rgb(0xD8CFA8));
  img.set(130, 19, rgb(0xD8CFA8));
  mountains(img, 72, 30, 2, 92, rgb(0x1C2A3A), rgb(0x1C2A3A));
  grass_ground(img, 76, 93);
  img.blend_rect(0, 76, 160, 14, Rgba{10, 14, 50, 150});
  tree(img, 8, 76, 20, 7);
  tree(img, 150, 76, 24, 8);
  // Washes everything painted so far, moon and trees included, in night blue. The hero and the
  // spell come later and so stay bright.
  img.blend_rect(0, 0, 160, 90, Rgba{20, 10, 60, 50});

  hero(img, 3, 28, 78, 1);
  // The spell: a fireball thrown from the wand's tip, with a trail of sparks behind it.
  wand(img, {42, 66}, {49, 55}, 0, kFire);
  for (int i = 0; i < 10; ++i) {
    const int x = 54 + i * 6;
    // An arc made with integers: the rise is 0, 3, 5, 7, 8, 8, 8, 7, 5, 3 for i = 0 to 9, so the
    // trail climbs from row 52 to 44 and sinks to 49. The hash then lowers each spark by 0 to 2
    // rows.
    const int y = 52 - (i * (10 - i)) / 3;
    sparkle(img, x, y + static_cast<int>(position_hash(i, 0, 94) % 3u), 1 + i % 2,
            Rgba{255, 190, 90, 220});
  }
  glow(img, 118, 40, 18, rgb(0xFF963C), 70);
  // Each smaller, brighter disc shifts one pixel up and left, which puts the hot spot off centre.
  img.fill_disc(118, 40, 6, rgb(0xFF6A2A));
  img.fill_disc(117, 39, 4, rgb(0xFFB040));
  img.fill_disc(116, 38, 2, rgb(0xFFF0A0));
  return img;
}

Image wands_display() {
  Image img(160, 90);
  for (int x = 0; x < 160; x += 10) {
    // Every upright board is a call of its own, seeded with 101 + x, so no two share a seed. The
    // dark line in its tenth column is the joint.
    planks(img, x, 0, 10, 64, 64, rgb(0x5A3A22), 101 + static_cast<std::uint32_t>(x));
    img.fill_rect(x + 9, 0, 1, 64, rgb(0x3A2414));
  }
  planks(img, 0, 64, 160, 26, 4, rgb(0x7A5230), 102);
  img.fill_rect(0, 60, 160, 4, rgb(0x8E6238));
  img.fill_rect(0, 63, 160, 1, rgb(0x3A2414));
  // The pack's two wands, each on its stand.
  constexpr std::array<WandColours, 2> kWands = {kFire, kIce};
  for (std::size_t i = 0; i < kWands.size(); ++i) {
    // Gives 52 and 108, equally far from the two edges.
    const int x = 52 + static_cast<int>(i) * 56;
    Image stand(img.width(), img.height());
    stand.fill_rect(x - 6, 54, 12, 6, rgb(0x9AA3AD));
    stand.fill_rect(x - 4, 52, 8, 2, rgb(0xCDD4DC));
    lay_down(img, std::move(stand));
    // The stand is already down, so the wand's lower end at row 52 overlaps its top.
    wand(img, {x, 52}, {x, 24}, 1, kWands[i]);
    for (int k = 0; k < 3; ++k) {
      // One hash supplies three values: a column within 8 of the wand, a row from 12 to 35 and a
      // size of 1 or 2.
      const std::uint32_t h = position_hash(static_cast<int>(i), k, 103);
      sparkle(img, x - 8 + static_cast<int>(h % 17u), 12 + static_cast<int>((h >> 8) % 24u),
              1 + static_cast<int>((h >> 16) % 2u), kWands[i].gem);
    }
  }
  return img;
}

Image wands_key_art() {
  Image img(128, 128);
  sky(img, rgb(0x2A1450), rgb(0x120A28));
  star_field(img, 128, 111, 20);
  glow(img, 64, 42, 48, rgb(0x8C5ADC), 45);
  wand(img, {20, 76}, {84, 14}, 3, kFire);
  // The mirror image of the first wand about x = 64. It is drawn second, so it lies on top where
  // the two cross.
  wand(img, {108, 76}, {44, 14}, 3, kIce);
  for (int k = 0; k < 14; ++k) {
    const std::uint32_t h = position_hash(k, 0, 112);
    // Columns 8 to 119 and rows 6 to 71, which keeps the sparkles' centres above the title at row
    // 81.
    sparkle(img, 8 + static_cast<int>(h % 112u), 6 + static_cast<int>((h >> 8) % 66u),
            1 + static_cast<int>((h >> 16) % 3u), Rgba{255, 240, 180, 230});
  }
  draw_title(img, "MAGIC", 64, 81, 3, rgb(0xFFE27A), rgb(0x301860));
  draw_title(img, "WANDS", 64, 103, 3, rgb(0xFFE27A), rgb(0x301860));
  return img;
}

// Both public functions call this first, because the default cases of their switches would
// otherwise answer a wrong number with the wands.
void check_addon(int addon) {
  if (addon < 1 || addon > kAddonCount) {
    throw std::out_of_range("there is no add-on " + std::to_string(addon) + "; add-ons are 1 to " +
                            std::to_string(kAddonCount));
  }
}

}  // namespace

Image addon_preview(int addon, int number) {
  check_addon(addon);
  // Has to come before the two numbers are combined: add-on 1 with number 11 would give 21 and
  // return a furniture picture.
  if (number != 1 && number != 2) {
    throw std::out_of_range("add-on previews are numbered 1 and 2, not " + std::to_string(number));
  }
  Image scene = [&] {
    switch (addon * 10 + number) {
      case 11:
        return dragon_preview_sky();
      case 12:
        return dragon_preview_nest();
      case 21:
        return furniture_living_room();
      case 22:
        return furniture_showroom();
      case 31:
        return heroes_stage();
      case 32:
        return heroes_outdoors();
      case 41:
        return wands_night_spell();
      // After the checks above only 42 can arrive here.
      default:
        return wands_display();
    }
  }();
  // Catches a scene drawn at an unsuitable size. For 160x90 the factor is 3 and 3 * 90 = 270 fits;
  // a width of 200 fails at once, since 480 % 200 is 80. It is a logic_error because the caller's
  // arguments are not to blame.
  if (kPreviewWidth % scene.width() != 0 ||
      kPreviewWidth / scene.width() * scene.height() != kPreviewHeight) {
    throw std::logic_error("preview " + std::to_string(number) + " of add-on " +
                           std::to_string(addon) + " does not scale to the preview size");
  }
  return scale_nearest(scene, kPreviewWidth / scene.width());
}

Image addon_key_art(int addon) {
  check_addon(addon);
  switch (addon) {
    case 1:
      return dragon_key_art();
    case 2:
      return furniture_key_art();
    case 3:
      return heroes_key_art();
    // Add-on 4, the only number left after check_addon.
    default:
      return wands_key_art();
  }
}

}  // namespace asset_gen
