// Theme colours and add-on presentation.
#include <gtest/gtest.h>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/html_color.hpp"
#include "app/catalogue/presentation.hpp"
#include "app/catalogue/select_mod.hpp"
#include "engine/core/screen_object.hpp"
#include "tests/support/app_fixture.hpp"

namespace {

constexpr int kThemeScene = 61;
constexpr int kPresentationScene = 62;
// Given to every element before painting. An element that still reads #010203 afterwards was left
// alone by the theme.
const engine::Color kLayoutColor = engine::Color::rgb(1, 2, 3);

// Three, six or eight hex digits after the hash are accepted in either case. With eight, the last
// pair is the alpha: 0x80 is 128, so 128/255. A missing hash, five digits, a letter past F or a
// space each give no colour.
TEST(HtmlColor, parses_html_style_strings_and_rejects_the_rest) {
  struct Row {
    const char* text;
    bool parses;
    engine::Color color;
  };
  const Row rows[] = {
      {"#06723E", true, engine::Color::rgb(0x06, 0x72, 0x3E)},
      {"#d9412a", true, engine::Color::rgb(0xD9, 0x41, 0x2A)},
      {"#FFF", true, engine::Color::rgb(255, 255, 255)},
      {"#00000080", true, {0, 0, 0, 128.0f / 255.0f}},
      {"06723E", false, {}},
      {"#06723", false, {}},
      {"#06723G", false, {}},
      {"", false, {}},
      {"#", false, {}},
      {"# 06723E", false, {}},
  };
  for (const auto& row : rows) {
    const auto parsed = app::parse_html_color(row.text);
    // Stops the test on a mismatch, so the parsed value below is read only when there is one.
    ASSERT_EQ(parsed.has_value(), row.parses) << row.text;
    if (row.parses) {
      EXPECT_EQ(*parsed, row.color) << row.text;
    }
  }
}

// Builds a scene with one element for each kind of target the theme paints. The builder reads the
// theme and the loading switch when the scene loads, so a test must change them before calling
// load_scene; for that reason the constructor does not load.
class ThemeTest : public testing_support::AppFixture {
 protected:
  ThemeTest() {
    scenes_.add(kThemeScene, [this](engine::Scene& scene) {
      auto& root = scene.add_root("root");
      // Creates a named child with a text, an image or both, in the layout colour. The return type
      // is spelled out because plain deduction would drop the reference and return a copy.
      auto make = [&](const char* name, bool text, bool image) -> engine::ScreenObject& {
        auto& o = root.add_child(name);
        if (text)
          o.add_text("x").set_color(kLayoutColor);
        if (image)
          o.add_image().set_color(kLayoutColor);
        return o;
      };
      auto& theme = root.add_component<app::SetGameName>();
      theme.theme = theme_;
      theme.buttons = {make("button", false, true).image()};
      theme.buttonsText = {make("label", true, false).text()};
      theme.Title = {make("title", true, false).text()};
      // This list takes whole objects, not texts or images, so the component itself must decide
      // which part to colour. One entry has both parts and the other only an image, which covers
      // the two cases.
      theme.Title1 = {&make("both", true, true), &make("deco", false, true)};
      // Without the switch the object is not created at all and the reference stays as the
      // component set it.
      if (with_loading_)
        theme.Loading = make("loading", false, true).image();
    });
  }
  // Turns a colour back into the form used by the configuration, leaving out alpha. Channels run
  // from 0 to 1, and the added half rounds to the nearest step: 0xD9 is 217, and a product of
  // 216.99 would be cut to 216 without it. The buffer holds the hash, six digits and the
  // terminator.
  std::string hex(const engine::Color& c) {
    char b[8];
    std::snprintf(b, sizeof b, "#%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                  int(c.b * 255 + 0.5f));
    return b;
  }
  // Starts as the configured theme, so a test that changes nothing checks the real colours.
  app::SetGameName::Theme theme_ = app::SetGameName::configured_theme();
  bool with_loading_ = true;
};

// The loading image takes the button text colour, not the button colour, and the image-only title
// object takes the title colour.
TEST_F(ThemeTest, paints_every_list_with_the_configured_colours) {
  load_scene(kThemeScene);
  EXPECT_EQ(hex(object("button").image()->color()), app::AppConfig::ButtonColor);
  EXPECT_EQ(hex(object("label").text()->color()), app::AppConfig::ButtonTextColor);
  EXPECT_EQ(hex(object("title").text()->color()), app::AppConfig::TitleColor);
  EXPECT_EQ(hex(object("deco").image()->color()), app::AppConfig::TitleColor);
  EXPECT_EQ(hex(object("loading").image()->color()), app::AppConfig::ButtonTextColor);
}

TEST_F(ThemeTest, an_element_with_text_and_image_gets_only_its_text_coloured) {
  load_scene(kThemeScene);
  EXPECT_EQ(hex(object("both").text()->color()), app::AppConfig::TitleColor);
  EXPECT_EQ(object("both").image()->color(), kLayoutColor);
}

// Each row spoils one of the three colours in its own way: a missing hash, five digits, or a
// letter that is not hex. The elements painted with that colour keep #010203, while the other two
// colours are still applied.
TEST_F(ThemeTest, a_malformed_colour_skips_only_its_own_steps) {
  const std::string layout = "#010203";
  struct Row {
    const char* which;
    const char* button;
    const char* title;
    const char* label;
  };
  const Row rows[] = {
      {"button", "#010203", "#D9412A", "#9DFBCF"},
      {"title", "#06723E", "#010203", "#9DFBCF"},
      {"button_text", "#06723E", "#D9412A", "#010203"},
  };
  for (const auto& row : rows) {
    // Restores all three colours first, so the fault of one row does not carry into the next. The
    // load further down brings the elements back to the layout colour as well.
    theme_ = {"#06723E", "#D9412A", "#9DFBCF"};
    if (std::string(row.which) == "button")
      theme_.button = "06723E";
    if (std::string(row.which) == "title")
      theme_.title = "#D9412";
    if (std::string(row.which) == "button_text")
      theme_.button_text = "#9DFBCZ";
    load_scene(kThemeScene);
    EXPECT_EQ(hex(object("button").image()->color()), row.button) << row.which;
    EXPECT_EQ(hex(object("title").text()->color()), row.title) << row.which;
    EXPECT_EQ(hex(object("deco").image()->color()), row.title) << row.which;
    EXPECT_EQ(hex(object("label").text()->color()), row.label) << row.which;
    EXPECT_EQ(hex(object("loading").image()->color()), row.label) << row.which;
  }
}

// The label shares its colour with the missing loading image, so finding it painted shows that the
// empty reference did not stop that colour from being used.
TEST_F(ThemeTest, an_empty_loading_reference_skips_its_step_only) {
  with_loading_ = false;
  load_scene(kThemeScene);
  EXPECT_EQ(hex(object("label").text()->color()), app::AppConfig::ButtonTextColor);
}

// Holds one hidden screen with eight pictures in four pairs and a name. Showing the screen makes
// its components read the static selection.
class PresentationTest : public testing_support::AppFixture {
 protected:
  PresentationTest() {
    scenes_.add(kPresentationScene, [](engine::Scene& scene) {
      auto& root = scene.add_root("root");
      auto& screen = root.add_child("screen");
      // Keeps the components from acting until all pictures and the name are wired.
      screen.set_active(false);
      auto& pictures = screen.add_component<app::SetScreen>();
      auto image = [&](const char* name) { return &screen.add_child(name).add_image(); };
      pictures.one = image("one");
      pictures.one1 = image("one1");
      pictures.one2 = image("one2");
      pictures.one3 = image("one3");
      pictures.two = image("two");
      pictures.two1 = image("two1");
      pictures.two2 = image("two2");
      pictures.two3 = image("two3");
      auto& label = screen.add_child("name");
      label.add_text("layout name");
      screen.add_component<app::SetSplashName>().Name = label.text();
    });
  }
  // Lists the pictures pair by pair, so that a correct result reads as one pair, such as "one1
  // two1", and a stray picture shows up beside it.
  std::string shown_pictures() {
    std::string out;
    for (const char* n : {"one", "two", "one1", "two1", "one2", "two2", "one3", "two3"}) {
      if (object(n).active_self())
        out += std::string(out.empty() ? "" : " ") + n;
    }
    return out;
  }
  // Goes through hidden so that each call is a fresh show, even when the screen was already
  // visible.
  void show_screen() {
    object("screen").set_active(false);
    object("screen").set_active(true);
  }
};

TEST_F(PresentationTest, shows_the_current_add_on_pair_and_its_english_name_each_time_shown) {
  struct Row {
    int mod;
    const char* pictures;
    const std::string* name;
  };
  // Add-on 1 uses the pair without a number, and add-on n above it the pair numbered n - 1, so 3
  // gives "one2 two2". The scene is loaded once, so each row must also hide the pair of the row
  // before.
  const Row rows[] = {{1, "one two", &app::AppConfig::ModName1EN},
                      {3, "one2 two2", &app::AppConfig::ModName3EN},
                      {2, "one1 two1", &app::AppConfig::ModName2EN},
                      {4, "one3 two3", &app::AppConfig::ModName4EN}};
  // A Russian device makes it visible that the name stays English whatever the language.
  device_.language = "ru";
  load_scene(kPresentationScene);
  for (const auto& row : rows) {
    app::SelectMod::MOD = row.mod;
    show_screen();
    EXPECT_EQ(shown_pictures(), row.pictures) << row.mod;
    EXPECT_EQ(object("name").text()->text(), *row.name) << row.mod;
  }
}

// Unlike the detail screen, which leaves its pictures alone for an unknown add-on, this one hides
// them all. The pictures start active, so the first round proves the hiding.
TEST_F(PresentationTest, an_unknown_add_on_hides_all_pictures_and_keeps_the_name) {
  load_scene(kPresentationScene);
  for (int mod : {0, 5, -1}) {
    app::SelectMod::MOD = mod;
    show_screen();
    EXPECT_EQ(shown_pictures(), "") << mod;
    EXPECT_EQ(object("name").text()->text(), "layout name") << mod;
  }
}

}  // namespace
