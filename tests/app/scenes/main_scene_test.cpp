// The main scene's layout: what shows at start, that every control is wired and uniquely
// named, and that the screens connect both ways through the controls.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/scenes/main_scene.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

using testing_support::MainSceneFixture;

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
          links[screen->name()].insert(std::get<engine::ScreenObject*>(b.arg)->name());
        } else if (op == "MainMenu.LoadingFile") {
          links[screen->name()].insert({"s12", "s14"});
        } else if (op == "MainMenu.BackSkin") {
          links[screen->name()].insert({"s4", "s5", "s6", "s7", "s8"});  // the chosen skin's
        }
      }
    }
    return links;
  }
  static bool is_screen(const std::string& name) {
    for (int n = 1; n <= 14; ++n) {
      if (name == "s" + std::to_string(n)) {
        return true;
      }
    }
    return false;
  }
  static std::set<std::string> reachable(const std::map<std::string, std::set<std::string>>& links,
                                         const std::string& from) {
    std::set<std::string> seen{from};
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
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
  for (int n = 2; n <= 14; ++n) {
    const std::string screen = "s" + std::to_string(n);
    SCOPED_TRACE(screen);
    EXPECT_TRUE(from_menu.count(screen)) << "no control leads to it";
    EXPECT_TRUE(reachable(links, screen).count("s2")) << "no control leads back";
  }
}

}  // namespace
