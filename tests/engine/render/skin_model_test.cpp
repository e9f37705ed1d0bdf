// The 3D skin view checked by its pixels: a texture with one colour per face (and a marked
// corner on each, so a mirrored face shows), drawn offscreen from every side, must show each
// face's colour where that face is; slim arms are told from the texture; the second layer
// covers the first.
#include "engine/render/skin_model.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"
#include "tests/engine/render/scene_fixture.hpp"
#include "tests/support/png_files.hpp"

namespace {

namespace fs = std::filesystem;
namespace skin = engine::render::skin;
using engine::render::Rgba;
using skin::ArmStyle;
using skin::Face;
using skin::Layer;
using skin::Part;

// The order here sets only the painting order in face_texture. A face's colour comes from its enum
// value through face_number, not from its position in this list.
constexpr std::array<Face, 6> kFaces{Face::Top,   Face::Bottom, Face::Right,
                                     Face::Front, Face::Left,   Face::Back};

// An RGBA texture in memory, written to a PNG for the renderer.
struct Texture {
  // The defaults make a fully transparent 64 x 64 picture. Code that changes width or height must
  // resize rgba to width * height * 4 bytes as well, because set, pixels and save all compute from
  // the three together.
  int width = 64;
  int height = 64;
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(64 * 64 * 4, 0);

  // Rows are packed without padding, so the pitch is width * 4 bytes, 256 for a 64-texel row. The
  // pointer is into rgba's own storage, which a resize may move.
  skin::Pixels pixels() const { return {rgba.data(), width, height, width * 4}; }
  // Coordinates are not checked: x must be below width and y below height. At width 64, texel (47,
  // 63) starts at byte (63 * 64 + 47) * 4 = 16316.
  void set(int x, int y, Rgba c) {
    auto* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
  }
  // The ranges are half open: clear(54, 20, 2, 12) touches columns 54 and 55 and rows 20 to 31.
  void clear(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        set(i, j, {});
      }
    }
  }
  void save(const std::string& path) const {
    // SDL borrows the pixels here instead of copying them, so rgba must outlive the surface, and
    // SurfacePtr frees only the surface. The const_cast is there because SDL takes a mutable
    // pointer. RGBA32 means the bytes R, G, B, A in memory order on any endianness, which is the
    // order set writes.
    engine::render::SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32));
    // ASSERT_TRUE needs a function returning void. On failure it leaves save only, and the caller
    // carries on.
    ASSERT_TRUE(s);
    testing_support::write_surface_png(s.get(), path);
  }
};

// Reads a PNG into the same packed RGBA form that set and pixels use. A null surface from the
// loader gives the blank 64 x 64 default texture.
Texture load(const std::string& path) {
  const engine::render::SurfacePtr file = testing_support::load_png_surface(path);
  Texture t;
  if (!file) {
    return t;
  }
  // The file may decode to another pixel format, for instance a palette or RGB without alpha, so
  // it is converted before its bytes are read as RGBA.
  engine::render::SurfacePtr rgba(SDL_ConvertSurfaceFormat(file.get(), SDL_PIXELFORMAT_RGBA32, 0));
  t.width = rgba->w;
  t.height = rgba->h;
  t.rgba.resize(static_cast<std::size_t>(t.width * t.height * 4));
  // Copied row by row because an SDL surface may pad its rows: the source advances by pitch, the
  // destination by width * 4.
  for (int y = 0; y < t.height; ++y) {
    std::memcpy(&t.rgba[static_cast<std::size_t>(y * t.width * 4)],
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(t.width * 4));
  }
  return t;
}

// Face number k of 72 (part, layer, face): red and green say which face, blue whether the texel
// lies in the face's top-left quarter (the marker) or not.
int face_number(Part p, Layer l, Face f) {
  // Relies on Base being 0, Outer 1 and the faces running from 0 to 5. Part 2, layer 1, face 3
  // gives (2 * 2 + 1) * 6 + 3 = 33; describe reverses this with 33 / 12 = 2, (33 / 6) % 2 = 1 and
  // 33 % 6 = 3.
  return (static_cast<int>(p) * 2 + static_cast<int>(l)) * 6 + static_cast<int>(f);
}
Rgba face_colour(int k, bool marker) {
  // Red encodes layer and face, green the part. For k = 33 red is 30 + 18 * 9 = 192 and green 30 +
  // 40 * 2 = 110. The largest values, 228 and 230, still fit a byte, and steps of 18 and 40 stay
  // well clear of the tolerance in near.
  return {static_cast<std::uint8_t>(30 + 18 * (k % 12)),
          static_cast<std::uint8_t>(30 + 40 * (k / 12)),
          static_cast<std::uint8_t>(marker ? 200 : 60), 255};
}

