// The catalogue screens: the detail screen's picture and first paragraph by add-on and language,
// the add-on list's names, and the selection's lifecycle across scene loads.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "app/catalogue/set_about.hpp"
#include "app/catalogue/set_select_mod_name.hpp"
#include "app/skins/save_skin.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/app_fixture.hpp"

namespace {

using app::AppConfig;

// The fixture registers its scene builder under this number, and each load in the tests asks for
// the same one.
constexpr int kCatalogueScene = 241;

// Builds one scene with an add-on list and a detail screen, both hidden at first. A test sets the
// static selection and the device language, shows a screen so that its components run, and then
// reads back which pictures are active and what the texts say. Objects are looked up by name, so
// the names given in the builder are the ones the tests must use.
class CatalogueScreensTest : public testing_support::AppFixture {
 protected:
  CatalogueScreensTest() {
    // The selection and the skin flags are static and outlive a test object. They are reset before
    // the scene is built, so that no choice leaks from one test into the next; the creation test
    // counts on MOD being 0 here.
    engine::ProcessState::instance().reset_all();
    scenes_.add(kCatalogueScene, [](engine::Scene& scene) {
      auto& root = scene.add_root("root");

      // The selection sits on a screen that starts hidden, as a list screen would.
      auto& list = root.add_child("list");
      // Hidden before its components are added, so their creation code waits for the first show.
      // If the list were active, the selection would already be at 1 and the names written before
      // a test could look.
      list.set_active(false);
      list.add_component<app::SelectMod>();
      auto& names = list.add_component<app::SetSelectModName>();
      // Addresses of the pointer fields themselves, so the loop can fill all four members. The
      // object names count from 1 and the layout texts from 0: Name1 starts as "layout 0".
      std::array<engine::Text**, 4> name_fields{&names.Name1, &names.Name2, &names.Name3,
                                                &names.Name4};
      for (std::size_t i = 0; i < name_fields.size(); ++i) {
        *name_fields[i] =
            &list.add_child("Name" + std::to_string(i + 1)).add_text("layout " + std::to_string(i));
      }

      auto& detail = root.add_child("detail");
      // Hidden while the text and the four pictures are being wired, so the component first acts
      // when a test shows the screen with all its fields set.
      detail.set_active(false);
      auto& about = detail.add_component<app::SetAbout1>();
      about.AboutMode = &detail.add_child("AboutMode").add_text("layout text");
      std::array<engine::Image**, 4> pictures{&about.a1, &about.a2, &about.a3, &about.a4};
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        *pictures[i] = &detail.add_child("a" + std::to_string(i + 1)).add_image();
      }
      // Both holders point at the same text object, so a single look at "second" catches a write
      // by either of them.
      auto& second = detail.add_child("second");
      second.add_component<app::SetAbout2>().AboutMode = &second.add_text("second layout");
      second.add_component<app::SetAbout3>().AboutMode = second.text();
    });
    // Each test starts with the scene loaded and both screens still hidden.
    load_scene(kCatalogueScene);
  }

  // Hides the screen first so that switching it on is a real change even when it is already
  // visible. The component picks its picture and text at that moment, so a plain set_active(true)
  // on a visible screen would prove nothing.
  void show_detail() {
    object("detail").set_active(false);
    object("detail").set_active(true);
  }
  // Lists the pictures whose own active flag is set, in the fixed order a1 to a4 with one space
  // between. With a2 off and the rest on it gives "a1 a3 a4"; with none on it gives an empty
  // string.
  std::string shown_pictures() {
    std::string out;
    for (const char* name : {"a1", "a2", "a3", "a4"}) {
      if (object(name).active_self()) {
        out += (out.empty() ? "" : " ") + std::string(name);
      }
    }
    return out;
  }
  // The named object must carry a text component, since the pointer is followed directly.
  std::string text_of(const std::string& name) { return object(name).text()->text(); }
};

