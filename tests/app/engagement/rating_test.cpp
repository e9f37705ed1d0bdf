// The rating dialog: both star tables row by row, ratings in sequence, closing, the store link.
#include <gtest/gtest.h>

#include "app/engagement/rating.hpp"
#include "engine/core/screen_object.hpp"
#include "tests/support/app_fixture.hpp"

namespace {

constexpr int kDialogScene = 60;
// The filled stars from first to fifth; display() writes its digits in this order.
const char* const kStarNames[] = {"button11", "button22", "button33", "button44", "button55"};

// Builds the dialog with a backdrop, a hidden panel holding the stars and buttons, and one of the
// two star components. Tests press handlers by name and compare the whole state as a short string.
// The choice of component is read when the scene loads, so it must be set before load_scene.
class RatingTest : public testing_support::AppFixture {
 protected:
  RatingTest() {
    scenes_.add(kDialogScene, [this](engine::Scene& scene) {
      auto& root = scene.add_root("dialog");
      auto& grey = root.add_child("grey");
      grey.add_image();
      auto& rat = root.add_child("rat");
      rat.add_image();
      // The panel starts hidden and is brought up later by the Rat component.
      rat.set_active(false);
      grey.set_active(true);
      auto button = [&](const char* name) {
        auto& o = rat.add_child(name);
        return &o.add_button();
      };
      // Both star components are passed as the same StarButtons type, so the two variants get
      // identical wiring and any difference in the results comes from their handlers.
      auto wire = [&](app::StarButtons& s) {
        s.button1 = button("button1");
        s.button2 = button("button2");
        s.button3 = button("button3");
        s.button4 = button("button4");
        s.button5 = button("button5");
        s.button11 = button("button11");
        s.button22 = button("button22");
        s.button33 = button("button33");
        s.button44 = button("button44");
        s.button55 = button("button55");
        s.close = button("close");
        s.market = button("market");
      };
      // The logic sits beside the hidden panel, not inside it, so it is created with the scene and
      // can put the stars out before the panel is ever seen.
      auto& logic = root.add_child("logic");
      if (use_starsactive_) {
        wire(logic.add_component<app::starsactive>());
      } else {
        wire(logic.add_component<app::Stars>());
      }
      // Placed on the active root for the same reason: on the hidden panel it would never be
      // created to start the delay that shows it.
      root.add_component<app::Rat>().rat = rat.image();
      auto& closer = root.add_component<app::CloseRat>();
      closer.rat = rat.image();
      closer.grey = grey.image();
      root.add_component<app::CloseRatImage>().rat = rat.image();
    });
  }

  // "11000 C" : filled stars 1..5 lit or not, then C (close shown, market hidden) or M.
  std::string display() {
    // Reads the objects' own flags, so it also works while the panel around them is hidden.
    std::string out;
    for (const char* name : kStarNames) {
      out += object(name).active_self() ? '1' : '0';
    }
    const bool close = object("close").active_self();
    const bool market = object("market").active_self();
    // A question mark means that close and market are both shown or both hidden, as they are
    // before any rating.
    out += close && !market ? " C" : (market && !close ? " M" : " ?");
    return out;
  }

