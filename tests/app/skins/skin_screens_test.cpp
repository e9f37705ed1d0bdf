// The skin and add-on preview screens: which image each shows for the selection, the log line
// of the skin preview, and the stepwise, bounded scrolling of the skin picture.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/catalogue/select_mod.hpp"
#include "app/skins/scroll_image.hpp"
#include "app/skins/select1024.hpp"
#include "app/skins/set_skin_image.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/app_fixture.hpp"

namespace {

// The id under which the constructor registers its scene and then loads it; the two calls have to
// use the same number.
constexpr int kPreviewScene = 240;

// Builds a small scene of three objects in place of a shipped one: "skin" and "big" carry the
// components that pick an image when shown, "scroller" the one that answers drags. Tests set the
// static selection, call reshow() and read shown_children(), or call drag() and read y().
class SkinScreensTest : public testing_support::AppFixture {
 protected:
  SkinScreensTest() {
    engine::ProcessState::instance().reset_all();
    scenes_.add(kPreviewScene, [](engine::Scene& scene) {
      auto& root = scene.add_root("root");

      auto& skin = root.add_child("skin");
      // Hidden from the start, so the component's on-shown work waits for a test's reshow(), by
      // which time the image fields below are filled.
      skin.set_active(false);
      auto& set_skin = skin.add_component<app::SetSkinImage>();
      // Addresses of the component's own pointers, so the loop below can fill them by index. The
      // order must match skin_names, since the tests tell the images apart by child name.
      std::array<engine::Image**, 5> skin_fields{&set_skin.one, &set_skin.one1, &set_skin.one2,
                                                 &set_skin.one3, &set_skin.one4};
      const std::array<const char*, 5> skin_names{"one", "one1", "one2", "one3", "one4"};
      for (std::size_t i = 0; i < skin_fields.size(); ++i) {
        *skin_fields[i] = &skin.add_child(skin_names[i]).add_image();
      }

      auto& big = root.add_child("big");
      big.set_active(false);
      auto& select = big.add_component<app::Select1024>();
      std::array<engine::Image**, 4> big_fields{&select.a1024, &select.b1024, &select.c1024,
                                                &select.d1024};
      const std::array<const char*, 4> big_names{"a1024", "b1024", "c1024", "d1024"};
      for (std::size_t i = 0; i < big_fields.size(); ++i) {
        *big_fields[i] = &big.add_child(big_names[i]).add_image();
      }

      // Unlike the other two, this object is not hidden here, as the drag tests never call
      // reshow() on it.
      auto& scroller = root.add_child("scroller");
      auto& scroll = scroller.add_component<app::ScrollImage>();
      scroll.image = &scroller.add_child("picture").add_raw_image();
      scroll.text = &scroller.add_child("caption").add_image();
    });
    load_scene(kPreviewScene);
  }

  // Hides and shows the object again, so its on-shown work runs.
  void reshow(const std::string& name) {
    object(name).set_active(false);
    object(name).set_active(true);
  }

  // Joins the names in child order with single spaces, and gives "" when none is on. An image
  // wrongly left on therefore breaks an equality check too: "one one2" is not "one".
  std::string shown_children(const std::string& parent) {
    std::string out;
    for (const auto& child : object(parent).children()) {
      if (child->active_self()) {
        out += (out.empty() ? "" : " ") + child->name();
      }
    }
    return out;
  }

