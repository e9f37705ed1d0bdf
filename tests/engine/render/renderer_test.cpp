// Drawing offscreen: the pixels prove where and what the renderer draws, at odd target sizes,
// and that hit testing agrees with what is drawn.
#include "engine/render/renderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/render/sdl_handles.hpp"
#include "engine/render/text_script.hpp"
#include "tests/engine/render/scene_fixture.hpp"
#include "tests/support/png_files.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::render::OffscreenTarget;
using engine::render::Rgba;
using engine::render::to_rgba;
using engine::render::Viewport;

// Draws small scenes into offscreen targets and reads pixels back, taking the places to look at
// from the same layout functions that hit testing uses. Drawn does this in one step for tests that
// need a single picture; tests that draw twice, draw over an old picture or measure text hold the
// target and the Renderer themselves. The Sprites fixture replaces the packaged assets with a
// folder of its own, so that pictures can be missing or change between draws. The last test
// compares whole targets, one redrawn in part and one drawn afresh.
const std::string kAssets = ADDON_PACKAGE_DIR "/assets";

// The drawing happens in the constructor and its Renderer ends there; the target keeps the pixels
// for the later reads. The viewport is built from the same size as the target, so rectangles
// worked out from it match what was drawn.
struct Drawn {
  OffscreenTarget target;
  Viewport viewport;
  Drawn(const engine::Scene& scene, int w, int h, const std::string& assets = kAssets,
        engine::render::DrawState state = {})
      : target(w, h), viewport(w, h) {
    engine::render::Renderer renderer(target.renderer(), assets);
    renderer.draw(&scene, state);
  }
  Rgba at(engine::Vec2 p) const {
    // The cast cuts the fraction off: a point at x 236.25 reads column 236.
    return target.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  Rgba centre_of(const engine::ScreenObject& o) const {
    return at(engine::render::screen_rect(o, viewport).centre());
  }
  // How many pixels inside the object's rectangle differ from `background`.
  int pixels_unlike(const engine::ScreenObject& o, Rgba background) const {
    const auto r = engine::render::screen_rect(o, viewport);
    int count = 0;
    // The right and bottom limits are left out: a rectangle from 45 to 495 covers columns 45 to
    // 494.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        if (!(target.pixel(x, y) == background)) {
          ++count;
        }
      }
    }
    return count;
  }
};

const Rgba kCanvas = to_rgba(engine::render::kCanvasColor);
const Color kRed = Color::rgb(0xE0, 0x20, 0x20);
const Color kBlue = Color::rgb(0x20, 0x40, 0xC0);

TEST(Renderer, draws_a_button_where_the_hit_test_finds_it_at_odd_window_sizes) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& root = s.add_root("root");
    root.set_local_position({-37, 113, 0});
    auto& button = root.add_child("button");
    // The parent's offset adds in: the button's centre is at 540 - 37 + 211 = 714 and 960 + 113 -
    // 367 = 706 on the canvas.
    button.set_local_position({211, -367, 0});
    button.set_size({173, 91});
    button.add_image().set_color(kBlue);
    button.add_button();
  });
  const auto& button = f.get("button");
  // The sizes give bars on different sides and scales that put edges between pixels. At 333 x 777
  // the button is only about 53 x 28 pixels, so a small error in the position would miss its
  // centre.
  for (auto [w, h] : {std::pair{333, 777}, {777, 333}, {1081, 1919}, {541, 961}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Drawn drawn(f.scene(), w, h);
    const auto centre = engine::render::screen_rect(button, drawn.viewport).centre();
    // One point, worked out once, must both show the button's colour and find the button; drawing
    // and hit testing cannot drift apart unnoticed.
    EXPECT_EQ(drawn.at(centre), to_rgba(kBlue));
    EXPECT_EQ(engine::render::tap_target(f.scene(), drawn.viewport, centre), &button);
  }
}

TEST(Renderer, letterboxes_the_canvas_and_clips_what_lies_outside_it) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& wide = s.add_root("wide");
    wide.set_size({3000, 100});  // wider than the canvas
    wide.add_image().set_color(kRed);
  });
  // The scale is 1000 / 1920, so the canvas runs from x 218.75 to 781.25. The strip would be about
  // 1562 pixels wide, more than the whole target, so the bars at 100 and 900 keep their colour
  // only because it is clipped.
  const Drawn drawn(f.scene(), 1000, 1000);  // canvas 562.5 wide, bars left and right
  EXPECT_EQ(drawn.at({500, 500}), to_rgba(kRed));
  EXPECT_EQ(drawn.at({500, 100}), kCanvas);
  EXPECT_EQ(drawn.at({100, 500}), to_rgba(engine::render::kLetterboxColor));
  EXPECT_EQ(drawn.at({900, 500}), to_rgba(engine::render::kLetterboxColor));
}

