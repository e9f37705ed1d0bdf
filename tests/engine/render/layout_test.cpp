// The canvas geometry: letterboxing, nested positions, drawing order and what a point hits.
#include "engine/render/layout.hpp"

#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "tests/engine/render/scene_fixture.hpp"

namespace {

using engine::Vec2;
using engine::render::Rect;
using engine::render::Viewport;

// Checks the canvas geometry against numbers worked out by hand, without drawing anything. The
// Viewport tests need no scene; the others build a small one and ask where its objects lie, in
// what order they are drawn and which of them a point meets. The HitTest fixture looks at its
// scene through a viewport with bars and a scale that is not a round number, so its points pass
// through the canvas mapping before the search. Marker does nothing but exist: it gives an object
// a component, which is what the drag search looks for.
class Marker : public engine::Component {
 public:
  std::string_view class_name() const override { return "Marker"; }
};

TEST(Viewport, keeps_the_canvas_aspect_and_centres_it_on_any_target) {
  struct Case {
    int width, height;
    Rect canvas;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and what is left over is split
  // into two equal bars. For 1080 x 1080 it is 0.5625: the canvas is 607.5 wide and starts at
  // (1080 - 607.5) / 2 = 236.25. For 333 x 777 the width decides: the height is 592 and the bars
  // are 185 / 2 = 92.5.
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},         {540, 960, {0, 0, 540, 960}},
      {1080, 1080, {236.25f, 0, 607.5f, 1080}},  // bars left and right
      {333, 777, {0, 92.5f, 333, 592.0f}},       // bars above and below
      {1920, 1080, {656.25f, 0, 607.5f, 1080}},  // landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Viewport vp(c.width, c.height);
    EXPECT_NEAR(vp.canvas().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(vp.canvas().y, c.canvas.y, 0.01f);
    EXPECT_NEAR(vp.canvas().w, c.canvas.w, 0.01f);
    EXPECT_NEAR(vp.canvas().h, c.canvas.h, 0.01f);
    // A target point and its canvas point map back onto each other.
    const Vec2 p{c.width * 0.3f, c.height * 0.7f};
    // In the 1920 x 1080 case the point's x is 576, left of the canvas at 656.25, so the round
    // trip also shows that points in the bars are not clamped.
    const Vec2 back = vp.to_target(vp.to_canvas(p));
    EXPECT_NEAR(back.x, p.x, 0.01f);
    EXPECT_NEAR(back.y, p.y, 0.01f);
  }
}

TEST(Viewport, puts_canvas_y_up_with_the_origin_at_the_bottom_left) {
  const Viewport vp(540, 960);
  EXPECT_EQ(vp.to_target({0, 0}), (Vec2{0, 960}));
  EXPECT_EQ(vp.to_target({1080, 1920}), (Vec2{540, 0}));
}

TEST(Viewport, of_an_empty_target_maps_everything_to_nothing_without_dividing_by_zero) {
  const Viewport vp(0, 0);
  EXPECT_EQ(vp.scale(), 0.0f);
  // The way back to the canvas divides by the scale, which is 0 here, so this case needs an answer
  // of its own.
  EXPECT_EQ(vp.to_canvas({10, 10}), (Vec2{0, 0}));
}

TEST(ScreenRect, adds_the_local_positions_of_every_parent_to_the_canvas_centre) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& panel = s.add_root("panel");
    panel.set_local_position({100, 200, 0});
    auto& child = panel.add_child("child");
    child.set_local_position({-40, -300, 5});
    child.set_size({200, 50});
  });
  const auto& child = f.get("child");
  // The canvas centre is (540, 960): 540 + 100 - 40 = 600 and 960 + 200 - 300 = 860. The z of 5
  // plays no part.
  EXPECT_EQ(engine::render::canvas_centre(child), (Vec2{600, 860}));
  const Rect r = engine::render::screen_rect(child, Viewport(540, 960));
  // Half scale: centre (300, 960 - 430), size 100 x 25.
  EXPECT_FLOAT_EQ(r.x, 250);
  // The centre's y on the target is 960 - 430 = 530, and half the height of 25 above it is 517.5.
  EXPECT_FLOAT_EQ(r.y, 517.5f);
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.h, 25);
}

TEST(DrawOrder, lists_shown_objects_parents_first_and_skips_hidden_subtrees) {
  render_test::SceneFixture f([](engine::Scene& s) {
    auto& a = s.add_root("a");
    a.add_child("a1").add_child("a1x");
    auto& hidden = a.add_child("hidden");
    hidden.add_child("under_hidden");
    // "under_hidden" is not switched off itself; it drops out because the walk does not go below a
    // hidden parent.
    hidden.set_active(false);
    s.add_root("b");
  });
  std::vector<std::string> names;
  for (const auto* o : engine::render::draw_order(f.scene())) {
    names.push_back(o->name());
  }
  // The whole subtree of "a" comes before "b": the walk goes down before it goes on to the next
  // root.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "a1x", "b"}));
}

