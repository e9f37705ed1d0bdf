// The main scene's layout: what shows at start, that every control is wired and uniquely
// named, that the screens connect both ways through the controls, that a press on a control
// reaches it and nothing lies outside the canvas, and that the theme reaches every button.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/catalogue/presentation.hpp"
#include "app/scenes/main_scene.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/layout.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using testing_support::MainSceneFixture;

// Builds the main scene afresh for each test and checks its layout and wiring as data, mostly
// without pressing anything. For navigation, it turns the bindings of the buttons into a graph
// from screen to screen and walks it in both directions. For geometry, it computes rectangles for
// a 1080 by 1920 viewport and asks which control a tap would hit. Screens are recognised by their
// names, s1 to s14, so the tests depend on that naming.
class MainScene : public MainSceneFixture {
 protected:
  void SetUp() override { start_main_scene(); }

  // Which screens a button press can show, by the screen the button sits on.
  std::map<std::string, std::set<std::string>> screen_links() {
    std::map<std::string, std::set<std::string>> links;
    for (engine::ScreenObject* o : scene().objects()) {
      if (!o->button()) {
        continue;
      }
      // Climbs from the button itself to the nearest object named as a screen. Buttons that sit
      // under no screen, such as those of the rating dialog, run off the top and are left out.
      const engine::ScreenObject* screen = o;
      while (screen && !is_screen(screen->name())) {
        screen = screen->parent();
      }
      if (!screen) {
        continue;
      }
      for (const engine::Binding& b : o->button()->bindings()) {
        const std::string& op = b.operation->name;
        if (op == "MainMenu.NotAd" || op == "MainMenu.LoadScene" || op == "backAndroid1.NotAd") {
          // For these operations the binding's argument is the object to show. std::get throws if
          // an argument of another kind is bound, which fails the test at once.
          links[screen->name()].insert(std::get<engine::ScreenObject*>(b.arg)->name());
        } else if (op == "MainMenu.LoadingFile") {
          // This binding does not name its target, so the possible screens are written out here.
          // The list has to follow the controller when its choice of screens changes.
          links[screen->name()].insert({"s12", "s14"});
        } else if (op == "MainMenu.BackSkin") {
          // The target depends on the skin chosen at run time, so the graph takes in all five
          // candidates.
          links[screen->name()].insert({"s4", "s5", "s6", "s7", "s8"});  // the chosen skin's
        }
      }
    }
    return links;
  }
  static bool is_screen(const std::string& name) {
    // Compares whole names, so "s1Title" or "s15" is not taken for a screen.
    for (int n = 1; n <= 14; ++n) {
      if (name == "s" + std::to_string(n)) {
        return true;
      }
    }
    return false;
  }
  // Follows the links from one screen and returns the names it meets, including the start. A name
  // is queued when it first enters seen, so screens that link to each other cannot keep the loop
  // going. A screen without links simply ends its branch.
  static std::set<std::string> reachable(const std::map<std::string, std::set<std::string>>& links,
                                         const std::string& from) {
    std::set<std::string> seen{from};
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
      // Copied, because pop_back destroys the element and a reference to it would dangle.
      const std::string at = todo.back();
      todo.pop_back();
      const auto it = links.find(at);
      if (it == links.end()) {
        continue;
      }
      for (const std::string& next : it->second) {
        if (seen.insert(next).second) {
          todo.push_back(next);
        }
      }
    }
    return seen;
  }
};

TEST_F(MainScene, starts_on_the_start_up_screen_with_the_notice_and_banner_backdrop_hidden) {
  EXPECT_EQ(engine_->scene()->build_index(), app::kMainSceneIndex);
  EXPECT_EQ(shown_screens(), Screens{"s1"});
  EXPECT_TRUE(object("LoadingText").shown());
  EXPECT_EQ(object("LoadingText").parent(), &object("s1"));
  EXPECT_FALSE(object("backAds").shown());
  EXPECT_FALSE(object("toast").shown());
  EXPECT_TRUE(object("mainMenu").shown()) << "the controller must outlive every screen change";
}

TEST_F(MainScene, every_control_has_a_unique_name_and_calls_something) {
  // Bound by the install hand-off, which is not part of this scene's navigation.
  const std::set<std::string> unbound_on_purpose{"btnInstall"};
  // Counts every object and not just the buttons, since a lookup by name could also find a plain
  // object. The checks need a second pass because a count is final only after the first.
  std::map<std::string, int> names;
  for (engine::ScreenObject* o : scene().objects()) {
    ++names[o->name()];
  }
  for (engine::ScreenObject* o : scene().objects()) {
    if (!o->button()) {
      continue;
    }
    SCOPED_TRACE(o->path());
    EXPECT_EQ(names[o->name()], 1) << "a flow could not tap it by name";
    if (!unbound_on_purpose.count(o->name())) {
      EXPECT_FALSE(o->button()->bindings().empty());
    }
  }
}