// Draws `scene` (null: the empty canvas) over a last picture all of magenta, and counts the
// pixels `stale` holds for afterwards.
template <typename Stale>
int pixels_after_drawing_over(OffscreenTarget& target, const engine::Scene* scene, Stale stale) {
  // Magenta is laid down through SDL directly, before the Renderer exists, so any pixel that keeps
  // it was not painted by the draw.
  SDL_SetRenderDrawColor(target.renderer(), 255, 0, 255, 255);
  SDL_RenderClear(target.renderer());
  engine::render::Renderer renderer(target.renderer(), kAssets);
  renderer.draw(scene);
  const std::uint8_t* pixels = target.rgba();
  int count = 0;
  for (int i = 0; i < target.width() * target.height(); ++i) {
    // Four bytes make a pixel and rows follow each other without padding, so one running index
    // covers the whole target.
    const Rgba p{pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2], pixels[4 * i + 3]};
    count += stale(p) ? 1 : 0;
  }
  return count;
}

// A target of the canvas's own shape is not cleared first: the canvas's fill alone must cover
// every pixel of the last picture, at sizes whose canvas lands on fractions of a pixel too.
TEST(Renderer, a_new_picture_leaves_nothing_of_the_last_one) {
  const Rgba canvas = to_rgba(engine::render::kCanvasColor);
  const Rgba bars = to_rgba(engine::render::kLetterboxColor);
  // 1000 x 1920 leaves bars of about 71 pixels above and below and 1080 x 1000 leaves them at the
  // sides; the 9:16 sizes leave none. 1081 x 1921 is only nearly that shape, so its canvas edges
  // fall between pixels.
  for (const auto& [w, h] : {std::pair{1080, 1920},
                             {1440, 2560},
                             {720, 1280},
                             {1081, 1921},
                             {1000, 1920},
                             {1080, 1000},
                             {333, 592}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    OffscreenTarget target(w, h);
    // A null scene draws the canvas and the bars alone, so any third colour is left over from the
    // magenta.
    EXPECT_EQ(pixels_after_drawing_over(target, nullptr,
                                        [&](const Rgba& p) { return p != canvas && p != bars; }),
              0);
    // Without this, a target filled with the bars' colour from edge to edge would also pass.
    EXPECT_EQ(target.pixel(w / 2, h / 2), canvas);
  }
}

// What lies under an opaque panel over the whole canvas is not drawn, the canvas's own fill
// included: the panel alone must then cover every pixel of the last picture, at sizes whose
// canvas lands on fractions of a pixel too. A panel a pixel short of the canvas, or a
// translucent one, hides nothing.
TEST(Renderer, an_opaque_panel_over_the_canvas_hides_what_lies_under_it) {
  const Color kPanel = Color::rgb(0x1B, 0x2A, 0x22);
  const Rgba panel = to_rgba(kPanel);
  struct Case {
    int w, h;
    float panel_w;
    float alpha;
  };
  // The first six panels cover the canvas, one of them wider than it. The last two must not count
  // as covering: one is a unit too narrow, the other lets half of what is below through.
  for (const Case& c :
       {Case{1080, 1920, 1080, 1}, Case{1440, 2560, 1080, 1}, Case{1081, 1921, 1080, 1},
        Case{1000, 1920, 1080, 1}, Case{333, 592, 1080, 1}, Case{1080, 1920, 2000, 1},
        Case{1080, 1920, 1079, 1}, Case{1080, 1920, 1080, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " panel " +
                 std::to_string(c.panel_w) + " alpha " + std::to_string(c.alpha));
    render_test::SceneFixture f([&](engine::Scene& s) {
      // The red strip is 200 high and lies across the centre, so it is also what the translucent
      // panel is seen over.
      s.add_root("under").set_size({2000, 200});  // shows wherever the panel leaves a gap
      s.get("under").add_image().set_color(kRed);
      auto& cover = s.add_root("panel");
      cover.set_size({c.panel_w, 1920});
      cover.add_image().set_color({kPanel.r, kPanel.g, kPanel.b, c.alpha});
    });
    OffscreenTarget target(c.w, c.h);
    // Only pure magenta counts as stale. The canvas, the bars, the strip and their blends with the
    // panel are all legitimate here, so the test asks just whether each pixel was painted.
    EXPECT_EQ(
        pixels_after_drawing_over(
            target, &f.scene(), [](const Rgba& p) { return p.r == 255 && p.g == 0 && p.b == 255; }),
        0);
    // The centre has the panel's exact colour in each opaque case, the narrow one included; at
    // alpha 0.5 the red below is mixed in and it must differ.
    EXPECT_EQ(target.pixel(c.w / 2, c.h / 2) == panel, c.alpha == 1);  // seen through or not
  }
}

TEST(Renderer, draws_a_fill_amount_as_that_fraction_of_the_width_from_the_left) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& bar = s.add_root("bar");
    bar.set_size({800, 100});
    auto& image = bar.add_image();
    image.set_color(kRed);
    // At half scale the bar runs from x 70 to 470 and the fill ends at 270. The samples at 0.49
    // and 0.51 of the width lie 4 pixels to either side of that edge.
    image.set_fill_amount(0.5f);
    auto& over = s.add_root("over");
    over.set_local_position({0, 400, 0});
    over.set_size({800, 100});
    over.add_image().set_fill_amount(7.0f);  // beyond 1 fills the whole rectangle
  });
  const Drawn drawn(f.scene(), 540, 960);
  const auto r = engine::render::screen_rect(f.get("bar"), drawn.viewport);
  const float y = r.y + r.h / 2;
  EXPECT_EQ(drawn.at({r.x + r.w * 0.25f, y}), to_rgba(kRed));
  EXPECT_EQ(drawn.at({r.x + r.w * 0.49f, y}), to_rgba(kRed));
  EXPECT_EQ(drawn.at({r.x + r.w * 0.51f, y}), kCanvas);
  EXPECT_EQ(drawn.at({r.x + r.w * 0.75f, y}), kCanvas);
  const auto o = engine::render::screen_rect(f.get("over"), drawn.viewport);
  // A fill of 7 is cut to 1: the last column inside the rectangle is painted. The image was given
  // no colour, so it is white.
  EXPECT_EQ(drawn.at({o.x + o.w - 1, o.y + 1}), to_rgba(Color::white()));
}

