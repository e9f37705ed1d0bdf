// The scenes laid out for a language read from the right: built in English and in Arabic, every
// object of every scene stands at the mirrored x with the same y and size, left and right
// alignment swap and partial fills grow from the right; every text takes the language's
// paragraph direction.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "engine/core/elements.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "tests/support/main_scene_fixture.hpp"

namespace {

struct Placed {
  engine::Vec3 position;
  engine::Vec2 size;
  bool has_text = false;
  engine::TextAlign align = engine::TextAlign::Center;
  engine::TextDirection direction = engine::TextDirection::FirstStrong;
  bool has_image = false;
  engine::FillOrigin fill_origin = engine::FillOrigin::Left;
};

std::string path_of(const engine::ScreenObject& o) {
  return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name();
}

class ReadingDirection : public testing_support::MainSceneFixture {
 protected:
  std::map<std::string, Placed> built_in(const std::string& language, int scene_index) {
    device_.language = language;
    load_scene(scene_index);
    std::map<std::string, Placed> out;
    for (engine::ScreenObject* o : scene().objects()) {
      Placed p{o->local_position(), o->size()};
      if (const engine::Text* text = o->text()) {
        p.has_text = true;
        p.align = text->align();
        p.direction = text->direction();
      }
      if (const engine::Image* image = o->image()) {
        p.has_image = true;
        p.fill_origin = image->fill_origin();
      }
      out[path_of(*o)] = p;
    }
    return out;
  }
};

engine::TextAlign swapped(engine::TextAlign align) {
  switch (align) {
    case engine::TextAlign::Left:
      return engine::TextAlign::Right;
    case engine::TextAlign::Right:
      return engine::TextAlign::Left;
    case engine::TextAlign::Center:
      break;
  }
  return align;
}

TEST_F(ReadingDirection, every_scene_is_mirrored_in_arabic_with_its_heights_and_sizes_kept) {
  app::SelectMod::MOD = 2;  // scene 11 shows the current add-on's cover
  for (const int index : {0, 1, app::kMainSceneIndex, 11, 16, 21}) {
    SCOPED_TRACE("scene " + std::to_string(index));
    const auto english = built_in("en", index);
    const auto arabic = built_in("ar", index);
    ASSERT_EQ(english.size(), arabic.size());
    ASSERT_GT(english.size(), 5u);
    for (const auto& [path, en] : english) {
      SCOPED_TRACE(path);
      const auto it = arabic.find(path);
      ASSERT_NE(it, arabic.end());
      const Placed& ar = it->second;
      EXPECT_FLOAT_EQ(ar.position.x, -en.position.x);
      EXPECT_FLOAT_EQ(ar.position.y, en.position.y);
      EXPECT_FLOAT_EQ(ar.size.x, en.size.x);
      EXPECT_FLOAT_EQ(ar.size.y, en.size.y);
      if (en.has_text) {
        EXPECT_EQ(ar.align, swapped(en.align));
        EXPECT_EQ(en.direction, engine::TextDirection::LeftToRight);
        // A count ("1 / 5") reads left to right in every language.
        EXPECT_EQ(ar.direction, path.find("skinPlace") == std::string::npos
                                    ? engine::TextDirection::RightToLeft
                                    : engine::TextDirection::LeftToRight);
      }
      if (en.has_image) {
        EXPECT_EQ(en.fill_origin, engine::FillOrigin::Left);
        EXPECT_EQ(ar.fill_origin, engine::FillOrigin::Right);
      }
    }
  }
}

TEST_F(ReadingDirection, what_a_reader_from_the_right_expects_first_is_on_the_right) {
  struct Case {
    int scene;
    const char* object;
    bool right_in_arabic;  // its x is above 0 in Arabic
  };
  const Case cases[] = {
      // The place among the skins sits before the title, on its left.
      {app::kMainSceneIndex, "skinPlace1", false},
      // Preview and Next swap, and so do Rate and Share.
      {app::kMainSceneIndex, "btnPreviewSkin1", true},
      {app::kMainSceneIndex, "btnNextSkin1", false},
      {app::kMainSceneIndex, "btnRate", true},
      {app::kMainSceneIndex, "btnShare", false},
      // The first star on the right, the fifth on the left.
      {app::kMainSceneIndex, "rat/button1", true},
      {app::kMainSceneIndex, "rat/button5", false},
      {21, "rat/button1", true},
      // A list card's picture on the right, its name on the left and set from the right.
      {app::kMainSceneIndex, "btnMod1Picture", true},
      {app::kMainSceneIndex, "btnMod1Label", false},
      {app::kMainSceneIndex, "homeAddOn1", true},
      {app::kMainSceneIndex, "a1", true},
      {11, "prepare2Button", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scene) + " " + c.object);
    device_.language = "ar";
    load_scene(c.scene);
    EXPECT_EQ(object(c.object).local_position().x > 0.0f, c.right_in_arabic);
    device_.language = "en";
    load_scene(c.scene);
    EXPECT_EQ(object(c.object).local_position().x > 0.0f, !c.right_in_arabic);
  }
  // A name inside an Arabic sentence is isolated; an English sentence needs no isolate.
  const std::string name = app::AppConfig::ModName2EN;
  device_.language = "ar";
  load_scene(16);
  EXPECT_NE(object("message").text()->text().find("\u2068" + name + "\u2069"), std::string::npos);
  device_.language = "en";
  load_scene(16);
  EXPECT_EQ(object("message").text()->text(), "Installing " + name + "… open Minecraft to finish");

  device_.language = "ar";
  load_scene(app::kMainSceneIndex);
  EXPECT_EQ(object("btnMod1Label").text()->align(), engine::TextAlign::Right);
  EXPECT_EQ(object("AboutMode").text()->align(), engine::TextAlign::Right);
  // The progress bars fill from the right.
  EXPECT_EQ(object("loadingImage").image()->fill_origin(), engine::FillOrigin::Right);
  EXPECT_EQ(object("loadingImageText").image()->fill_origin(), engine::FillOrigin::Right);
}

}  // namespace