// Objects added later lie on top, so the order of the add_child calls decides what each point
// hits.
class HitTest : public ::testing::Test {
 protected:
  // A panel with a button; a label over the button; an image over the button's right half; a
  // draggable picture with its component on the parent.
  render_test::SceneFixture f{[](engine::Scene& s) {
    auto& root = s.add_root("root");
    root.set_size({1080, 1920});
    auto& button = root.add_child("button");
    button.set_size({400, 200});
    // The button has no image of its own; the point beside its icon is still its own to take.
    button.add_button();
    auto& icon = button.add_child("icon");
    icon.set_size({100, 100});
    icon.add_image();
    auto& label = root.add_child("label");
    label.set_size({400, 200});
    label.add_text("Press");
    auto& cover = root.add_child("cover");
    // On the canvas the cover spans x 640 to 740 and the button 340 to 740, so a point at 700 is
    // on both.
    cover.set_local_position({150, 0, 0});
    cover.set_size({100, 200});
    cover.add_image();
    auto& scroller = root.add_child("scroller");
    scroller.set_local_position({0, 600, 0});
    scroller.set_size({600, 300});
    // The component sits on the parent while the picture below is what the point meets, so a drag
    // has to climb one level.
    scroller.add_component<Marker>();
    auto& picture = scroller.add_child("picture");
    picture.set_size({600, 300});
    picture.add_raw_image();
    auto& ghost = root.add_child("ghost");
    ghost.set_local_position({0, -600, 0});
    ghost.set_size({600, 300});
    ghost.add_image();
    ghost.set_active(false);
  }};
  Viewport vp{333, 777};
  Vec2 at(float canvas_x, float canvas_y) const { return vp.to_target({canvas_x, canvas_y}); }
};

TEST_F(HitTest, finds_the_topmost_object_under_the_point_and_bubbles_to_its_button) {
  using engine::render::tap_target;
  auto* button = &f.get("button");
  EXPECT_EQ(tap_target(f.scene(), vp, at(540, 960)), button);   // on the icon, a child
  EXPECT_EQ(tap_target(f.scene(), vp, at(400, 960)), button);   // the label lets it through
  EXPECT_EQ(tap_target(f.scene(), vp, at(700, 960)), nullptr);  // the cover is on top
  EXPECT_EQ(tap_target(f.scene(), vp, at(200, 960)), nullptr);  // beside the button
  // The cover stops the search although it has no button among its parents, which is why the tap
  // at the same point gave null and not the button underneath.
  EXPECT_EQ(engine::render::hit_object(f.scene(), vp, at(700, 960)), &f.get("cover"));
}

// The left and top edges belong to a rectangle and the right and bottom ones do not, so two that
// touch never both claim a point on their common edge.
TEST_F(HitTest, treats_the_rectangle_edges_as_half_open) {
  const Rect r = engine::render::screen_rect(f.get("button"), vp);
  EXPECT_EQ(engine::render::tap_target(f.scene(), vp, {r.x, r.y}), &f.get("button"));
  EXPECT_EQ(engine::render::hit_object(f.scene(), vp, {r.x - 0.01f, r.y}), nullptr);
  EXPECT_EQ(engine::render::hit_object(f.scene(), vp, {r.x + r.w, r.y}), nullptr);
}

TEST_F(HitTest, sends_a_drag_to_the_nearest_object_with_components_and_ignores_hidden_ones) {
  using engine::render::drag_target;
  EXPECT_EQ(drag_target(f.scene(), vp, at(540, 1560)), &f.get("scroller"));
  // The icon and its button are hit here, but an image and a button alone do not make an object a
  // drag target.
  EXPECT_EQ(drag_target(f.scene(), vp, at(540, 960)), nullptr);
  // The ghost's centre is at 960 - 600 = 360; the same point finds it once it is switched on.
  EXPECT_EQ(engine::render::hit_object(f.scene(), vp, at(540, 360)), nullptr);  // ghost hidden
  f.get("ghost").set_active(true);
  EXPECT_EQ(engine::render::hit_object(f.scene(), vp, at(540, 360)), &f.get("ghost"));
}

TEST_F(HitTest, knows_which_objects_belong_to_the_scene) {
  // The second scene supplies a live object that merely belongs elsewhere, so the answer has to
  // come from looking through the scene and not from the pointer being set.
  render_test::SceneFixture other([](engine::Scene& s) { s.add_root("elsewhere"); });
  EXPECT_TRUE(engine::render::contains_object(f.scene(), &f.get("picture")));
  EXPECT_FALSE(engine::render::contains_object(f.scene(), &other.get("elsewhere")));
  EXPECT_FALSE(engine::render::contains_object(f.scene(), nullptr));
}

}  // namespace