TEST(Renderer, draws_later_objects_over_earlier_ones_and_blends_translucent_colours) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& under = s.add_root("under");
    under.set_size({400, 400});
    under.add_image().set_color(kRed);
    auto& veil = under.add_child("veil");
    veil.set_size({200, 200});
    // Black at half alpha halves what is below: 0xE0 is 224 and becomes 112, 0x20 is 32 and
    // becomes 16. The tolerance of 2 leaves room for rounding in the blend.
    veil.add_image().set_color({0, 0, 0, 0.5f});
  });
  const Drawn drawn(f.scene(), 540, 960);
  const Rgba veiled = drawn.centre_of(f.get("veil"));
  EXPECT_NEAR(veiled.r, 0xE0 / 2, 2);
  EXPECT_NEAR(veiled.g, 0x20 / 2, 2);
  const auto r = engine::render::screen_rect(f.get("under"), drawn.viewport);
  // This corner of the parent lies outside the veil, so it keeps the full red.
  EXPECT_EQ(drawn.at({r.x + 2, r.y + 2}), to_rgba(kRed));
}

TEST(Renderer, draws_a_layer_over_the_scene_without_clearing_it_and_inside_the_canvas) {
  render_test::SceneFixture scene(
      [](engine::Scene& s) { s.add_root("under").add_image().set_color(kRed); });
  render_test::SceneFixture layer([](engine::Scene& s) {
    auto& strip = s.add_root("strip");
    strip.set_local_position({0, 300, 0});
    strip.set_size({3000, 100});  // wider than the canvas: the bars stay black
    strip.add_image().set_color(kBlue);
  });
  // At 777 x 960 the scale is 0.5 and the canvas 540 wide, which leaves bars of 118.5 pixels. The
  // strip would cross them, so the sample at x 2 shows whether draw_over clips as draw does.
  OffscreenTarget target(777, 960);
  engine::render::Renderer renderer(target.renderer(), kAssets);
  renderer.draw(&scene.scene());
  // The layer must come second and on the same target: the red centre checked below survives only
  // if draw_over does not clear.
  renderer.draw_over(layer.scene());
  const Viewport vp(777, 960);
  const auto under = engine::render::screen_rect(scene.get("under"), vp).centre();
  const auto strip = engine::render::screen_rect(layer.get("strip"), vp).centre();
  EXPECT_EQ(target.pixel(static_cast<int>(under.x), static_cast<int>(under.y)), to_rgba(kRed));
  EXPECT_EQ(target.pixel(static_cast<int>(strip.x), static_cast<int>(strip.y)), to_rgba(kBlue));
  EXPECT_EQ(target.pixel(2, static_cast<int>(strip.y)), to_rgba(engine::render::kLetterboxColor));
}

TEST(Renderer, draws_a_pressed_button_darker_and_a_bare_button_with_a_plain_face) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& coloured = s.add_root("coloured");
    coloured.set_local_position({0, 300, 0});
    coloured.add_image().set_color(Color::white());
    coloured.add_button();
    auto& bare = s.add_root("bare");
    bare.add_button();
  });
  const auto& coloured = f.get("coloured");
  const Drawn released(f.scene(), 540, 960);
  // The draw state names the pressed button by its address, so it has to be an object of the very
  // scene that is drawn.
  const Drawn pressed(f.scene(), 540, 960, kAssets, {&coloured});
  EXPECT_EQ(released.centre_of(coloured), to_rgba(Color::white()));
  const Rgba dark = pressed.centre_of(coloured);
  // A pressed face is its colour times 0.78: white becomes about 199.
  EXPECT_NEAR(dark.r, 0.78 * 255, 1.5);
  EXPECT_EQ(released.centre_of(f.get("bare")), to_rgba(engine::render::kButtonFaceColor));
  // The bare button is not the one pressed, so its face is the same in both pictures.
  EXPECT_EQ(pressed.centre_of(f.get("bare")), to_rgba(engine::render::kButtonFaceColor));
}

// The parameter is the text itself; each of the listed scripts and the long line go through the
// same checks.
class Texts : public ::testing::TestWithParam<const char*> {};

