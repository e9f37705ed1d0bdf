// The install progress screen: timing and texts of a run, the end actions, the completion flag
// of each class, the scene a completed class loads, and the reduced variant.
#include "app/install/load_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "tests/support/app_fixture.hpp"

namespace app {

namespace {

// Runs the install progress screen frame by frame and checks its texts, its end actions and the
// scene that opens afterwards. One scene holds a screen for each of the four variants, so a test
// can press one and see that the others stay as they were. A run takes one step every 0.05 s,
// three frames at 60 per second, and 100 steps make 300 frames or 5 s. The flag A is static in
// each class and outlives a scene change, so it is set and cleared through ProcessState. The last
// three tests check the label, the percent text and the step counter without a scene.
constexpr int kTestScene = 901;

// A fill amount as the flows print it: 7 significant digits ("0.9999993").
std::string seven_digits(float value) {
  // Seven digits, a sign, a point and an exponent fit easily in 32 characters, and snprintf would
  // cut the text rather than write past the end.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

// The pointers lead into the loaded scene, so a Screen has to be fetched again after another scene
// is loaded.
struct Screen {
  engine::Image* bar;
  engine::Text* text;
  engine::Text* label;
  engine::ScreenObject* rat;
  engine::ScreenObject* grey;
};

// One progress screen per variant, each with all six references set (the reduced variant gets
// the three it has), so that leaving out the rating dialog is the component's doing.
template <typename C>
void add_screen(engine::ScreenObject& root, const std::string& name) {
  auto& screen = root.add_child(name);
  auto& bar = screen.add_child("loadingImage");
  // The empty bar, "0%" and "Wait" are the starting values that the tests compare with to see
  // whether a run has changed anything.
  bar.add_image().set_fill_amount(0.0f);
  auto& text = screen.add_child("LoadingText");
  text.add_text("0%");
  auto& button = screen.add_child("btnInstall");
  button.add_button();
  auto& label = button.add_child("btnText");
  label.add_text("Wait");
  auto& rat = screen.add_child("Rat");
  rat.add_image();
  // Hidden at first, as is the grey backdrop, so that finding them active later can be put down to
  // the run.
  rat.set_active(false);
  auto& grey = screen.add_child("grey");
  grey.add_image();
  grey.set_active(false);
  auto& c = screen.add_component<C>();
  c.loadingImage = bar.image();
  c.btnText = label.text();
  c.btnInstall = button.button();
  // The reduced class has no such members. Since C is a template parameter, if constexpr drops the
  // block for it; a plain if would not compile.
  if constexpr (!std::is_same_v<C, LoadFileMC_1>) {
    c.loadingText = text.text();
    c.Rat = rat.image();
    c.grey = grey.image();
  }
}

class LoadFileTest : public testing_support::AppFixture {
 protected:
  LoadFileTest() {
    scenes_.add(kTestScene, [](engine::Scene& scene) {
      auto& root = scene.add_root("screens");
      add_screen<LoadFile>(root, "LoadFile");
      add_screen<LoadFileMC_2>(root, "LoadFileMC_2");
      add_screen<LoadFileMC_3>(root, "LoadFileMC_3");
      add_screen<LoadFileMC_1>(root, "LoadFileMC_1");
    });
    load_scene(kTestScene);
  }

  Screen screen(const std::string& name) {
    // The order must match the fields of Screen. The last two are the objects themselves, because
    // being active belongs to the object and not to its image.
    return {object(name + "/loadingImage").image(), object(name + "/LoadingText").text(),
            object(name + "/btnInstall/btnText").text(), &object(name + "/Rat"),
            &object(name + "/grey")};
  }
  void press(const std::string& variant) { call(variant + ".LoadingFile"); }
  int scene_index() { return engine_->scene()->build_index(); }
};

TEST_F(LoadFileTest,
       a_first_press_counts_from_one_to_one_hundred_percent_in_five_seconds_then_ends) {
  const Screen s = screen("LoadFile");
  press("LoadFile");
  EXPECT_EQ(s.text->text(), "0%") << "nothing changes until the first step";
  // Two frames are about 0.033 s, still short of the first step at 0.05 s.
  frames(2);
  EXPECT_EQ(s.text->text(), "0%");
  frame();  // 0.05 s after the press
  EXPECT_EQ(s.text->text(), "1%");
  EXPECT_FLOAT_EQ(s.bar->fill_amount(), 0.01f);

  std::vector<std::string> texts{s.text->text()};
  // With the three frames above this makes 299. Texts are stored when they change, so repeats
  // between steps are skipped and 1% to 99% give 99 entries; the frame after the loop adds the
  // hundredth.
  for (int f = 0; f < 296; ++f) {
    frame();
    if (s.text->text() != texts.back()) {
      texts.push_back(s.text->text());
    }
  }
  // 299 frames (4.98 s) after the press: one step to go.
  EXPECT_EQ(texts.back(), "99%");
  EXPECT_FALSE(LoadFile::A);
  EXPECT_FALSE(s.rat->active_self());
  frame();
  texts.push_back(s.text->text());
  ASSERT_EQ(texts.size(), 100u);
  for (int n = 1; n <= 100; ++n) {
    EXPECT_EQ(texts[static_cast<std::size_t>(n - 1)], std::to_string(n) + "%");
  }
  // Adding 0.01 in single precision a hundred times does not reach 1 exactly, so the bar stops
  // just below full while the text rounds to 100%.
  EXPECT_EQ(seven_digits(s.bar->fill_amount()), "0.9999993");
  EXPECT_TRUE(s.rat->active_self());
  EXPECT_TRUE(s.grey->active_self());
  EXPECT_EQ(s.label->text(), "Install");
  EXPECT_TRUE(LoadFile::A);
  EXPECT_EQ(engine_->scheduler().live_count(), 0u) << "the run has ended";
  EXPECT_EQ(scene_index(), kTestScene) << "completing loads nothing";
}

TEST_F(LoadFileTest, the_full_variants_without_a_rating_dialog_end_with_the_label_only) {
  for (const char* variant : {"LoadFileMC_2", "LoadFileMC_3"}) {
    press(variant);
  }
  // Slightly more than the 5 s of a run. Both variants were started before this and animate side
  // by side.
  run_for(5.1);
  for (const char* variant : {"LoadFileMC_2", "LoadFileMC_3"}) {
    const Screen s = screen(variant);
    EXPECT_EQ(s.text->text(), "100%") << variant;
    EXPECT_EQ(s.label->text(), "Install") << variant;
    EXPECT_FALSE(s.rat->active_self()) << variant << " shows no rating dialog";
    EXPECT_FALSE(s.grey->active_self()) << variant;
  }
  EXPECT_TRUE(LoadFileMC_2::A);
  EXPECT_TRUE(LoadFileMC_3::A);
  EXPECT_FALSE(LoadFile::A) << "each class completes on its own";
}

TEST_F(LoadFileTest, completing_one_class_leaves_the_others_to_animate) {
  press("LoadFile");
  run_for(5.1);
  ASSERT_TRUE(LoadFile::A);
  EXPECT_FALSE(LoadFileMC_2::A);
  EXPECT_FALSE(LoadFileMC_3::A);
  press("LoadFileMC_2");
  // Three frames bring the first step. Had the flag of LoadFile counted here, the press would have
  // loaded a scene instead.
  frames(3);
  EXPECT_EQ(screen("LoadFileMC_2").text->text(), "1%");
  EXPECT_EQ(scene_index(), kTestScene);
}

TEST_F(LoadFileTest, a_press_after_completion_loads_the_classes_scene_at_once) {
  struct Row {
    const char* variant;
    const char* flag;
    int scene;
  };
  for (const Row& row :
       {Row{"LoadFile", "LoadFile.A", 11}, Row{"LoadFileMC_2", "LoadFileMC_2.A", 16},
        Row{"LoadFileMC_3", "LoadFileMC_3.A", 21}}) {
    // What the loaded scene runs by itself (its rating prompt, say), without any press.
    load_scene(row.scene);
    // The loaded scene may start sequences of its own, so the count after the press is compared
    // with this number and not with zero.
    const auto scene_own = engine_->scheduler().live_count();
    load_scene(kTestScene);
    // Sets the static by name instead of waiting 5 s for a run. The test scene is loaded first, so
    // the press comes from the progress screen.
    ASSERT_TRUE(engine::ProcessState::instance().set(row.flag, "true").ok());
    press(row.variant);  // the load happens at the end of the press's frame
    EXPECT_EQ(scene_index(), row.scene) << row.variant;
    EXPECT_EQ(engine_->scheduler().live_count(), scene_own) << row.variant << ": no animation";
    // Clears the flag, so the next row begins with no class completed.
    engine::ProcessState::instance().reset_all();
  }
}

TEST_F(LoadFileTest,
       leaving_the_screen_stops_the_run_without_its_end_and_the_next_press_starts_again) {
  const Screen s = screen("LoadFile");
  press("LoadFile");
  // Two seconds are 40 steps, so the run is stopped well before its end.
  run_for(2.0);
  const std::string stopped_at = s.text->text();
  object("LoadFile").set_active(false);
  // Together with the first 2 s this exceeds the 5 s of a full run; one that was merely hidden and
  // still counting would have ended by now.
  run_for(4.0);
  EXPECT_FALSE(LoadFile::A);
  EXPECT_EQ(s.text->text(), stopped_at) << "the stopped run keeps what it last set";
  EXPECT_FALSE(s.rat->active_self());
  object("LoadFile").set_active(true);
  press("LoadFile");
  // Just past the first step at 0.05 s. Reading 1% shows that the new run starts over instead of
  // going on from where the old one stopped.
  run_for(0.06);
  EXPECT_EQ(s.text->text(), "1%");
}

TEST_F(LoadFileTest, two_presses_run_two_sequences_that_each_end_the_screen) {
  const Screen s = screen("LoadFile");
  press("LoadFile");
  run_for(1.0);
  press("LoadFile");
  EXPECT_EQ(engine_->scheduler().live_count(), 2u);
  run_for(4.1);  // the first run has ended, the second is about four fifths through
  EXPECT_TRUE(LoadFile::A);
  EXPECT_EQ(s.label->text(), "Install");
  EXPECT_EQ(engine_->scheduler().live_count(), 1u);
  // The second run is about 4.1 s old, and 4.1 / 0.05 gives 82 steps, so the text is near 82%. The
  // range leaves room for the frames that the presses take. stoi stops at the percent sign.
  const int percent = std::stoi(s.text->text());
  EXPECT_GE(percent, 78);
  EXPECT_LE(percent, 84);
  // Hidden by hand, so that seeing it again can come from nothing but the end of the second run.
  s.rat->set_active(false);
  run_for(1.1);
  EXPECT_EQ(s.text->text(), "100%");
  EXPECT_TRUE(s.rat->active_self()) << "the second run performs the end actions again";
  EXPECT_EQ(engine_->scheduler().live_count(), 0u);
}

TEST_F(LoadFileTest, the_reduced_variants_entry_point_changes_nothing) {
  const Screen s = screen("LoadFileMC_1");
  press("LoadFileMC_1");
  run_for(6.0);
  EXPECT_EQ(s.bar->fill_amount(), 0.0f);
  EXPECT_EQ(s.label->text(), "Wait");
  EXPECT_FALSE(LoadFileMC_1::A);
  EXPECT_EQ(engine_->scheduler().live_count(), 0u);
  // In the full variants this flag turns a press into a scene load; here it must have no effect.
  ASSERT_TRUE(engine::ProcessState::instance().set("LoadFileMC_1.A", "true").ok());
  press("LoadFileMC_1");
  EXPECT_EQ(scene_index(), kTestScene) << "the reduced variant has no scene to load";
}

TEST(InstallLabel, follows_the_language_rule) {
  testing_support::FakeDevice device;
  platform::Services services;
  services.device = &device;
  // Declared last and so destroyed first, which ends the installation while the services and the
  // device it refers to still exist.
  platform::ScopedServices installed(services);
  // A region suffix does not matter: "pt-BR" gives the same label as "pt". Languages without a
  // label of their own, and an empty one, get the English text.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"en", "Install"},  {"fr", "Install"}, {"de", "Install"},    {"ru", "Установить"},
      {"es", "Instalar"}, {"pt", "Instale"}, {"pt-BR", "Instale"}, {"ar", "تثبيت"},
      {"zh", "Install"},  {"", "Install"},
  };
  for (const auto& [language, label] : rows) {
    device.language = language;
    EXPECT_EQ(install_label(), label) << language;
  }
}

TEST(PercentText, rounds_half_away_from_zero_without_separators) {
  // 0.125 is exact in binary and gives 12.5, which becomes 13, where rounding half to even would
  // give 12; -0.125 mirrors it. Values above 1 are not clamped, so 12.5 gives "1250%".
  const std::vector<std::pair<float, std::string>> rows = {
      {0.01f, "1%"},    {0.0f, "0%"},         {0.125f, "13%"},   {0.994f, "99%"},
      {0.995f, "100%"}, {0.9999993f, "100%"}, {-0.125f, "-13%"}, {12.5f, "1250%"},
  };
  for (const auto& [value, text] : rows) {
    EXPECT_EQ(percent_text(value), text) << value;
  }
}

TEST(ProgressValue, runs_exactly_one_hundred_steps_in_single_precision) {
  ProgressValue i;
  int steps = 0;
  float last = 0.0f;
  // Reads the value before advancing, so the first one is counted and the value that ends the run
  // is not. After the loop, last holds the hundredth.
  while (true) {
    last = i.value();
    ++steps;
    i.advance();
    if (!i.running()) {
      break;
    }
  }
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(seven_digits(last), "0.9999993");
}

}  // namespace
}  // namespace app