TEST_F(MainScene, every_screen_is_reached_from_the_main_menu_and_leads_back_to_it) {
  const auto links = screen_links();
  const std::set<std::string> from_menu = reachable(links, "s2");
  // Begins at s2 because s1 is the start-up screen, which the menu need not lead back to. For s2
  // itself both checks hold trivially, as a walk includes its start.
  for (int n = 2; n <= 14; ++n) {
    const std::string screen = "s" + std::to_string(n);
    SCOPED_TRACE(screen);
    EXPECT_TRUE(from_menu.count(screen)) << "no control leads to it";
    EXPECT_TRUE(reachable(links, screen).count("s2")) << "no control leads back";
  }
}

// The rating dialog's stars keep their own colours; every other button wears the theme.
bool is_star(const std::string& name) {
  // The length limit admits "button" plus at most two characters, so "button1" and "button10"
  // match and "buttonLabel" does not.
  return name.size() <= 8 && name.rfind("button", 0) == 0;
}

TEST_F(MainScene, a_press_at_the_centre_of_each_shown_control_reaches_that_control) {
  const engine::render::Viewport viewport(1080, 1920);
  const auto check_shown_buttons = [&](const std::string& where) {
    for (engine::ScreenObject* o : scene().objects()) {
      if (!o->button() || !o->shown()) {
        continue;
      }
      SCOPED_TRACE(where + ": " + o->path());
      // Uses the same viewport for the rectangle and for the tap, so the centre and the hit test
      // agree on coordinates. A different object in the result means that something lies on top of
      // the control.
      const auto centre = engine::render::screen_rect(*o, viewport).centre();
      engine::ScreenObject* pressed = engine::render::tap_target(scene(), viewport, centre);
      EXPECT_EQ(pressed, o) << "covered by " << (pressed ? pressed->path() : "nothing");
    }
  };
  for (int n = 1; n <= 14; ++n) {
    for (int m = 1; m <= 14; ++m) {
      // Switches the screens directly instead of pressing through them, so exactly one of the
      // fourteen is active whatever the links are.
      object("s" + std::to_string(m)).set_active(m == n);
    }
    check_shown_buttons("s" + std::to_string(n));
  }
  // The dialog is modal: over a bare canvas, its own controls must answer.
  object("s14").set_active(false);
  object("rat").set_active(true);
  object("grey").set_active(true);
  for (const char* answer : {"close", "market"}) {
    // The dialog is checked once with each of the two buttons, with the other hidden, so neither
    // can get in the way of the other.
    object("close").set_active(std::string(answer) == "close");
    object("market").set_active(std::string(answer) == "market");
    check_shown_buttons(std::string("rating dialog with ") + answer);
  }
}

TEST_F(MainScene, every_object_lies_inside_the_canvas_and_the_dialog_s_controls_inside_its_panel) {
  const engine::render::Viewport viewport(1080, 1920);
  // Half a unit of tolerance absorbs rounding in the layout: against a left edge at 0, an x of
  // -0.4 still counts as inside and -0.6 does not.
  const auto inside = [](const engine::render::Rect& inner, const engine::render::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
  };
  const engine::render::Rect canvas = viewport.canvas();
  const engine::render::Rect panel = engine::render::screen_rect(object("rat"), viewport);
  // Hidden objects are measured too, so a screen that is not showing is held to the same limits.
  for (engine::ScreenObject* o : scene().objects()) {
    SCOPED_TRACE(o->path());
    const auto r = engine::render::screen_rect(*o, viewport);
    EXPECT_TRUE(inside(r, canvas)) << "at " << r.x << "," << r.y << " size " << r.w << "x" << r.h;
    // Starts at the parent, so the panel is not compared with itself, and goes up to the root, so
    // deeper descendants of the panel are found as well.
    for (const engine::ScreenObject* p = o->parent(); p; p = p->parent()) {
      if (p->name() == "rat") {
        EXPECT_TRUE(inside(r, panel)) << "crosses the rating panel's edge";
      }
    }
  }
}

TEST_F(MainScene, the_theme_reaches_every_button_its_label_every_title_and_the_bar) {
  auto* theme = scene().find_component<app::SetGameName>();
  ASSERT_NE(theme, nullptr);
  // The theme's lists become sets of pointers, so a match means the very same component and not
  // one that looks alike.
  const std::set<engine::Image*> faces(theme->buttons.begin(), theme->buttons.end());
  const std::set<engine::Text*> labels(theme->buttonsText.begin(), theme->buttonsText.end());
  const std::set<engine::Text*> titles(theme->Title.begin(), theme->Title.end());
  for (engine::ScreenObject* o : scene().objects()) {
    SCOPED_TRACE(o->path());
    // A pressed picture of a skin (the preview's character) is no themed button.
    if (o->button() && !is_star(o->name()) && !o->skin_view()) {
      EXPECT_TRUE(faces.count(o->image())) << "a button face the theme does not paint";
      // A label is found by name, the button's own name followed by "Label", so a renamed button
      // needs its label renamed too.
      EXPECT_TRUE(labels.count(object(o->name() + "Label").text())) << "its label";
    }
  }
  for (int n = 1; n <= 14; ++n) {
    const std::string title = "s" + std::to_string(n) + "Title";
    EXPECT_TRUE(titles.count(object(title).text())) << title;
  }
  EXPECT_EQ(theme->Title1.size(), 14u) << "one bar under each screen's title";
  EXPECT_EQ(theme->Loading, object("loadingImage").image());
}

}  // namespace