  bool use_starsactive_ = false;
};

struct StarRow {
  const char* handler;
  const char* after_fresh;  // display after the handler on a dialog with every star lit first
};

// The seven are the five filled stars, close and market. The question mark alone cannot tell both
// hidden from both shown, so the two buttons are checked one by one.
TEST_F(RatingTest, stars_hides_its_seven_objects_when_first_created) {
  load_scene(kDialogScene);
  EXPECT_EQ(display(), "00000 ?");
  EXPECT_FALSE(object("close").active_self());
  EXPECT_FALSE(object("market").active_self());
}

TEST_F(RatingTest, stars_lights_only_and_never_puts_a_star_out) {
  // Each row starts from five lit stars, so the table shows that lower ratings put nothing out.
  const StarRow rows[] = {{"Stars.Close1", "11111 C"},
                          {"Stars.Close2", "11111 C"},
                          {"Stars.Close3", "11111 C"},
                          {"Stars.Market1", "11111 M"},
                          {"Stars.Market2", "11111 M"}};
  load_scene(kDialogScene);
  for (const auto& row : rows) {
    // Lights all five stars and shows market before the row's own handler. The stars stay lit, but
    // close and market do swap.
    call("Stars.Market2");
    call(row.handler);
    EXPECT_EQ(display(), row.after_fresh) << row.handler;
  }
}

TEST_F(RatingTest, stars_from_a_fresh_dialog_light_exactly_their_count) {
  const StarRow rows[] = {{"Stars.Close1", "10000 C"},
                          {"Stars.Close2", "11000 C"},
                          {"Stars.Close3", "11100 C"},
                          {"Stars.Market1", "11110 M"},
                          {"Stars.Market2", "11111 M"}};
  for (const auto& row : rows) {
    // Reloading puts all stars out, so each count comes from that one handler and not from stars
    // lit by the row before.
    load_scene(kDialogScene);
    call(row.handler);
    EXPECT_EQ(display(), row.after_fresh) << row.handler;
  }
}

TEST_F(RatingTest, starsactive_sets_every_star_row_by_row) {
  use_starsactive_ = true;
  const StarRow rows[] = {{"starsactive.Close11", "10000 C"},
                          {"starsactive.Close22", "11000 C"},
                          {"starsactive.Close33", "11100 C"},
                          {"starsactive.Market11", "11110 M"},
                          {"starsactive.Market22", "11111 M"}};
  load_scene(kDialogScene);
  for (const auto& row : rows) {
    // Starts each row from five lit stars, so "10000 C" is possible only if the handler puts the
    // other four out.
    call("starsactive.Market22");
    call(row.handler);
    EXPECT_EQ(display(), row.after_fresh) << row.handler;
  }
}

// Going from five stars down to two gives 11111 with Stars and 11000 with starsactive; both still
// switch between close and market.
TEST_F(RatingTest, five_then_two_and_five_then_four_differ_between_the_variants) {
  load_scene(kDialogScene);
  call("Stars.Market2");
  call("Stars.Close2");
  EXPECT_EQ(display(), "11111 C");
  call("Stars.Market2");
  call("Stars.Market1");
  EXPECT_EQ(display(), "11111 M");

  // The builder looks at this flag during the load below, which replaces the dialog with the other
  // variant.
  use_starsactive_ = true;
  load_scene(kDialogScene);
  call("starsactive.Market22");
  call("starsactive.Close22");
  EXPECT_EQ(display(), "11000 C");
  call("starsactive.Market22");
  call("starsactive.Market11");
  EXPECT_EQ(display(), "11110 M");
}

// The checks fall at 0.45 and 0.55 seconds, on either side of the half second. The second visit
// shows that the wait starts again with a new scene.
TEST_F(RatingTest, rat_shows_the_panel_half_a_second_after_creation_each_scene_load) {
  for (int visit = 0; visit < 2; ++visit) {
    load_scene(kDialogScene);
    run_for(0.45);
    EXPECT_FALSE(object("rat").active_self()) << visit;
    run_for(0.1);
    EXPECT_TRUE(object("rat").active_self()) << visit;
  }
}

TEST_F(RatingTest, closing_hides_panel_and_backdrop_or_the_panel_only) {
  load_scene(kDialogScene);
  // Runs past the delay so that the panel is up; closing a panel that was never shown would prove
  // nothing.
  run_for(0.6);
  call("CloseRatImage.CloseRate");
  EXPECT_FALSE(object("rat").active_self());
  EXPECT_TRUE(object("grey").active_self());
  // Brings the panel back by hand, so the second close has both the panel and the backdrop to
  // hide.
  object("rat").set_active(true);
  call("CloseRat.CloseRate");
  EXPECT_FALSE(object("rat").active_self());
  EXPECT_FALSE(object("grey").active_self());
}

// Stars are put out when the component is created, not when the panel opens, so closing and
// starting again leaves four stars and the market button as they were.
TEST_F(RatingTest, a_closed_and_reopened_dialog_keeps_its_last_rating) {
  load_scene(kDialogScene);
  run_for(0.6);
  call("Stars.Market1");
  call("CloseRat.CloseRate");
  call("Rat.startRate");
  EXPECT_EQ(display(), "11110 M");
}

// Both closing components build the link from the device's package name, and neither hides the
// panel.
TEST_F(RatingTest, the_store_button_opens_exactly_the_store_link_and_leaves_the_dialog_open) {
  device_.package = "org.example.rated";
  load_scene(kDialogScene);
  run_for(0.6);
  call("CloseRat.Open");
  call("CloseRatImage.Open");
  // Stops the test on a wrong count, so the two entries below exist when they are read.
  ASSERT_EQ(device_.opened_urls.size(), 2u);
  EXPECT_EQ(device_.opened_urls[0], "market://details?id=org.example.rated");
  EXPECT_EQ(device_.opened_urls[1], "market://details?id=org.example.rated");
  EXPECT_TRUE(object("rat").active_self());
}

}  // namespace