// Six languages for each of the four add-ons: the five that have a field of their own, and one
// that has none (de, fr, ja, pl) and must fall back to English.
TEST_F(CatalogueScreensTest, the_detail_screen_shows_the_add_on_picture_and_its_first_paragraph) {
  // The paragraph is held by reference, so a row compares against the configuration string itself
  // and not against a copy.
  struct Row {
    int mod;
    const char* language;
    const std::string& paragraph;
    const char* picture;
  };
  const Row rows[] = {
      {1, "en", AppConfig::AboutModeEN1, "a1"},
      {1, "ru", AppConfig::AboutModeRU1, "a1"},
      {1, "es", AppConfig::AboutModeSpanish1, "a1"},
      {1, "pt", AppConfig::AboutModePortuguese1, "a1"},
      {1, "ar", AppConfig::AboutModeEN1, "a1"},  // the Arabic field holds English
      {1, "de", AppConfig::AboutModeEN1, "a1"},
      {2, "en", AppConfig::AboutModeEN2, "a2"},
      {2, "ru", AppConfig::AboutModeRU2, "a2"},
      {2, "es", AppConfig::AboutModeSpanish2, "a2"},
      {2, "pt", AppConfig::AboutModePortuguese2, "a2"},
      {2, "ar", AppConfig::AboutModeArabic2, "a2"},
      {2, "fr", AppConfig::AboutModeEN2, "a2"},
      {3, "en", AppConfig::AboutModeEN3, "a3"},
      {3, "ru", AppConfig::AboutModeRU3, "a3"},
      {3, "es", AppConfig::AboutModeSpanish3, "a3"},
      {3, "pt", AppConfig::AboutModePortuguese3, "a3"},
      {3, "ar", AppConfig::AboutModeEN3, "a3"},  // the Arabic field holds English
      {3, "ja", AppConfig::AboutModeEN3, "a3"},
      {4, "en", AppConfig::AboutModeEN4, "a4"},
      {4, "ru", AppConfig::AboutModeRU4, "a4"},
      {4, "es", AppConfig::AboutModeSpanish4, "a4"},
      {4, "pt", AppConfig::AboutModePortuguese4, "a4"},
      {4, "ar", AppConfig::AboutModeArabic4, "a4"},
      {4, "pl", AppConfig::AboutModeEN4, "a4"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("MOD " + std::to_string(row.mod) + ", language " + row.language);
    // All four pictures are switched on before each row. Seeing only a1 afterwards then proves
    // that the screen also hid the other three, which a picture left over from the row before
    // could not show.
    for (const char* name : {"a1", "a2", "a3", "a4"}) {
      object(name).set_active(true);
    }
    // Language and add-on are both set before the screen is shown, because the screen reads them
    // at that moment.
    device_.language = row.language;
    app::SelectMod::MOD = row.mod;
    show_detail();
    EXPECT_EQ(shown_pictures(), row.picture);
    EXPECT_EQ(text_of("AboutMode"), row.paragraph);
  }
  // Arabic differs from English where it has its own text, so the rule really picked by language.
  EXPECT_NE(AppConfig::AboutModeArabic2, AppConfig::AboutModeEN2);
}

// Tries zero, the first number past the four add-ons, and a negative one. The screen must neither
// hide nor show a picture, nor touch the text.
TEST_F(CatalogueScreensTest, the_detail_screen_changes_nothing_without_a_valid_add_on) {
  for (int mod : {0, 5, -1}) {
    SCOPED_TRACE("MOD " + std::to_string(mod));
    // One picture is off and three are on, so a screen that hid everything and one that showed
    // everything would both fail the check.
    object("a2").set_active(false);
    app::SelectMod::MOD = mod;
    show_detail();
    EXPECT_EQ(shown_pictures(), "a1 a3 a4");
    EXPECT_EQ(text_of("AboutMode"), "layout text");
  }
}

TEST_F(CatalogueScreensTest, showing_the_detail_screen_again_follows_the_latest_choice) {
  app::SelectMod::MOD = 2;
  show_detail();
  app::SelectMod::MOD = 4;
  EXPECT_EQ(shown_pictures(), "a2");  // read when shown, not when chosen
  show_detail();
  EXPECT_EQ(shown_pictures(), "a4");
  EXPECT_EQ(text_of("AboutMode"), AppConfig::AboutModeEN4);
  // Showing once more without a new choice must land on the same picture and text.
  show_detail();
  EXPECT_EQ(shown_pictures(), "a4");
  EXPECT_EQ(text_of("AboutMode"), AppConfig::AboutModeEN4);
}

// A valid add-on is chosen, so the main paragraph is written while the second text must keep its
// layout wording.
TEST_F(CatalogueScreensTest, the_second_paragraph_holders_fill_nothing) {
  app::SelectMod::MOD = 3;
  show_detail();
  EXPECT_EQ(text_of("second"), "second layout");
}

TEST_F(CatalogueScreensTest, the_add_on_list_writes_english_names_on_every_device) {
  for (const char* language : {"en", "ru", "es", "pt", "ar", "de"}) {
    SCOPED_TRACE(language);
    device_.language = language;
    // The names are written once per scene, so each language needs a fresh load; otherwise the
    // later rounds would only see the names from the first.
    load_scene(kCatalogueScene);
    EXPECT_EQ(text_of("Name1"), "layout 0");  // nothing before the list is first shown
    object("list").set_active(true);
    EXPECT_EQ(text_of("Name1"), AppConfig::ModName1EN);
    EXPECT_EQ(text_of("Name2"), AppConfig::ModName2EN);
    EXPECT_EQ(text_of("Name3"), AppConfig::ModName3EN);
    EXPECT_EQ(text_of("Name4"), AppConfig::ModName4EN);
  }
}

// The text is changed by hand between two shows. If the list wrote its names on every show, Name2
// would be back to the configured name.
TEST_F(CatalogueScreensTest, the_add_on_list_writes_its_names_once_per_scene) {
  object("list").set_active(true);
  object("Name2").text()->set_text("changed later");
  object("list").set_active(false);
  object("list").set_active(true);
  EXPECT_EQ(text_of("Name2"), "changed later");
}

TEST_F(CatalogueScreensTest, the_selection_starts_at_the_first_add_on_when_first_created) {
  EXPECT_EQ(app::SelectMod::MOD, 0);  // its screen is hidden: not created yet
  object("list").set_active(true);
  EXPECT_EQ(app::SelectMod::MOD, 1);
  // Moves the choice away from its starting value. With MOD still at 1, a selection that was kept
  // and one that was reset would look the same.
  call("SelectMod.mod3");
  object("list").set_active(false);
  object("list").set_active(true);
  EXPECT_EQ(app::SelectMod::MOD, 3);  // showing again is not a new creation
}

// A load builds a new selection object. Its creation puts MOD back to 1 but leaves the static SKIN
// alone, so 4 is lost and 2 survives.
TEST_F(CatalogueScreensTest, reloading_the_scene_returns_to_the_first_add_on_and_keeps_the_skin) {
  object("list").set_active(true);
  call("SelectMod.mod4");
  call("SelectMod.skin2");
  load_scene(kCatalogueScene);
  // The list is hidden again in the new scene, so the new selection is created only by this show.
  object("list").set_active(true);
  EXPECT_EQ(app::SelectMod::MOD, 1);
  EXPECT_EQ(app::SelectMod::SKIN, 2);
}

// Choosing skin 3 and then skin 1 leaves SKIN at the latest choice, 1, while both flags stay
// raised: first and third true, the rest false.
TEST_F(CatalogueScreensTest, skin_choices_raise_their_gate_flags_and_never_clear_others) {
  object("list").set_active(true);
  call("SelectMod.skin3");
  call("SelectMod.skin1");
  EXPECT_EQ(app::SelectMod::SKIN, 1);
  EXPECT_EQ(app::SelectMod::MOD, 1);  // skins leave the add-on alone
  const std::array<bool, 5> flags{app::SaveSkin::isSkin1, app::SaveSkin::isSkin2,
                                  app::SaveSkin::isSkin3, app::SaveSkin::isSkin4,
                                  app::SaveSkin::isSkin5};
  // The outer parentheses keep the macro from splitting its argument at the commas of the template
  // and the braces.
  EXPECT_EQ(flags, (std::array<bool, 5>{true, false, true, false, false}));
  // Choosing an add-on leaves both the raised flags and the current skin as they were.
  call("SelectMod.mod2");
  EXPECT_TRUE(app::SaveSkin::isSkin1 && app::SaveSkin::isSkin3);
  EXPECT_EQ(app::SelectMod::SKIN, 1);
}

}  // namespace