TEST_P(Texts, draw_glyphs_in_their_rectangle_in_the_texts_colour) {
  const std::string content = GetParam();
  render_test::SceneFixture f([&](engine::Scene& s) {
    auto& label = s.add_root("label");
    label.set_size({900, 300});
    auto& text = label.add_text(content);
    text.set_color(Color::rgb(0xFF, 0xFF, 0x00));
    text.set_font_size(60);
  });
  const Drawn drawn(f.scene(), 540, 960);
  const auto& label = f.get("label");
  // The count only has to show that glyphs were drawn at all: the rectangle is 450 x 150 pixels at
  // half scale, and an empty text would give 0.
  EXPECT_GT(drawn.pixels_unlike(label, kCanvas), 200);
  // Outside the rectangle nothing was drawn.
  const auto r = engine::render::screen_rect(label, drawn.viewport);
  EXPECT_EQ(drawn.at({r.x + r.w / 2, r.y - 3}), kCanvas);
  EXPECT_EQ(drawn.at({r.x + r.w / 2, r.y + r.h + 3}), kCanvas);
  // A missing glyph would still be drawn as some box and pass the pixel count, so the font is
  // asked about each character as well.
  EXPECT_TRUE(engine::render::glyphs_missing_from_font(content, kAssets).empty());
}

INSTANTIATE_TEST_SUITE_P(Scripts, Texts,
                         ::testing::Values("Install the add-on", "Установить дополнение",
                                           "تثبيت الإضافة",
                                           "A long line that must wrap inside its box because it "
                                           "is far wider than nine hundred units"));

TEST(Renderer, names_the_characters_its_font_cannot_draw) {
  // The line break has no glyph but is not reported, as it is not something to draw; only the Han
  // character comes back.
  EXPECT_EQ(engine::render::glyphs_missing_from_font("a\n\u6F22b", kAssets), U"\u6F22");
  EXPECT_EQ(engine::render::glyphs_missing_from_font("ok", "/no/assets"), U"");  // system copy
}

TEST(Renderer, wraps_a_long_text_onto_several_lines_inside_the_rectangle_width) {
  const std::string words = "wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap";
  render_test::SceneFixture f([&](engine::Scene& s) {
    auto& narrow = s.add_root("narrow");
    narrow.set_size({300, 1200});
    narrow.add_text(words).set_color(Color::white());
  });
  const Drawn drawn(f.scene(), 540, 960);
  const auto r = engine::render::screen_rect(f.get("narrow"), drawn.viewport);
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < drawn.target.height(); ++y) {
    for (int x = 0; x < drawn.target.width(); ++x) {
      // The scan of a row ends at its first inked pixel. That is enough to set `top` once, on the
      // first such row, and to move `bottom` down with each later one.
      if (!(drawn.target.pixel(x, y) == kCanvas)) {
        EXPECT_GE(x, static_cast<int>(r.x) - 1);
        EXPECT_LE(x, static_cast<int>(r.x + r.w) + 1);
        top = top < 0 ? y : top;
        bottom = y;
        break;
      }
    }
  }
  // Four lines of 48 units at half scale are 96 pixels. A text left on one line would span far
  // less.
  EXPECT_GT(bottom - top, 4 * 48 * drawn.viewport.scale());  // at least four lines
}

TEST(Renderer, aligns_texts_left_centre_and_right_inside_their_rectangle) {
  using engine::TextAlign;
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    render_test::SceneFixture f([&](engine::Scene& s) {
      auto& label = s.add_root("label");
      label.set_size({1000, 200});
      auto& text = label.add_text("Hi");
      text.set_color(Color::white());
      text.set_align(align);
    });
    const Drawn drawn(f.scene(), 1080, 1920);
    const auto r = engine::render::screen_rect(f.get("label"), drawn.viewport);
    int first = -1;
    int last = -1;
    // The scan goes column by column and leaves a column at its first inked pixel, so `first` and
    // `last` end as the outermost columns of the word.
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
        if (!(drawn.target.pixel(x, y) == kCanvas)) {
          first = first < 0 ? x : first;
          last = x;
          break;
        }
      }
    }
    // A text that drew nothing leaves -1 in both, and the middle worked out from that would mean
    // nothing.
    ASSERT_GE(first, 0);
    // The target has the canvas's own size, so the rectangle is 1000 pixels wide and the middle
    // reads as a distance from its left edge: near 0, 500 or 1000 according to the alignment.
    const float middle = (first + last) / 2.0f - r.x;
    if (align == TextAlign::Left) {
      EXPECT_LT(middle, 100);
    } else if (align == TextAlign::Right) {
      EXPECT_GT(middle, 900);
    } else {
      EXPECT_NEAR(middle, 500, 20);
    }
  }
}

TEST(TextScript, is_taken_from_the_first_letter_of_a_script) {
  struct Case {
    const char* text;
    const char* script;
    bool rtl;
  };
  // Digits, punctuation and spaces belong to no script and are passed over, so "12: " before
  // Arabic does not make it Latin. A text without any letter falls back to Latin, and so does a
  // lone lead byte, which never becomes a Cyrillic letter.
  const Case cases[] = {
      {"Hello", "Latn", false},    {"Привет", "Cyrl", false}, {"مرحبا", "Arab", true},
      {"12: مرحبا", "Arab", true}, {"שלום", "Hebr", true},    {"", "Latn", false},
      {"Ñandú", "Latn", false},    {"\xD0", "Latn", false},  // a cut sequence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::render::script_of(c.text), (engine::render::TextScript{c.script, c.rtl}));
  }
  // A three-byte sequence cut after two bytes becomes one replacement character, not one for each
  // byte.
  EXPECT_EQ(engine::render::decode_utf8("a\xE2\x82"), (std::u32string{U'a', U'\uFFFD'}));
}

