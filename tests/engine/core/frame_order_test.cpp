// The order of one frame, and when work queued in a frame is first seen.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/engine_fixture.hpp"

namespace engine_testing {
namespace {

using engine::Scene;
using engine::Sequence;
using engine::wait_seconds;
using engine::wait_until;

class FrameOrder : public EngineTest {};

// Each stage of the frame leaves its own entry in record_, so one comparison checks the whole
// order. The load is requested first, by the button, yet must take effect last.
TEST_F(FrameOrder, one_frame_dispatches_input_then_checks_then_sequences_then_events_then_loads) {
  layouts_[0] = [this](Scene& s) {
    add_button(s, "button").pressed = [this](Probe&) { engine_->request_scene_load(1); };
    Probe& checker = add_probe(s.add_root("checker"), "checker");
    checker.updated = [](Probe& p) { p.note("update"); };
    checker.created = [](Probe& p) {
      // The probe is passed as a parameter because a coroutine keeps copies of its parameters,
      // whereas a capture would die with this temporary lambda at the first suspension.
      p.start([](Probe* self) -> Sequence {
        co_await wait_seconds(0);
        self->note("resume");
      }(&p));
    };
  };
  layouts_[1] = [this](Scene& s) { add_probe(s.add_root("next"), "next"); };
  load(0);
  // Due at time 0, so it is ready in the first frame. The text is built when the event runs, and
  // "scene 0" there proves the requested load has not happened yet.
  engine_->events().post(
      0, [this] { record_.push_back("event in scene " + std::to_string(scene().build_index())); });
  // Drops the create and shown entries of loading scene 0; only the tapped frame is compared.
  record_.clear();

  tap("button");

  EXPECT_EQ(record_, (Record{"button:press", "checker:update", "checker:resume", "event in scene 0",
                             "button:destroy", "checker:destroy", "next:create", "next:shown"}));
  EXPECT_EQ(scene().build_index(), 1);
}

TEST_F(FrameOrder,
       a_flag_set_by_a_platform_event_is_seen_by_the_per_frame_check_of_the_next_frame) {
  bool flag = false;
  std::vector<std::uint64_t> seen;
  layouts_[0] = [&](Scene& s) {
    add_probe(s.add_root("checker"), "checker").updated = [&](Probe&) {
      if (flag) {
        seen.push_back(frame_count());
      }
    };
  };
  load(0);
  frames(2);
  // Frames 1 and 2 have run, so this is due at frame 3. Events come after the checks, so frame 3's
  // check still sees false and frame 4 is the first to see true; seeing it a frame early would
  // give {3, 4}.
  engine_->events().post(now_ + step_, [&] { flag = true; });
  frames(2);
  EXPECT_EQ(seen, std::vector<std::uint64_t>{4});
}

// The name is taken by value so that it lives in the coroutine across the wait; the record is only
// pointed to and must outlive it.
Sequence note_after_seconds(Record* record, std::string name, double seconds) {
  co_await wait_seconds(seconds);
  record->push_back(std::move(name));
}

Sequence note_when_true(Record* record, std::string name) {
  co_await wait_until([] { return true; });
  record->push_back(std::move(name));
}

TEST_F(FrameOrder, due_sequences_resume_in_the_order_they_were_started) {
  // One frame of 0.1 s makes all five waits due together, even the 0.1 s ones exactly at its end.
  // Sorting by due time would put b and d before a, so the expected order shows that only the
  // starting order counts.
  step_ = 100'000;
  scheduler().start(note_after_seconds(&record_, "a 0.1 s", 0.1), nullptr);
  scheduler().start(note_after_seconds(&record_, "b 0.05 s", 0.05), nullptr);
  scheduler().start(note_when_true(&record_, "c until"), nullptr);
  scheduler().start(note_after_seconds(&record_, "d 0.07 s", 0.07), nullptr);
  scheduler().start(note_after_seconds(&record_, "e 0.1 s", 0.1), nullptr);
  frame();
  EXPECT_EQ(record_, (Record{"a 0.1 s", "b 0.05 s", "c until", "d 0.07 s", "e 0.1 s"}));
}

// Where in frame 1 a wait begins, and what it waits for; either way it is first tested in frame 2.
enum class Where { ButtonPress, PerFrameCheck, ResumedSequence, PlatformEvent, SceneLoad };
// Both kinds are already satisfied when first tested, so the frame of resumption reveals when
// testing starts.
enum class Kind { UntilTrue, ZeroSeconds };
struct NewWaitRow {
  const char* label;
  Where where;
  Kind kind;
};

// With after_a_frame, a first zero wait carries the sequence into a later frame, so the measured
// wait begins inside a resumed sequence.
Sequence wait_once(engine::Engine* engine, Kind kind, bool after_a_frame, std::uint64_t* began,
                   std::uint64_t* resumed) {
  if (after_a_frame) {
    co_await wait_seconds(0);
  }
  *began = engine->frame_count();
  if (kind == Kind::UntilTrue) {
    co_await wait_until([] { return true; });
  } else {
    co_await wait_seconds(0);
  }
  *resumed = engine->frame_count();
}

// EngineTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class NewWait : public EngineTest, public testing::WithParamInterface<NewWaitRow> {};

TEST_P(NewWait, is_first_tested_in_the_frame_after_the_one_it_began_in) {
  const NewWaitRow row = GetParam();
  std::uint64_t began = 0;
  std::uint64_t resumed = 0;
  auto start_wait = [&](Probe& p, bool after_a_frame) {
    p.start(wait_once(engine_.get(), row.kind, after_a_frame, &began, &resumed));
  };
  layouts_[0] = [&](Scene& s) {
    Probe& p = add_button(s, "p");
    switch (row.where) {
      case Where::ButtonPress:
        p.pressed = [&](Probe& self) { start_wait(self, false); };
        break;
      case Where::PerFrameCheck:
        p.updated = [&](Probe& self) {
          // Without this guard every frame would start another wait and overwrite `began`.
          if (frame_count() == 1) {
            start_wait(self, false);
          }
        };
        break;
      case Where::ResumedSequence:
        // Started while the scene loads, before any frame; its leading zero wait ends in frame 1,
        // where the measured one begins.
        p.created = [&](Probe& self) { start_wait(self, true); };
        break;
      case Where::PlatformEvent:
        // Frame 1 runs at time step_, so the event fires in it.
        engine_->events().post(step_, [&p, &start_wait] { start_wait(p, false); });
        break;
      case Where::SceneLoad:
        // The request is made in frame 1 and scene 1 is built at that frame's end, so q's wait
        // still begins in frame 1.
        p.updated = [&](Probe&) { engine_->request_scene_load(1); };
        break;
    }
  };
  layouts_[1] = [&](Scene& s) {
    add_probe(s.add_root("q"), "q").created = [&](Probe& self) { start_wait(self, false); };
  };
  load(0);
  // The tap runs a frame itself, so it must be the first one for `began` to be 1.
  if (row.where == Where::ButtonPress) {
    tap("p");
  }
  frames(3);
  EXPECT_EQ(began, 1u);
  EXPECT_EQ(resumed, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Frame, NewWait,
    testing::Values(NewWaitRow{"until_from_a_button_press", Where::ButtonPress, Kind::UntilTrue},
                    NewWaitRow{"zero_from_a_button_press", Where::ButtonPress, Kind::ZeroSeconds},
                    NewWaitRow{"until_from_a_check", Where::PerFrameCheck, Kind::UntilTrue},
                    NewWaitRow{"zero_from_a_check", Where::PerFrameCheck, Kind::ZeroSeconds},
                    NewWaitRow{"until_from_a_sequence", Where::ResumedSequence, Kind::UntilTrue},
                    NewWaitRow{"zero_from_a_sequence", Where::ResumedSequence, Kind::ZeroSeconds},
                    NewWaitRow{"until_from_an_event", Where::PlatformEvent, Kind::UntilTrue},
                    NewWaitRow{"zero_from_an_event", Where::PlatformEvent, Kind::ZeroSeconds},
                    NewWaitRow{"until_from_a_scene_load", Where::SceneLoad, Kind::UntilTrue},
                    NewWaitRow{"zero_from_a_scene_load", Where::SceneLoad, Kind::ZeroSeconds}),
    [](const testing::TestParamInfo<NewWaitRow>& info) { return info.param.label; });

}  // namespace
}  // namespace engine_testing
