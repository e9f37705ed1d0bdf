// The scene's visible-change flag, by which a host draws only when the picture changed: raised by
// every change of what a shown object draws, and by nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/engine_fixture.hpp"

namespace engine_testing {
namespace {

using engine::Color;
using engine::ScreenObject;

class VisibleChange : public EngineTest {
 protected:
  VisibleChange() {
    layouts_[0] = [](engine::Scene& s) {
      ScreenObject& card = s.add_root("card");
      card.add_image();
      for (int i = 0; i < 20; ++i) {
        card.add_child("tile" + std::to_string(i)).add_image();
      }
      ScreenObject& shown = card.add_child("shown");
      shown.add_text("hello");
      shown.add_image();
      shown.add_raw_image();
      shown.add_skin_view();
      ScreenObject& folded = s.add_root("folded");
      folded.set_active(false);
      ScreenObject& inside = folded.add_child("inside");
      inside.add_text("hidden");
      inside.add_image();
      inside.add_raw_image();
      inside.add_skin_view();
    };
    layouts_[1] = [](engine::Scene& s) { s.add_root("other"); };
  }
  void SetUp() override {
    load(0);
    frame();
    engine_->take_visible_change();
  }
  ScreenObject& shown() { return object("shown"); }
  ScreenObject& inside() { return object("inside"); }
};

TEST_F(VisibleChange, a_new_scene_is_a_change_and_a_quiet_frame_is_not) {
  EXPECT_FALSE(engine_->take_visible_change());
  frames(3);
  EXPECT_FALSE(engine_->take_visible_change());
  engine_->request_scene_load(1);
  frame();
  EXPECT_TRUE(engine_->take_visible_change());
  EXPECT_FALSE(engine_->take_visible_change()) << "taking the flag clears it";
}

// Where a change reaches: inside the object's rectangle (a host may draw that object again
// alone) or anywhere (the whole picture).
enum class Reach { Inside, Whole };

struct Change {
  const char* what;
  Reach reach;
  std::function<void(ScreenObject&)> make;
};

// Each change of something drawn, made once on a shown object (raises the flag), again with the
// same value (does not), and on an object under a hidden parent (does not). A text too long for
// its box runs over it, so a text's change is the whole picture's.
const Change kChanges[] = {
    {"text", Reach::Whole, [](ScreenObject& o) { o.text()->set_text("changed"); }},
    {"text colour", Reach::Whole,
     [](ScreenObject& o) {
       o.text()->set_color(Color{1, 0, 0, 1});
     }},
    {"font size", Reach::Whole, [](ScreenObject& o) { o.text()->set_font_size(12.0f); }},
    {"bold", Reach::Whole, [](ScreenObject& o) { o.text()->set_bold(true); }},
    {"alignment", Reach::Whole,
     [](ScreenObject& o) { o.text()->set_align(engine::TextAlign::Right); }},
    {"image colour", Reach::Inside,
     [](ScreenObject& o) {
       o.image()->set_color(Color{0, 1, 0, 1});
     }},
    {"fill", Reach::Inside, [](ScreenObject& o) { o.image()->set_fill_amount(0.5f); }},
    {"sprite", Reach::Inside, [](ScreenObject& o) { o.image()->set_sprite("skin1.png"); }},
    {"raw image colour", Reach::Inside,
     [](ScreenObject& o) {
       o.raw_image()->set_color(Color{0, 0, 1, 1});
     }},
    {"raw image texture", Reach::Inside,
     [](ScreenObject& o) { o.raw_image()->set_texture("skin2.png"); }},
    {"skin texture", Reach::Inside,
     [](ScreenObject& o) { o.skin_view()->set_texture("skin3.png"); }},
    {"skin yaw", Reach::Inside, [](ScreenObject& o) { o.skin_view()->set_yaw(90.0f); }},
    {"skin pitch", Reach::Inside, [](ScreenObject& o) { o.skin_view()->set_pitch(10.0f); }},
    {"skin arms", Reach::Inside,
     [](ScreenObject& o) { o.skin_view()->set_arms(engine::SkinArms::Slim); }},
    {"skin outer layer", Reach::Inside,
     [](ScreenObject& o) { o.skin_view()->set_outer_layer(false); }},
    {"skin light", Reach::Inside, [](ScreenObject& o) { o.skin_view()->set_lit(false); }},
    {"position", Reach::Whole,
     [](ScreenObject& o) {
       o.set_local_position({1, 2, 0});
     }},
    {"size", Reach::Whole,
     [](ScreenObject& o) {
       o.set_size({10, 20});
     }},
    {"clipping", Reach::Whole, [](ScreenObject& o) { o.set_clips_children(true); }},
    {"hidden", Reach::Whole, [](ScreenObject& o) { o.set_active(false); }},
    {"new child", Reach::Whole, [](ScreenObject& o) { o.add_child("new").add_text("new"); }},
};

TEST_F(VisibleChange, every_change_of_what_a_shown_object_draws_raises_the_flag_once) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    change.make(inside());
    EXPECT_FALSE(engine_->take_visible_change()) << "changed under a hidden parent";
    change.make(shown());
    const engine::VisibleChange taken = engine_->take_visible_changes();
    EXPECT_TRUE(taken.any());
    if (change.reach == Reach::Inside) {
      EXPECT_FALSE(taken.whole);
      EXPECT_EQ(taken.inside, std::vector<const ScreenObject*>{&shown()});
    } else {
      EXPECT_TRUE(taken.whole);
      EXPECT_TRUE(taken.inside.empty());
    }
    if (std::string(change.what) != "new child") {  // a second child is another change
      change.make(shown());
      EXPECT_FALSE(engine_->take_visible_change()) << "set again to the same value";
    }
    if (std::string(change.what) == "hidden") {
      shown().set_active(true);
      engine_->take_visible_change();
    }
  }
}

TEST_F(VisibleChange, changes_inside_objects_name_each_once_until_a_change_of_the_whole) {
  shown().skin_view()->set_yaw(10.0f);
  object("card").image()->set_color(Color{0, 0, 1, 1});
  shown().skin_view()->set_yaw(20.0f);
  engine::VisibleChange taken = engine_->take_visible_changes();
  EXPECT_FALSE(taken.whole);
  EXPECT_EQ(taken.inside, (std::vector<const ScreenObject*>{&shown(), &object("card")}));

  // A whole change covers the objects' changes before and after it.
  shown().skin_view()->set_yaw(30.0f);
  shown().text()->set_text("now whole");
  shown().skin_view()->set_yaw(40.0f);
  taken = engine_->take_visible_changes();
  EXPECT_TRUE(taken.whole);
  EXPECT_TRUE(taken.inside.empty());

  // So many objects that drawing them one by one is no cheaper than the whole picture.
  for (int i = 0; i < 20; ++i) {
    object("tile" + std::to_string(i)).image()->set_color(Color{1, 1, 0, 1});
  }
  taken = engine_->take_visible_changes();
  EXPECT_TRUE(taken.whole);
}

TEST_F(VisibleChange,
       showing_or_hiding_a_parent_is_a_change_but_a_child_under_a_hidden_one_is_not) {
  object("folded").set_active(true);
  EXPECT_TRUE(engine_->take_visible_change());
  object("folded").set_active(false);
  EXPECT_TRUE(engine_->take_visible_change());
  inside().set_active(false);
  EXPECT_FALSE(engine_->take_visible_change());
}

}  // namespace
}  // namespace engine_testing