TEST(Renderer, wraps_an_arabic_paragraph_into_lines_that_do_not_overlap) {
  // Marks over letters (the shadda and tanwin of "لكلٍّ") make SDL_ttf's own wrapping draw lines
  // over each other; the renderer's lines are each a full line apart.
  const std::string paragraph =
      "تضيف إضافة «العصي السحرية» إلى اللعبة اثنتي عشرة عصًا، لكلٍّ منها تعويذتها الخاصة: كرات "
      "النار والصواعق والشفاء والتحليق وغير ذلك الكثير. اصنع عصًا من عود وجوهرة مثل الزمرد أو "
      "شظية الجمشت أو الألماس، ثم أمسكها والمس الشاشة لإلقاء تعويذتها.";
  render_test::SceneFixture f([&](engine::Scene& s) {
    auto& text = s.add_root("paragraph");
    text.set_size({980, 400});
    auto& t = text.add_text(paragraph);
    t.set_color(Color::white());
    t.set_font_size(36.0f);
  });
  const Drawn drawn(f.scene(), 1080, 1920);
  const auto r = engine::render::screen_rect(f.get("paragraph"), drawn.viewport);
  // Rows with glyphs come in bands, one per line, with empty rows between them.
  std::vector<bool> inked;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
    bool any = false;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && !any; ++x) {
      // The text is white, so a red value above 128 means a pixel mostly covered by a glyph; faint
      // smoothed edges do not join two bands. The loop ends at the first such pixel.
      any = drawn.target.pixel(x, y).r > 128;
    }
    inked.push_back(any);
  }
  // No band is taller than one line with its marks: two lines run together would be.
  int bands = 0;
  int tallest = 0;
  int run = 0;
  for (std::size_t i = 0; i < inked.size(); ++i) {
    run = inked[i] ? run + 1 : 0;
    // A band is counted on its first row only, where the row before it is empty or there is none.
    // The rows empty, ink, ink, empty, ink give 2 bands, the tallest of them 2 rows.
    bands += inked[i] && (i == 0 || !inked[i - 1]) ? 1 : 0;
    tallest = std::max(tallest, run);
  }
  EXPECT_GE(bands, 3);
  // A line of 36 pixels may take up to half as much again for its marks: 54 rows or more counts as
  // two lines run together.
  EXPECT_LT(tallest, 36 * 3 / 2) << "the paragraph's lines run into each other";
}

// The start-up screen's loading texts are padded to one length ("Loading.  ", "Loading.. ",
// "Loading..."): on one line they keep their trailing spaces, so the centred word stands still.
TEST(Renderer, a_text_on_one_line_keeps_its_trailing_spaces_so_padded_texts_stand_still) {
  int widths[3] = {};
  const char* texts[3] = {"Loading.  ", "Loading.. ", "Loading..."};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(texts[i]);
    render_test::SceneFixture f([&](engine::Scene& s) {
      auto& label = s.add_root("label");
      label.set_size({800, 120});
      label.add_text(texts[i]).set_font_size(52);
    });
    OffscreenTarget target(1080, 1920);
    engine::render::Renderer renderer(target.renderer(), kAssets);
    // text_lines gives the layout without drawing, so the widths can be compared directly rather
    // than read from pixels.
    const auto laid = renderer.text_lines(f.get("label"));
    ASSERT_EQ(laid.lines.size(), 1u);
    // Comparing the line with the whole text shows that its spaces were kept, and the widths below
    // that they were measured too.
    EXPECT_EQ(laid.lines[0], texts[i]);
    widths[i] = laid.width;
  }
  // A space and a full stop are equally wide in the app's font.
  EXPECT_EQ(widths[0], widths[2]);
  EXPECT_EQ(widths[1], widths[2]);
}

