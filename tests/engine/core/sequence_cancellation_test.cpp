// Sequences end with their component's object or scene, release their locals exactly once on
// every way out, and an error in one sequence leaves the others running.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "tests/engine/core/engine_fixture.hpp"

namespace engine_testing {
namespace {

using engine::Scene;
using engine::ScreenObject;
using engine::Sequence;
using engine::wait_seconds;
using engine::wait_until;

// Checks how coroutine sequences end. A test gives lay_out a set-up for the probe on "holder"; the
// set-up starts a sequence, frames move time on, and the sequence is cut off by a hide, a scene
// load, its own action or an exception. A counted local in the coroutine shows when its frame is
// released, the record shows whether the body went on past its wait, and the scheduler's live
// count shows that nothing remains. Sequences hold pointers into the test's state, so that state
// must outlive them.
enum class Way { HideObject, HideParent, DestroyScene };
enum class WaitKind { Seconds, Until };

// Layout of scene 0: "parent" holding "holder", whose probe runs what the test gives it.
class Cancellation : public EngineTest {
 protected:
  // The set-up is copied into the layout, which is stored and run later by load. Scene 1 exists so
  // that a test has somewhere to go when it destroys scene 0.
  void lay_out(std::function<void(Probe&)> on_create) {
    layouts_[0] = [this, on_create](Scene& s) {
      add_probe(s.add_root("parent").add_child("holder"), "holder").created = on_create;
    };
    layouts_[1] = [](Scene& s) { s.add_root("elsewhere"); };
    load(0);
  }
  void end_by(Way way) {
    switch (way) {
      case Way::HideObject:
        object("holder").set_active(false);
        break;
      case Way::HideParent:
        // The holder itself stays active here; it is hidden only because its parent is.
        object("parent").set_active(false);
        break;
      case Way::DestroyScene:
        engine_->request_scene_load(1);
        frame();
        break;
    }
  }
  Counts counts_;
  // -1 means that no hook has run yet; the first one to run stores the release count it saw.
  int released_when_notified_ = -1;
};

// The open flag is read only for a condition wait, so a timed one may pass null. The local is made
// before the wait and so lives in the coroutine frame until the sequence ends, whichever way that
// happens.
Sequence held(Counts* counts, Record* record, WaitKind kind, const bool* open) {
  Counted local(*counts);
  if (kind == WaitKind::Seconds) {
    co_await wait_seconds(0.1);
  } else {
    co_await wait_until([open] { return *open; });
  }
  record->push_back("resumed");
}

struct EndRow {
  const char* label;
  Way way;
  WaitKind kind;
};

class SequenceEnd : public Cancellation, public testing::WithParamInterface<EndRow> {};

TEST_P(SequenceEnd, ends_at_its_wait_and_releases_its_locals_once_before_the_hooks_run) {
  bool open = false;
  lay_out([&](Probe& p) {
    p.start(held(&counts_, &record_, GetParam().kind, &open));
    // Both hooks get the same function because hiding reports through hidden, while a scene load
    // reports through destroyed. The check inside keeps the first report only.
    p.hidden = p.destroyed = [this](Probe&) {
      if (released_when_notified_ < 0) {
        released_when_notified_ = counts_.released;
      }
    };
  });
  frame();
  end_by(GetParam().way);
  // Opened only after the sequence should have ended: a condition still waiting would now pass in
  // the following frames and leave a "resumed" line.
  open = true;
  frames(10);
  EXPECT_EQ(std::count(record_.begin(), record_.end(), "resumed"), 0);
  EXPECT_EQ(counts_.made, 1);
  EXPECT_EQ(counts_.released, 1);
  // A 0 here would mean that the hook ran while the sequence still held its locals, and -1 that no
  // hook ran.
  EXPECT_EQ(released_when_notified_, 1);
  EXPECT_EQ(scheduler().live_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SequenceEnd,
    testing::Values(
        EndRow{"hiding_its_object_in_a_timed_wait", Way::HideObject, WaitKind::Seconds},
        EndRow{"hiding_its_object_in_a_condition", Way::HideObject, WaitKind::Until},
        EndRow{"hiding_a_parent_in_a_timed_wait", Way::HideParent, WaitKind::Seconds},
        EndRow{"hiding_a_parent_in_a_condition", Way::HideParent, WaitKind::Until},
        EndRow{"destroying_the_scene_in_a_timed_wait", Way::DestroyScene, WaitKind::Seconds},
        EndRow{"destroying_the_scene_in_a_condition", Way::DestroyScene, WaitKind::Until}),
    [](const testing::TestParamInfo<EndRow>& info) { return info.param.label; });

Sequence hides_itself(ScreenObject* object, Counts* counts, Record* record, WaitKind next) {
  Counted local(*counts);
  co_await wait_seconds(0.05);
  object->set_active(false);
  // The count written here must be 0: the coroutine is still running and using its local, so
  // hiding its object may not release the frame under it.
  record->push_back("after the hide, released " + std::to_string(counts->released));
  if (next == WaitKind::Seconds) {
    co_await wait_seconds(0.05);
  } else {
    // The condition is true from the start, so only the cancellation can keep the sequence from
    // going on.
    co_await wait_until([] { return true; });
  }
  record->push_back("after the next wait");
}

class SelfHide : public Cancellation, public testing::WithParamInterface<WaitKind> {};

TEST_P(SelfHide, a_sequence_that_hides_its_own_object_runs_on_to_its_next_wait_and_ends_there) {
  lay_out([&](Probe& p) { p.start(hides_itself(p.object(), &counts_, &record_, GetParam())); });
  frames(10);
  // The hidden hook runs inside set_active, so its line comes before the one the sequence writes
  // once that call returns.
  EXPECT_EQ(record_, (Record{"holder:create", "holder:shown", "holder:hidden",
                             "after the hide, released 0"}));
  EXPECT_EQ(counts_.released, 1);
  EXPECT_EQ(scheduler().live_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(NextWait, SelfHide, testing::Values(WaitKind::Seconds, WaitKind::Until));

TEST_F(Cancellation, a_sequence_stopped_by_an_earlier_one_of_the_same_frame_does_not_resume) {
  layouts_[0] = [this](Scene& s) {
    Probe& first = add_probe(s.add_root("first"), "first");
    Probe& second = add_probe(s.add_root("second"), "second");
    // The lambda captures nothing and takes the object as a parameter. Parameters are copied into
    // the coroutine frame, whereas captures would stay in the temporary closure, which is gone by
    // the time the sequence resumes.
    first.start([](ScreenObject* other) -> Sequence {
      co_await wait_seconds(0.05);
      other->set_active(false);
    }(second.object()));
    second.start(held(&counts_, &record_, WaitKind::Seconds, nullptr));
  };
  // With frames of 0.1 s, the waits of 0.05 s and 0.1 s both fall due in the first frame after
  // they begin. The first sequence then hides the second's object when the second is already due,
  // which is the case under test.
  step_ = 100'000;
  load(0);
  frames(3);
  EXPECT_EQ(std::count(record_.begin(), record_.end(), "resumed"), 0);
  EXPECT_EQ(counts_.released, 1);
}

// A condition that hides its own object ends the sequence whatever it answers; the condition
// itself must survive its own call.
class SelfHidingCondition : public Cancellation, public testing::WithParamInterface<bool> {};

TEST_P(SelfHidingCondition, ends_the_sequence_without_resuming_it) {
  lay_out([&](Probe& p) {
    p.start([](ScreenObject* object, Counts* counts, Record* record, bool answer) -> Sequence {
      Counted local(*counts);
      co_await wait_until([object, answer] {
        object->set_active(false);
        // The answer is read from the closure after the hide has ended the sequence that owns it,
        // so the closure must be kept until this call returns.
        return answer;
      });
      record->push_back("resumed");
    }(p.object(), &counts_, &record_, GetParam()));
  });
  frames(3);
  EXPECT_EQ(std::count(record_.begin(), record_.end(), "resumed"), 0);
  EXPECT_EQ(counts_.released, 1);
  EXPECT_EQ(scheduler().live_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, SelfHidingCondition, testing::Bool());

struct DelayedRow {
  const char* label;
  Way way;
  bool called;
};

class DelayedCall : public Cancellation, public testing::WithParamInterface<DelayedRow> {};

TEST_P(DelayedCall, survives_hiding_but_not_destruction) {
  bool called = false;
  lay_out([&](Probe& p) {
    // The shared pointer makes one counted object serve all copies of the callback. It is released
    // when the last copy goes, whether the callback was called or dropped.
    auto local = std::make_shared<Counted>(counts_);
    p.invoke_after(0.1, [&called, local] { called = true; });
  });
  frame();
  end_by(GetParam().way);
  frames(10);
  // Hiding ends sequences but leaves a delayed call pending; destroying the scene drops it
  // uncalled. The callback's captures are released once in both cases.
  EXPECT_EQ(called, GetParam().called);
  EXPECT_EQ(counts_.released, 1);
  EXPECT_EQ(scheduler().live_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DelayedCall,
    testing::Values(DelayedRow{"hiding_its_object", Way::HideObject, true},
                    DelayedRow{"hiding_a_parent", Way::HideParent, true},
                    DelayedRow{"destroying_the_scene", Way::DestroyScene, false}),
    [](const testing::TestParamInfo<DelayedRow>& info) { return info.param.label; });

// An error escaping a sequence ends it, is logged, and the neighbours started before and after
// it go on in the same frames.
enum class Throw { AtStart, AfterAWait, InACondition };

// The name is taken by value so that it lives in the coroutine frame across the waits.
Sequence ticker(Record* record, std::string name) {
  for (int i = 1; i <= 2; ++i) {
    co_await wait_seconds(0.1);
    record->push_back(name + " " + std::to_string(i));
  }
}

Sequence thrower(Counts* counts, Throw where) {
  Counted local(*counts);
  if (where == Throw::AtStart) {
    // Thrown before the first wait, so the error arises while start is still running and must not
    // reach its caller.
    throw std::runtime_error("boom");
  }
  if (where == Throw::AfterAWait) {
    co_await wait_seconds(0.1);
    throw std::runtime_error("boom");
  }
  // Here the error comes from the condition when it is tested, not from the body. The return type
  // is spelled out because a lambda that only throws would otherwise return void.
  co_await wait_until([]() -> bool { throw std::runtime_error("boom"); });
}

class SequenceError : public EngineTest, public testing::WithParamInterface<Throw> {};

TEST_P(SequenceError, ends_that_sequence_logs_it_and_leaves_the_others_running) {
  // One frame equals one ticker wait, so two frames give exactly two lines from each ticker.
  step_ = 100'000;
  Counts counts;
  // The three sequences have no owner, so no hide can stop them; each ends by finishing or by its
  // own error.
  scheduler().start(ticker(&record_, "before"), nullptr);
  scheduler().start(thrower(&counts, GetParam()), nullptr);
  scheduler().start(ticker(&record_, "after"), nullptr);
  frames(2);
  EXPECT_TRUE(log_.contains("sequence ended by an error: boom"));
  EXPECT_EQ(log_.lines().back().level, engine::log::Level::Error);
  // Start order is kept within each frame, and the ticker started after the failing sequence loses
  // no turn.
  EXPECT_EQ(record_, (Record{"before 1", "after 1", "before 2", "after 2"}));
  EXPECT_EQ(counts.released, 1);
  EXPECT_EQ(scheduler().live_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Places, SequenceError,
                         testing::Values(Throw::AtStart, Throw::AfterAWait, Throw::InACondition));

}  // namespace
}  // namespace engine_testing
