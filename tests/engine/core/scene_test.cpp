// Scene loads and the component hooks driven by showing and hiding screen objects.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/core/process_state.hpp"
#include "tests/engine/core/engine_fixture.hpp"

namespace engine_testing {
namespace {

using engine::Scene;
using engine::Sequence;
using engine::wait_until;

// Loads small scenes whose probes write "name:hook" lines into a shared record, then compares that
// record with the exact order expected. Layouts are stored by scene index and must be set before
// load builds from them. The load tests also start a sequence that never finishes by itself, so
// its counted local shows when a scene's teardown released it. The hook tests take the record one
// step at a time and keep the whole history, from which a last pass checks that hooks and
// visibility agree.
Sequence hold_forever(Counts* counts) {
  Counted local(*counts);
  co_await wait_until([] { return false; });
}

class SceneLoad : public EngineTest {
 protected:
  // Scene 0 starts its sequence from the creation hook, so each load of it adds exactly one live
  // sequence. The second object is hidden while the layout is still running; its probe therefore
  // gets no hooks, and the expected records never name it.
  SceneLoad() {
    layouts_[0] = [this](Scene& s) {
      add_probe(s.add_root("a"), "a").created = [this](Probe& p) {
        p.start(hold_forever(&counts_));
      };
      engine::ScreenObject& hidden = s.add_root("never shown");
      add_probe(hidden, "never shown");
      hidden.set_active(false);
    };
    layouts_[1] = [this](Scene& s) { add_probe(s.add_root("c"), "c"); };
  }
  Counts counts_;
};

// It lives at namespace scope because the process-wide registry keeps its address after the test
// and its fixture are gone.
int loads_seen = 0;  // a process-wide value, as the app's static fields are

TEST_F(SceneLoad,
       a_load_destroys_the_old_scene_and_builds_the_new_one_while_process_state_survives) {
  auto& state = engine::ProcessState::instance();
  // The registry outlives the test and refuses a name registered twice, so running this test again
  // in the same process must skip the registration.
  if (!state.contains("EngineTest.loads_seen")) {
    state.add("EngineTest.loads_seen", &loads_seen, 0);
  }
  load(0);
  ASSERT_TRUE(state.set("EngineTest.loads_seen", "5").ok());
  record_.clear();

  engine_->request_scene_load(1);
  frame();

  // The old scene is destroyed before the first component of the new one is created, all within
  // the one frame.
  EXPECT_EQ(record_, (Record{"a:destroy", "c:create", "c:shown"}));
  EXPECT_EQ(counts_.released, 1);
  EXPECT_EQ(scheduler().live_count(), 0u);
  EXPECT_EQ(scene().build_index(), 1);
  EXPECT_EQ(scene().find("a"), nullptr);
  EXPECT_EQ(state.get("EngineTest.loads_seen"), "5");
}

TEST_F(SceneLoad, loading_the_same_index_again_creates_fresh_components) {
  load(0);
  load(0);
  // Asking for the index already loaded is not skipped. Two sequences were made and one released:
  // the second still waits in the new scene.
  EXPECT_EQ(record_, (Record{"a:create", "a:shown", "a:destroy", "a:create", "a:shown"}));
  EXPECT_EQ(counts_.made, 2);
  EXPECT_EQ(counts_.released, 1);
}

enum class How { Now, RequestedInAFrame };

class UnknownScene : public SceneLoad, public testing::WithParamInterface<How> {};

TEST_P(UnknownScene, is_logged_as_an_error_and_changes_nothing) {
  load(0);
  // Kept to compare addresses afterwards, which shows that the scene was left in place and not
  // rebuilt.
  const Scene* before = engine_->scene();
  record_.clear();
  log_.clear();
  if (GetParam() == How::Now) {
    EXPECT_FALSE(engine_->load_scene_now(7));
  } else {
    engine_->request_scene_load(7);
    frame();
  }
  // This must stop the test on failure, because the next checks index the first line.
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0].text, "scene 7 is not registered (known: 0, 1, 2)");
  EXPECT_EQ(log_.lines()[0].level, engine::log::Level::Error);
  EXPECT_EQ(engine_->scene(), before);
  EXPECT_EQ(record_, Record{});
  EXPECT_EQ(counts_.released, 0);
  EXPECT_EQ(scheduler().live_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Loads, UnknownScene, testing::Values(How::Now, How::RequestedInAFrame));

class Hooks : public EngineTest {
 protected:
  // This step's record; the whole history stays for the consistency check.
  Record take() {
    history_.insert(history_.end(), record_.begin(), record_.end());
    // Hands out the lines gathered since the last call and leaves the record empty for the next
    // step.
    return std::exchange(record_, {});
  }
  // What each probe's record says: every probe is created at most once, and shown exactly when
  // its shows outnumber its hides by one.
  void expect_consistent_with_what_is_shown() {
    std::map<std::string, int> creates, balance;
    // Moves lines not yet taken into the history, so the count below misses nothing.
    take();
    for (const std::string& line : history_) {
      const auto colon = line.find(':');
      const std::string name = line.substr(0, colon);
      const std::string hook = line.substr(colon + 1);
      // A comparison adds 1 or 0. For balance, shown, hidden, shown gives 1 - 1 + 1 = 1, which
      // must match an object that is on screen now.
      creates[name] += hook == "create";
      balance[name] += hook == "shown" ? 1 : hook == "hidden" ? -1 : 0;
    }
    for (engine::Component* c : scene().components()) {
      // The unchecked cast holds because the layouts of these tests add no component other than
      // probes. A probe without any lines reads as zero in both maps, which is right for one that
      // was never shown.
      const auto& probe = static_cast<const Probe&>(*c);
      EXPECT_LE(creates[probe.name()], 1) << probe.name();
      EXPECT_EQ(balance[probe.name()], probe.object()->shown() ? 1 : 0) << probe.name();
    }
  }
  Record history_;
};

TEST_F(Hooks, creation_runs_once_per_scene_life_and_on_shown_on_every_hidden_to_shown_change) {
  layouts_[0] = [this](Scene& s) {
    add_probe(s.add_root("panel").add_child("item"), "item");
    engine::ScreenObject& later = s.add_root("later");
    add_probe(later, "later");
    later.set_active(false);
  };
  load(0);
  EXPECT_EQ(take(), (Record{"item:create", "item:shown"}));

  struct Step {
    const char* object;
    bool active;
    Record adds;
  };
  // An object is shown only while it and its parent are active. With the panel hidden, switching
  // the item off adds nothing, and neither does showing the panel again, since the item is now off
  // itself; only switching the item on brings back item:shown. The object "later" is created at
  // its first showing and not at its second.
  const Step steps[] = {
      {"item", false, {"item:hidden"}},
      {"item", true, {"item:shown"}},
      {"item", true, {}},
      {"panel", false, {"item:hidden"}},
      {"panel", true, {"item:shown"}},
      {"panel", false, {"item:hidden"}},
      {"item", false, {}},
      {"panel", true, {}},
      {"item", true, {"item:shown"}},
      {"later", true, {"later:create", "later:shown"}},
      {"later", false, {"later:hidden"}},
      {"later", true, {"later:shown"}},
  };
  for (const Step& step : steps) {
    object(step.object).set_active(step.active);
    EXPECT_EQ(take(), step.adds) << step.object << " set to " << step.active;
  }
  expect_consistent_with_what_is_shown();
}

TEST_F(Hooks, hooks_may_show_and_hide_other_objects_without_double_notifications) {
  layouts_[0] = [this](Scene& s) {
    // a shows b while it is being shown; b's set-up hides c before c's turn comes.
    add_probe(s.add_root("a"), "a").shown = [this](Probe&) { object("b").set_active(true); };
    engine::ScreenObject& b = s.add_root("b");
    add_probe(b, "b").created = [this](Probe&) { object("c").set_active(false); };
    b.set_active(false);
    add_probe(s.add_root("c"), "c");
    // d1's set-up hides its own object, so neither d1 is shown nor d2 created yet.
    engine::ScreenObject& d = s.add_root("d");
    add_probe(d, "d1").created = [](Probe& p) { p.object()->set_active(false); };
    add_probe(d, "d2");
    // e shows itself again as it is hidden; its child f must see one hide and one show at most.
    engine::ScreenObject& e = s.add_root("e");
    add_probe(e, "e").hidden = [](Probe& p) { p.object()->set_active(true); };
    add_probe(e.add_child("f"), "f");
  };
  load(0);
  // b is created and shown in the middle of the walk, from a's shown hook, and does not start
  // again when its own turn comes. c is absent because b hid it first.
  EXPECT_EQ(take(), (Record{"a:create", "a:shown", "b:create", "b:shown", "d1:create", "e:create",
                            "e:shown", "f:create", "f:shown"}));
  object("d").set_active(true);
  object("e").set_active(false);
  object("c").set_active(true);
  // d1 was already created, so it is only shown, while d2 still needs both hooks. e is active
  // again before the hide reaches its child, so f gets no line at all. c has its creation now, at
  // its first showing.
  EXPECT_EQ(take(), (Record{"d1:shown", "d2:create", "d2:shown", "e:hidden", "e:shown", "c:create",
                            "c:shown"}));
  expect_consistent_with_what_is_shown();
}

TEST_F(Hooks, a_creation_set_up_may_add_objects_to_the_scene_being_started) {
  layouts_[0] = [this](Scene& s) {
    add_probe(s.add_root("first"), "first").created = [this](Probe& p) {
      add_probe(p.object()->scene().add_root("added"), "added");
    };
    add_probe(s.add_root("second"), "second");
  };
  load(0);
  // The added root is created and shown inside first's creation hook, hence before first:shown and
  // ahead of "second", which was laid out earlier. The start-up must therefore cope with roots
  // being added while it runs.
  EXPECT_EQ(record_, (Record{"first:create", "added:create", "added:shown", "first:shown",
                             "second:create", "second:shown"}));
}

TEST_F(Hooks, a_component_never_shown_gets_no_destroy_hook) {
  layouts_[0] = [this](Scene& s) {
    engine::ScreenObject& hidden = s.add_root("hidden");
    add_probe(hidden, "hidden");
    hidden.set_active(false);
    add_probe(s.add_root("shown"), "shown");
  };
  load(0);
  // Destroying the engine takes the scene with it, while the record, which belongs to the fixture,
  // is still there to receive the last hooks.
  engine_.reset();
  EXPECT_EQ(record_, (Record{"shown:create", "shown:shown", "shown:destroy"}));
}

}  // namespace
}  // namespace engine_testing