TEST(Renderer, fits_a_text_to_its_box_shrinking_a_label_before_it_wraps) {
  struct Case {
    const char* text;
    engine::Vec2 box;
    float font_size;
    std::size_t lines;
    bool shrunk;
  };
  // Each box has its own way to fit: as it is, smaller on one line, wrapped at the asked size, or
  // wrapped and smaller. The same long sentence appears with a height of 400 and of 120, so the
  // height alone decides whether it shrinks.
  const Case cases[] = {
      {"Compartir", {800, 120}, 52, 1, false},  // fits as it is
      // A label a little too wide: one line, smaller.
      {"Compartilhar", {300, 120}, 52, 1, true},
      {"Поделиться", {300, 120}, 52, 1, true},
      // Far too wide for one line even at the floor: it wraps between its words.
      {"Instalar el complemento en Minecraft ahora", {400, 130}, 52, 3, true},
      // A paragraph's box holds many lines: it wraps at its own size.
      {"Fabrique uma varinha com um graveto e uma gema, como uma esmeralda ou um diamante.",
       {600, 400},
       40,
       4,
       false},
      // Too long for its box even wrapped: smaller, never out of the box.
      {"Fabrique uma varinha com um graveto e uma gema, como uma esmeralda ou um diamante.",
       {600, 120},
       40,
       3,
       true},
      {"تضيف «العصي السحرية» إلى اللعبة اثنتي عشرة عصًا", {500, 400}, 40, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    render_test::SceneFixture f([&](engine::Scene& s) {
      auto& label = s.add_root("label");
      label.set_size(c.box);
      label.add_text(c.text).set_font_size(c.font_size);
    });
    // At this size the scale is 1, so box sizes and font sizes can be compared with the pixel
    // sizes in the result without converting them.
    OffscreenTarget target(1080, 1920);
    engine::render::Renderer renderer(target.renderer(), kAssets);
    const auto laid = renderer.text_lines(f.get("label"));
    EXPECT_TRUE(laid.fits);
    EXPECT_LE(laid.width, static_cast<int>(c.box.x));
    EXPECT_LE(laid.height, static_cast<int>(c.box.y));
    EXPECT_EQ(laid.lines.size(), c.lines);
    EXPECT_EQ(laid.asked_pixel_size, static_cast<int>(c.font_size));
    // Both sides are truth values: the size used must be smaller than the one asked for in the
    // cases marked as shrunk, and only there.
    EXPECT_EQ(laid.pixel_size < laid.asked_pixel_size, c.shrunk) << laid.pixel_size;
    // The floor is checked only for labels kept on one line; wrapped texts are held to their box
    // alone.
    if (c.lines == 1 && c.shrunk) {
      EXPECT_GE(laid.pixel_size, static_cast<int>(c.font_size * engine::render::kShrinkFloor));
    }
  }
}

// Each test gets its own assets folder with one small picture in it, made before the test and
// deleted after it. Screenshots are written to the same folder, so a test that looks for leftovers
// sees both.
class Sprites : public ::testing::Test {
 protected:
  Sprites() {
    folder_ = fs::temp_directory_path() / ("render-sprites-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // Left half green, right half transparent, 8 x 4 pixels.
    engine::render::SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32));
    // The whole surface is made transparent first, then the left 4 of its 8 columns green, so the
    // right half keeps an alpha of 0.
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    const SDL_Rect left{0, 0, 4, 4};
    SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, 0, 200, 0, 255));
    testing_support::write_surface_png(s.get(), folder_ / "half.png");
  }
  ~Sprites() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(Sprites, stretch_a_packaged_png_over_the_rectangle_tinted_and_filled) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& plain = s.add_root("plain");
    plain.set_local_position({0, 400, 0});
    plain.set_size({800, 400});
    plain.add_image().set_sprite("half.png");
    auto& tinted = s.add_root("tinted");
    tinted.set_local_position({0, -400, 0});
    tinted.set_size({800, 400});
    auto& image = tinted.add_image();
    image.set_sprite("half.png");
    // The tint multiplies the picture: 200 * 0.5 gives the 100 checked below.
    image.set_color(Color{0.5f, 0.5f, 0.5f, 1.0f});
    image.set_fill_amount(0.25f);
  });
  const Drawn drawn(f.scene(), 540, 960, folder_.string());
  const auto p = engine::render::screen_rect(f.get("plain"), drawn.viewport);
  EXPECT_EQ(drawn.at({p.x + p.w * 0.2f, p.y + p.h / 2}), (Rgba{0, 200, 0, 255}));
  // The sample at 0.8 of the width falls in the picture's transparent half, so the canvas must
  // show there and not black.
  EXPECT_EQ(drawn.at({p.x + p.w * 0.8f, p.y + p.h / 2}), kCanvas);  // transparent half
  const auto t = engine::render::screen_rect(f.get("tinted"), drawn.viewport);
  EXPECT_NEAR(drawn.at({t.x + t.w * 0.1f, t.y + t.h / 2}).g, 100, 1);
  // At 0.4 the picture itself would be green, so only the fill amount of 0.25 can have left this
  // place empty.
  EXPECT_EQ(drawn.at({t.x + t.w * 0.4f, t.y + t.h / 2}), kCanvas);  // beyond the fill
}

TEST_F(Sprites, that_cannot_be_loaded_keep_their_colour_and_are_reported_once) {
  // The capture must be in place before the first draw, as that is when the pictures are looked
  // for.
  engine::log::Capture log;
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& missing = s.add_root("missing");
    missing.add_image().set_sprite("nowhere.png");
    missing.image()->set_color(kRed);
    auto& outside = s.add_root("outside");
    outside.set_local_position({0, 300, 0});
    // The path climbs out of the assets folder, so it is refused for where it points and gets a
    // message of its own.
    outside.add_raw_image().set_texture("../half.png");
    outside.raw_image()->set_color(kBlue);
  });
  OffscreenTarget target(540, 960);
  engine::render::Renderer renderer(target.renderer(), folder_.string());
  renderer.draw(&f.scene());
  // The second draw is the point of the test: two pictures that cannot be loaded must leave two
  // log lines in all, not four.
  renderer.draw(&f.scene());
  const Viewport vp(540, 960);
  const auto m = engine::render::screen_rect(f.get("missing"), vp).centre();
  const auto o = engine::render::screen_rect(f.get("outside"), vp).centre();
  EXPECT_EQ(target.pixel(static_cast<int>(m.x), static_cast<int>(m.y)), to_rgba(kRed));
  EXPECT_EQ(target.pixel(static_cast<int>(o.x), static_cast<int>(o.y)), to_rgba(kBlue));
  ASSERT_EQ(log.lines().size(), 2u);
  // The lines come in drawing order, "missing" before "outside".
  EXPECT_NE(log.lines()[0].text.find((folder_ / "nowhere.png").string()), std::string::npos);
  EXPECT_NE(log.lines()[1].text.find("../half.png is not a file of the packaged assets folder"),
            std::string::npos);
}