// Every face of both layers painted with its colour; the outer layer only where `outer` says.
Texture face_texture(ArmStyle arms, bool outer_layer = true) {
  Texture t;
  for (int p = 0; p < skin::kPartCount; ++p) {
    for (const Layer layer : {Layer::Base, Layer::Outer}) {
      if (layer == Layer::Outer && !outer_layer) {
        continue;
      }
      for (const Face face : kFaces) {
        const auto part = static_cast<Part>(p);
        // The arm style changes the rectangles of the arms, so a slim texture leaves unpainted the
        // texels that only a classic arm uses. The slim detection checks below depend on that.
        const auto r = engine::skin::face_texels(part, layer, face, arms);
        for (int j = 0; j < r->h; ++j) {
          for (int i = 0; i < r->w; ++i) {
            // Doubling i and j avoids rounding on odd sizes: a face 3 texels wide has its marker
            // in columns 0 and 1 and column 2 plain, so samples at 0.25 and 0.75 still land on
            // different colours.
            t.set(r->x + i, r->y + j,
                  face_colour(face_number(part, layer, face), i * 2 < r->w && j * 2 < r->h));
          }
        }
      }
    }
  }
  return t;
}

// Alpha is not compared. The byte channels are promoted to int before subtracting, so a negative
// difference does not wrap.
bool near(Rgba a, Rgba b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Used for failure messages: it turns a sampled colour back into the face it was painted for, so a
// wrong face is named by its enum numbers. A blend or background colour that matches no face is
// printed as plain rgb.
std::string describe(Rgba c) {
  for (int k = 0; k < 72; ++k) {
    for (const bool marker : {false, true}) {
      if (near(c, face_colour(k, marker))) {
        const int part = k / 12;
        const int layer = (k / 6) % 2;
        const int face = k % 6;
        return "part " + std::to_string(part) + " layer " + std::to_string(layer) + " face " +
               std::to_string(face) + (marker ? " (marked quarter)" : "");
      }
    }
  }
  return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A skin view on a plain scene, drawn offscreen at 600 x 1067 (the canvas' shape).
class SkinDrawing : public ::testing::Test {
 protected:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 1067;

  void SetUp() override {
    // The process id keeps test processes running at the same time from overwriting each other's
    // skin.png or deleting each other's folder.
    folder_ = fs::temp_directory_path() / ("skin_model_test_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  struct Shot {
    std::unique_ptr<engine::render::OffscreenTarget> target;
    engine::render::Rect rect;
    // Takes a point in target pixels, such as Model::face_point returns, and reads the pixel that
    // contains it: x = 299.7 reads column 299.
    Rgba at(engine::Vec2 p) const {
      return target->pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }
  };

  // Saves the texture, builds a one-object scene around it and draws that once. Each call
  // overwrites skin.png and makes its own scene, target and renderer. The returned Shot owns the
  // target, so several shots can be compared after their scenes are gone.
  Shot draw(const Texture& texture, float yaw, float pitch, engine::SkinArms arms,
            bool outer_layer) {
    texture.save((folder_ / "skin.png").string());
    render_test::SceneFixture f([&](engine::Scene& s) {
      auto& o = s.add_root("model");
      o.set_size({600, 1200});
      auto& view = o.add_skin_view();
      // The name is relative to folder_, which is handed to the Renderer below as its asset
      // folder.
      view.set_texture("skin.png");
      view.set_yaw(yaw);
      view.set_pitch(pitch);
      view.set_arms(arms);
      view.set_outer_layer(outer_layer);
      // Lighting would shade the faces, and the samples would no longer match the painted colours
      // within near's small tolerance.
      view.set_lit(false);
    });
    Shot shot;
    shot.target = std::make_unique<engine::render::OffscreenTarget>(kWidth, kHeight);
    // Declared after shot, so it is destroyed before the target whose SDL renderer it uses.
    engine::render::Renderer renderer(shot.target->renderer(), folder_.string());
    renderer.draw(&f.scene());
    // The same viewport size as the target puts the rectangle in target pixels. The tests build
    // their skin::Model from it to predict where each face was drawn.
    shot.rect =
        engine::render::screen_rect(f.get("model"), engine::render::Viewport(kWidth, kHeight));
    return shot;
  }

  fs::path folder_;
};

struct View {
  const char* name;
  float yaw;
  float pitch;
  std::vector<std::pair<Part, Face>> seen;  // faces no other part covers from there
};

// Positive yaw brings the character's left side into view, and positive pitch looks from above.
// Keep front and back as the first two entries: the second-layer test picks them by index.
const std::vector<View>& views() {
  static const std::vector<View> kViews{
      {"front",
       0,
       0,
       {{Part::Head, Face::Front},
        {Part::Body, Face::Front},
        {Part::RightArm, Face::Front},
        {Part::LeftArm, Face::Front},
        {Part::RightLeg, Face::Front},
        {Part::LeftLeg, Face::Front}}},
      {"back",
       180,
       0,
       {{Part::Head, Face::Back},
        {Part::Body, Face::Back},
        {Part::RightArm, Face::Back},
        {Part::LeftArm, Face::Back},
        {Part::RightLeg, Face::Back},
        {Part::LeftLeg, Face::Back}}},
      {"its right side",
       -90,
       0,
       {{Part::Head, Face::Right}, {Part::RightArm, Face::Right}, {Part::RightLeg, Face::Right}}},
      {"its left side",
       90,
       0,
       {{Part::Head, Face::Left}, {Part::LeftArm, Face::Left}, {Part::LeftLeg, Face::Left}}},
      {"above",
       0,
       70,
       {{Part::Head, Face::Top}, {Part::RightArm, Face::Top}, {Part::LeftArm, Face::Top}}},
      {"below",
       0,
       -70,
       {{Part::RightLeg, Face::Bottom},
        {Part::LeftLeg, Face::Bottom},
        {Part::RightArm, Face::Bottom},
        {Part::LeftArm, Face::Bottom}}},
      {"turned a little",
       30,
       15,
       {{Part::Head, Face::Front},
        {Part::Head, Face::Left},
        {Part::Head, Face::Top},
        {Part::Body, Face::Front}}},
  };
  return kViews;
}

TEST_F(SkinDrawing, every_face_shows_its_own_texels_the_right_way_round_from_every_side) {
  for (const ArmStyle arms : {ArmStyle::Classic, ArmStyle::Slim}) {
    // Only the base layer is painted and drawn, so nothing of the outer layer can hide the faces
    // being sampled.
    const Texture texture = face_texture(arms, false);
    for (const View& view : views()) {
      SCOPED_TRACE(std::string(arms == ArmStyle::Classic ? "classic" : "slim") + ", from " +
                   view.name);
      // FromTexture makes the view work out the arm width itself, while the model below is told
      // it. A wrong detection would therefore move the arms away from the sampled points.
      const Shot shot = draw(texture, view.yaw, view.pitch, engine::SkinArms::FromTexture, false);
      const skin::Model model({view.yaw, view.pitch}, shot.rect, {arms, false, false});
      for (const auto& [part, face] : view.seen) {
        SCOPED_TRACE("part " + std::to_string(static_cast<int>(part)) + " face " +
                     std::to_string(static_cast<int>(face)));
        // Checks the table entry first: a face turned away from the viewer could not be sampled
        // meaningfully.
        EXPECT_TRUE(model.faces_viewer(part, Layer::Base, face));
        const int k = face_number(part, Layer::Base, face);
        // The two samples are the centres of opposite quarters, away from the marker's edge. On a
        // face mirrored left to right the marker moves to the top right, so the first sample finds
        // the plain colour and fails.
        const Rgba marked = shot.at(model.face_point(part, Layer::Base, face, 0.25f, 0.25f));
        const Rgba plain = shot.at(model.face_point(part, Layer::Base, face, 0.75f, 0.75f));
        EXPECT_TRUE(near(marked, face_colour(k, true))) << "found " << describe(marked);
        EXPECT_TRUE(near(plain, face_colour(k, false))) << "found " << describe(plain);
      }
    }
  }
}

TEST_F(SkinDrawing, slim_arms_are_a_texel_narrower_on_the_outside) {
  const Shot classic =
      draw(face_texture(ArmStyle::Classic, false), 0, 0, engine::SkinArms::FromTexture, false);
  const Shot slim =
      draw(face_texture(ArmStyle::Slim, false), 0, 0, engine::SkinArms::FromTexture, false);
  // Both shots have the same rectangle, so points computed from this classic model are also used
  // to probe the slim picture.
  const skin::Model wide({0, 0}, classic.rect, {ArmStyle::Classic, false, false});
  // The outermost column of a classic arm's front: arm there, nothing there on a slim one.
  for (const Part arm : {Part::RightArm, Part::LeftArm}) {
    // The right arm is on the picture's left, so its outer edge is at small s. On a front 4 texels
    // wide, 0.1 falls at 0.4, in the first column, and 0.9 at 3.6, in the last.
    const float s = arm == Part::RightArm ? 0.1f : 0.9f;
    const engine::Vec2 p = wide.face_point(arm, Layer::Base, Face::Front, s, 0.75f);
    EXPECT_TRUE(
        near(classic.at(p), face_colour(face_number(arm, Layer::Base, Face::Front), false)));
    EXPECT_TRUE(near(slim.at(p), engine::render::to_rgba(engine::render::kCanvasColor)))
        << "found " << describe(slim.at(p));
  }
}

TEST_F(SkinDrawing, the_second_layer_covers_the_first_and_lets_it_through_where_clear) {
  Texture texture = face_texture(ArmStyle::Classic, true);
  // The jacket's front half transparent, the sleeves' fronts clear.
  const auto jacket =
      engine::skin::face_texels(Part::Body, Layer::Outer, Face::Front, ArmStyle::Classic);
  for (int j = 0; j < jacket->h; ++j) {
    for (int i = 0; i < jacket->w; ++i) {
      auto* px =
          &texture.rgba[static_cast<std::size_t>(((jacket->y + j) * 64 + jacket->x + i) * 4)];
      // Only alpha changes, so the jacket keeps its colour for the blend check below. 128 of 255
      // is close enough to one half for the plain average used there.
      px[3] = 128;
    }
  }
  for (const Part arm : {Part::RightArm, Part::LeftArm}) {
    const auto r = engine::skin::face_texels(arm, Layer::Outer, Face::Front, ArmStyle::Classic);
    texture.clear(r->x, r->y, r->w, r->h);
  }
  for (const View& view : {views()[0], views()[1]}) {
    SCOPED_TRACE(view.name);
    const Face face = view.yaw == 0 ? Face::Front : Face::Back;
    const Shot shot = draw(texture, view.yaw, view.pitch, engine::SkinArms::Classic, true);
    const skin::Model model({view.yaw, view.pitch}, shot.rect, {ArmStyle::Classic, true, false});
    // The hat over the head.
    const Rgba hat = shot.at(model.face_point(Part::Head, Layer::Outer, face, 0.75f, 0.75f));
    EXPECT_TRUE(near(hat, face_colour(face_number(Part::Head, Layer::Outer, face), false)))
        << "found " << describe(hat);
    if (face == Face::Front) {
      // Half the jacket, half the body under it.
      const Rgba blend = shot.at(model.face_point(Part::Body, Layer::Outer, face, 0.75f, 0.75f));
      const Rgba body = face_colour(face_number(Part::Body, Layer::Base, face), false);
      const Rgba coat = face_colour(face_number(Part::Body, Layer::Outer, face), false);
      // Body and jacket share one green because they are the same part. Their reds are 6 * 18 =
      // 108 apart, so the average lies 54 from either, and a missing blend cannot pass within 3.
      EXPECT_NEAR(blend.r, (body.r + coat.r) / 2, 3);
      EXPECT_NEAR(blend.g, (body.g + coat.g) / 2, 3);
      // A clear sleeve shows the arm.
      const Rgba arm = shot.at(model.face_point(Part::RightArm, Layer::Outer, face, 0.75f, 0.75f));
      EXPECT_TRUE(near(arm, face_colour(face_number(Part::RightArm, Layer::Base, face), false)))
          << "found " << describe(arm);
    } else {
      // Only the jacket's front was made translucent, so its back must show its own colour
      // unmixed.
      const Rgba back = shot.at(model.face_point(Part::Body, Layer::Outer, face, 0.75f, 0.75f));
      EXPECT_TRUE(near(back, face_colour(face_number(Part::Body, Layer::Outer, face), false)))
          << "found " << describe(back);
    }
  }
  // Without the second layer, the head itself.
  const Shot bare = draw(texture, 0, 0, engine::SkinArms::Classic, false);
  const skin::Model model({0, 0}, bare.rect, {ArmStyle::Classic, false, false});
  const Rgba head = bare.at(model.face_point(Part::Head, Layer::Base, Face::Front, 0.75f, 0.75f));
  EXPECT_TRUE(near(head, face_colour(face_number(Part::Head, Layer::Base, Face::Front), false)));
}

TEST_F(SkinDrawing, the_character_fits_its_rectangle_and_keeps_its_size_while_turning) {
  const Texture texture = face_texture(ArmStyle::Classic, true);
  const Rgba canvas = engine::render::to_rgba(engine::render::kCanvasColor);
  int first_height = -1;
  for (float yaw = 0; yaw < 360; yaw += 45.0f) {
    SCOPED_TRACE("yaw " + std::to_string(yaw));
    const Shot shot = draw(texture, yaw, 10, engine::SkinArms::FromTexture, true);
    int top = kHeight;
    int bottom = -1;
    // Every second pixel in both directions is looked at, so the measured top and bottom are
    // accurate to about two pixels.
    for (int y = 0; y < kHeight; y += 2) {
      for (int x = 0; x < kWidth; x += 2) {
        const Rgba c = shot.target->pixel(x, y);
        // Whatever is neither canvas nor letterbox colour counts as part of the character.
        if (!(c == canvas) && !(c == engine::render::to_rgba(engine::render::kLetterboxColor))) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          EXPECT_TRUE(shot.rect.contains({x + 0.5f, y + 0.5f})) << "drawn at " << x << "," << y;
          // Stops at the first stray pixel; otherwise a misplaced character would report a failure
          // for each one.
          if (!shot.rect.contains({x + 0.5f, y + 0.5f})) {
            return;
          }
        }
      }
    }
    // The picture at yaw 0 sets the reference height for the other seven turns.
    if (first_height < 0) {
      first_height = bottom - top;
    }
    // The allowance is a twelfth of the reference, 80 pixels for a height of 960. If nothing was
    // drawn, the height is -1 - 1067 = -1068 and the allowance turns negative, so the check fails
    // instead of passing on an empty picture.
    EXPECT_NEAR(bottom - top, first_height, first_height / 12);
  }
}

// Arm width from the texture itself.
TEST(SkinArms, the_packaged_skins_are_classic_and_slim_skins_are_told_apart) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("skin" + std::to_string(n) + ".png");
    const Texture t = load(ADDON_PACKAGE_DIR "/assets/skin" + std::to_string(n) + ".png");
    EXPECT_EQ(engine::skin::detect_arm_style(t.pixels()), ArmStyle::Classic);
  }
  // A packaged skin repainted slim (the strips a 3-pixel arm leaves are cleared), and a skin
  // painted slim from the start.
  Texture knight = load(ADDON_PACKAGE_DIR "/assets/skin1.png");
  // These two strips, columns 54 to 55 in rows 20 to 31 and columns 46 to 47 in rows 52 to 63, are
  // the same ones that face_texture leaves unpainted for slim arms.
  knight.clear(54, 20, 2, 12);
  knight.clear(46, 52, 2, 12);
  EXPECT_EQ(engine::skin::detect_arm_style(knight.pixels()), ArmStyle::Slim);
  EXPECT_EQ(engine::skin::detect_arm_style(face_texture(ArmStyle::Slim).pixels()), ArmStyle::Slim);
  EXPECT_EQ(engine::skin::detect_arm_style(face_texture(ArmStyle::Classic).pixels()),
            ArmStyle::Classic);

  // One painted texel in either strip is a classic arm's back.
  Texture almost = face_texture(ArmStyle::Slim);
  // The last corner of the second strip, so a scan that stopped one row or column early would miss
  // it.
  almost.set(47, 63, {10, 10, 10, 255});
  EXPECT_EQ(engine::skin::detect_arm_style(almost.pixels()), ArmStyle::Classic);
  // The old 64x32 layout has only classic arms.
  Texture old;
  // Height and buffer shrink together, to 64 * 32 * 4 = 8192 bytes. The second strip starts at row
  // 52, byte 13312 or later, so it does not exist here and the height has to be considered before
  // reading it.
  old.height = 32;
  old.rgba.resize(64 * 32 * 4);
  EXPECT_EQ(engine::skin::detect_arm_style(old.pixels()), ArmStyle::Classic);
  // A fixed choice overrides the texture.
  EXPECT_EQ(engine::skin::resolve_arms(engine::SkinArms::Classic, knight.pixels()),
            ArmStyle::Classic);
  // Each fixed choice is paired with a texture that says the opposite: the knight is slim by now,
  // and this texture is classic. An ignored choice would give the wrong style.
  EXPECT_EQ(
      engine::skin::resolve_arms(engine::SkinArms::Slim, face_texture(ArmStyle::Classic).pixels()),
      ArmStyle::Slim);
}

}  // namespace