  // Also sets x and z to 0, so a test that cares about those must set the whole position itself.
  void set_y(const std::string& name, float y) { object(name).set_local_position({0, y, 0}); }
  float y(const std::string& name) { return object(name).local_position().y; }
  // Queues one drag event on the scroller and runs one frame, so each call stands for a single
  // event.
  void drag(float dx, float dy) {
    next_input_.events.push_back(engine::DragEvent{&object("scroller"), {dx, dy}, true});
    frame();
  }
};

TEST_F(SkinScreensTest, the_skin_preview_shows_only_the_chosen_skin_and_logs_the_add_on_number) {
  struct Row {
    int skin;
    int mod;
    const char* shown;
  };
  // Only skins 1 to 5 have an image; 0, 6 and -1 must leave all of them hidden. The add-on number
  // mostly differs from the skin number, so logging the wrong one would be noticed.
  const Row rows[] = {
      {0, 0, ""},     {0, 3, ""},     {1, 1, "one"}, {2, 4, "one1"}, {3, 2, "one2"},
      {4, 1, "one3"}, {5, 3, "one4"}, {6, 2, ""},    {-1, 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("SKIN " + std::to_string(row.skin) + ", MOD " + std::to_string(row.mod));
    // Start from every image shown, so a missed hide shows up.
    for (const auto& child : object("skin").children()) {
      child->set_active(true);
    }
    app::SelectMod::SKIN = row.skin;
    app::SelectMod::MOD = row.mod;
    log_.clear();
    reshow("skin");
    EXPECT_EQ(shown_children("skin"), row.shown);
    // Compares the whole list, so exactly one line is expected, even for a selection that shows no
    // image.
    EXPECT_EQ(log_.texts(), std::vector<std::string>{std::to_string(row.mod)});
  }
}

TEST_F(SkinScreensTest, the_skin_preview_reads_the_selection_only_when_shown) {
  app::SelectMod::SKIN = 2;
  reshow("skin");
  app::SelectMod::SKIN = 4;
  // Still the image for skin 2: changing the selection while the object is shown has no effect
  // until the next reshow().
  EXPECT_EQ(shown_children("skin"), "one1");
  reshow("skin");
  EXPECT_EQ(shown_children("skin"), "one3");
}

TEST_F(SkinScreensTest, the_add_on_picture_shows_only_the_chosen_add_on_and_logs_nothing) {
  struct Row {
    int mod;
    const char* shown;
  };
  // The numbers 0 and 5 lie just outside the four add-ons and must show nothing.
  const Row rows[] = {{0, ""}, {1, "a1024"}, {2, "b1024"}, {3, "c1024"}, {4, "d1024"}, {5, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE("MOD " + std::to_string(row.mod));
    for (const auto& child : object("big").children()) {
      child->set_active(true);
    }
    app::SelectMod::MOD = row.mod;
    log_.clear();
    reshow("big");
    EXPECT_EQ(shown_children("big"), row.shown);
    EXPECT_TRUE(log_.lines().empty());
  }
}

TEST_F(SkinScreensTest, a_drag_moves_the_picture_one_fixed_step_within_bounds_tested_first) {
  struct Row {
    const char* what;
    float start;
    float dx, dy;
    float picture_after;
    float caption_moved;
  };
  // A step is 7 for the picture and 20 for the caption, and the limits 300 and -250 are compared
  // with the position before the step. So 299 still moves, to 306, while 300 stays; likewise -249
  // goes to -256 and -250 stays. Only a positive dy counts as up, so a sideways drag with dy 0
  // goes down.
  const Row rows[] = {
      {"up below the top", 299.0f, 0, 5, 306.0f, 20.0f},
      {"up from past the top", 306.0f, 0, 5, 306.0f, 0.0f},
      {"up at the top exactly", 300.0f, 0, 5, 300.0f, 0.0f},
      {"down at the top", 300.0f, 0, -5, 293.0f, -20.0f},
      {"down at the bottom exactly", -250.0f, 0, -5, -250.0f, 0.0f},
      {"sideways at the bottom exactly", -250.0f, 15, 0, -250.0f, 0.0f},
      {"up at the bottom", -250.0f, 0, 5, -243.0f, 20.0f},
      {"down just above the bottom", -249.0f, 0, -1, -256.0f, -20.0f},
      {"purely sideways counts as down", 0.0f, 15, 0, -7.0f, -20.0f},
      {"sideways the other way too", 0.0f, -15, 0, -7.0f, -20.0f},
      {"a huge delta is still one step", 0.0f, 0, 5000, 7.0f, 20.0f},
      {"a tiny delta is still one step", 0.0f, 0, 0.001f, 7.0f, 20.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    set_y("picture", row.start);
    // Far beyond the picture's upper limit, yet the caption is expected to move up as well, which
    // shows that the picture's position alone decides.
    set_y("caption", 1000.0f);
    drag(row.dx, row.dy);
    EXPECT_FLOAT_EQ(y("picture"), row.picture_after);
    EXPECT_FLOAT_EQ(y("caption"), 1000.0f + row.caption_moved);
  }
}

TEST_F(SkinScreensTest, an_upward_drag_past_the_top_stops_after_one_step_and_only_y_changes) {
  object("picture").set_local_position({12.0f, 299.0f, -3.0f});
  set_y("caption", 0.0f);
  drag(0, 5);
  drag(0, 5);
  drag(0, 5);
  // The first drag takes 299 to 306 and the other two are refused, so the caption moves by 20
  // once. The non-zero x and z show that a step keeps them.
  EXPECT_EQ(object("picture").local_position(), (engine::Vec3{12.0f, 306.0f, -3.0f}));
  EXPECT_FLOAT_EQ(y("caption"), 20.0f);
}

TEST_F(SkinScreensTest, the_distance_depends_on_the_number_of_drag_events_not_their_size) {
  set_y("picture", 0.0f);
  for (int i = 0; i < 10; ++i) {
    drag(0, 400.0f);
  }
  const float fast = y("picture");
  set_y("picture", 0.0f);
  for (int i = 0; i < 10; ++i) {
    drag(0, 0.5f);
  }
  EXPECT_FLOAT_EQ(y("picture"), fast);
  // Ten steps of 7 from 0 give 70, well short of the limit at 300, so the bound plays no part in
  // the comparison.
  EXPECT_FLOAT_EQ(fast, 70.0f);
}

}  // namespace