// A camera keeps its renderer between screenshots, yet each shows what a fresh one would: the
// same pixels as a one-off screenshot, and a picture whose file changed (or appeared) is loaded
// again.
TEST_F(Sprites, a_camera_shows_what_a_fresh_renderer_would_and_sees_files_change) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& sprite = s.add_root("sprite");
    sprite.set_size({800, 800});
    sprite.add_image().set_sprite("changing.png");  // white while the file is missing
  });
  // A picture that cannot be read fails the test here (and reads as zeros) instead of crashing.
  const auto shot_pixel = [&](const fs::path& path) {
    // At 90 x 160 the scale is 1/12 and the sprite spans x 11.7 to 78.3. Column 30 is left of its
    // middle at 45, so it falls in the green half of "half.png".
    const auto p = testing_support::pixel_at(testing_support::read_png_or_fail(path), 30, 80);
    return Rgba{p.r, p.g, p.b, p.a};
  };
  const auto same_file = [](const fs::path& a, const fs::path& b) {
    const auto x = testing_support::read_png_or_fail(a);
    const auto y = testing_support::read_png_or_fail(b);
    // Two pictures that both failed to load would be equal in size and pixels; asking for a width
    // above 0 keeps that from passing as a match.
    return x.width > 0 && x.width == y.width && x.height == y.height && x.pixels == y.pixels;
  };
  engine::render::ScreenshotCamera camera(folder_.string());
  ASSERT_TRUE(camera.take(&f.scene(), 90, 160, (folder_ / "1.png").string()));
  EXPECT_EQ(shot_pixel(folder_ / "1.png"), (Rgba{255, 255, 255, 255}));

  // The first shot found no file. The camera must not hold on to that result, or this shot would
  // stay white.
  fs::copy_file(folder_ / "half.png", folder_ / "changing.png");
  ASSERT_TRUE(camera.take(&f.scene(), 90, 160, (folder_ / "2.png").string()));
  EXPECT_EQ(shot_pixel(folder_ / "2.png"), (Rgba{0, 200, 0, 255}));

  // Another picture of another size in the same file name.
  engine::render::SurfacePtr blue(
      SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(blue.get(), nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
  testing_support::write_surface_png(blue.get(), folder_ / "changing.png.new");
  // The new picture is written under another name and then renamed over the old one, so
  // "changing.png" goes from one whole picture to the other in a single step.
  fs::rename(folder_ / "changing.png.new", folder_ / "changing.png");
  ASSERT_TRUE(camera.take(&f.scene(), 90, 160, (folder_ / "3.png").string()));
  EXPECT_EQ(shot_pixel(folder_ / "3.png"), (Rgba{0, 0, 255, 255}));
  // A one-off screenshot starts with nothing kept from earlier, which makes it the measure for the
  // camera's third one.
  ASSERT_TRUE(engine::render::save_screenshot(&f.scene(), 90, 160, folder_.string(),
                                              (folder_ / "fresh.png").string()));
  EXPECT_TRUE(same_file(folder_ / "3.png", folder_ / "fresh.png"));

  // Another size makes a new surface.
  ASSERT_TRUE(camera.take(&f.scene(), 45, 80, (folder_ / "4.png").string()));
  // The same camera was used at 90 x 160 before; a surface kept from then would give the wrong
  // width.
  EXPECT_EQ(testing_support::read_png_or_fail(folder_ / "4.png").width, 45);
}

TEST_F(Sprites, screenshots_appear_whole_or_not_at_all) {
  render_test::SceneFixture f([](engine::Scene& s) { s.add_root("x").add_image(); });
  const fs::path good = folder_ / "shot.png";
  ASSERT_TRUE(engine::render::save_screenshot(&f.scene(), 90, 160, kAssets, good.string()));
  const auto back = testing_support::read_png_or_fail(good);
  EXPECT_EQ(back.width, 90);
  EXPECT_EQ(back.height, 160);

  const fs::path nowhere = folder_ / "no-such-folder" / "shot.png";
  const auto failed = engine::render::save_screenshot(&f.scene(), 90, 160, kAssets, nowhere);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().message.find(nowhere.string()), std::string::npos);
  // The width of 0 is refused with the allowed range in the message. The path is that of the good
  // screenshot, so the check below shows that the refusal did not remove it.
  const auto too_big = engine::render::save_screenshot(&f.scene(), 0, 160, kAssets, good);
  ASSERT_FALSE(too_big);
  EXPECT_NE(too_big.error().message.find("outside 1..16384"), std::string::npos);
  // The good screenshot is still there and no partial file was left.
  EXPECT_TRUE(fs::exists(good));
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
  }
}

}  // namespace

// The card reaches 200 up from its centre and the picture spans 100 to 500 above it, so only a
// strip of 100 units is inside. At half scale the card's top edge is at y 380; the two samples lie
// 4 pixels to either side of it, on the picture both times. Drawing and tapping must agree on
// each: red and a hit inside, bare canvas and null beyond.
TEST(Renderer, a_card_that_clips_its_children_shows_and_hits_them_only_inside_it) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& card = s.add_root("card");
    card.set_size({400, 400});
    card.set_clips_children(true);
    auto& area = card.add_child("area");  // clipping reaches grandchildren too
    auto& picture = area.add_child("picture");
    picture.set_local_position({0, 300, 0});  // half above the card
    picture.set_size({200, 400});
    picture.add_image().set_color(kRed);
    picture.add_button();
    auto& outside = s.add_root("outside");
    outside.set_local_position({0, 700, 0});
    outside.set_size({100, 100});
    outside.add_image().set_color(kBlue);
  });
  const Drawn drawn(f.scene(), 540, 960);
  const auto card = engine::render::screen_rect(f.get("card"), drawn.viewport);
  const auto picture = engine::render::screen_rect(f.get("picture"), drawn.viewport);
  const engine::Vec2 inside{picture.centre().x, card.y + 4};
  const engine::Vec2 beyond{picture.centre().x, card.y - 4};
  EXPECT_EQ(drawn.at(inside), to_rgba(kRed));
  EXPECT_EQ(drawn.at(beyond), kCanvas);
  EXPECT_EQ(engine::render::tap_target(f.scene(), drawn.viewport, inside), &f.get("picture"));
  EXPECT_EQ(engine::render::tap_target(f.scene(), drawn.viewport, beyond), nullptr);
  // What no card clips is drawn as before.
  EXPECT_EQ(drawn.centre_of(f.get("outside")), to_rgba(kBlue));
}

namespace {

// A partial redraw must give the same pixels as a full one. `kept` is drawn once and then only
// repaired in the changed region, while `fresh` is drawn whole with the final colours; any
// difference between them is a fault of the region.
TEST(Renderer, a_region_drawn_again_takes_in_the_stretched_pictures_it_would_cut) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& picture = s.add_root("picture");
    picture.set_size({333, 517});
    picture.add_image().set_sprite("addon1_1024.png");
    auto& badge = s.add_root("badge");
    badge.set_local_position({150, 200, 0});
    badge.set_size({120, 120});
    badge.add_image().set_color(Color{0.9f, 0.1f, 0.1f, 0.4f});  // the picture shows through
    auto& far = s.add_root("far");
    far.set_local_position({0, -700, 0});
    far.set_size({200, 100});
    far.add_image().set_sprite("addon2_1024.png");
  });
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{701, 1003}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    OffscreenTarget kept(width, height);
    OffscreenTarget fresh(width, height);
    engine::render::Renderer on_kept(kept.renderer(), kAssets);
    engine::render::Renderer on_fresh(fresh.renderer(), kAssets);
    // The previous size left the badge blue, so its first colour has to be set again; otherwise
    // the change below would be none.
    f.get("badge").image()->set_color(Color{0.9f, 0.1f, 0.1f, 0.4f});
    on_kept.draw(&f.scene());
    // Takes what building the scene and resetting the colour reported, so that the next call holds
    // the badge alone.
    f.engine().take_visible_changes();

    f.get("badge").image()->set_color(Color{0.1f, 0.2f, 0.8f, 0.4f});
    const engine::VisibleChange change = f.engine().take_visible_changes();
    ASSERT_EQ(change.inside, std::vector<const engine::ScreenObject*>{&f.get("badge")});
    // The badge is see-through and lies over the picture's upper right corner, so what is below it
    // must be drawn again too. The region therefore grows from the badge to the picture's full
    // rectangle, as the four checks below ask.
    const engine::render::PixelRect region = on_kept.changed_region(f.scene(), change.inside);
    const Viewport vp = on_kept.viewport();
    const auto picture = engine::render::screen_rect(f.get("picture"), vp);
    const auto far = engine::render::screen_rect(f.get("far"), vp);
    EXPECT_LE(region.x, picture.x);
    EXPECT_GE(region.x + region.w, picture.x + picture.w);
    EXPECT_LE(region.y, picture.y);
    EXPECT_GE(region.y + region.h, picture.y + picture.h);
    // y grows downwards on the target, so the region has to end above the top of "far".
    EXPECT_LT(region.y + region.h, far.y) << "a picture it does not meet stays out";

    on_kept.draw_region(f.scene(), region);
    on_fresh.draw(&f.scene());
    EXPECT_EQ(render_test::differing_pixels(kept, fresh), 0);
    // Why: the picture cut by a region's edge is sampled from a shifted start. One of these
    // small regions across it gives other pixels than the whole draw.
    int shifted = 0;
    // Regions of 61 x 47 are tried in steps of 37 and 53 across the picture, and both loops stop
    // at the first one that gives different pixels.
    for (int x = static_cast<int>(picture.x); x < picture.x + picture.w && shifted == 0; x += 37) {
      for (int y = static_cast<int>(picture.y); y < picture.y + picture.h && shifted == 0;
           y += 53) {
        on_kept.draw_region(f.scene(), {x, y, 61, 47});
        shifted += render_test::differing_pixels(kept, fresh) > 0 ? 1 : 0;
        // Draws the whole scene again, so each small region starts from a correct picture and
        // differences do not add up.
        on_kept.draw(&f.scene());
      }
    }
    EXPECT_GT(shifted, 0);
  }
}

}  // namespace
