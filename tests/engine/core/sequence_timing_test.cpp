// When sequences run: at once up to their first wait, timed waits on odd frame steps, and random
// starts, stops and frame steps checked against a plain model of the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/core/engine_fixture.hpp"

namespace engine_testing {
namespace {

using engine::Sequence;
using engine::Ticks;
using engine::wait_seconds;

class SequenceStart : public EngineTest {};

Sequence two_steps(Record* record) {
  record->push_back("before the wait");
  co_await wait_seconds(0.05);
  record->push_back("after the wait");
}

Sequence no_wait(Record* record) {
  record->push_back("ran");
  co_return;
}

TEST_F(SequenceStart, starting_a_sequence_runs_it_at_once_up_to_its_first_wait) {
  const auto id = scheduler().start(two_steps(&record_), nullptr);
  EXPECT_EQ(record_, Record{"before the wait"});
  EXPECT_TRUE(scheduler().is_alive(id));
  frames(3);
  EXPECT_EQ(record_, (Record{"before the wait", "after the wait"}));
  EXPECT_FALSE(scheduler().is_alive(id));
}

TEST_F(SequenceStart, a_sequence_without_a_wait_ends_inside_start) {
  const auto id = scheduler().start(no_wait(&record_), nullptr);
  EXPECT_EQ(record_, Record{"ran"});
  EXPECT_FALSE(scheduler().is_alive(id));
  EXPECT_EQ(scheduler().live_count(), 0u);
}

// Coroutine frames of every size (a few bytes of locals, a few pages, more than the pool's cells)
// keep their own locals while many sleep at once and their memory is reused as others end: each
// fills its array with its own byte and checks it after every wait.
template <std::size_t N>
Sequence keeps_its_bytes(unsigned char mark, int waits, int* intact, int* broken) {
  std::array<unsigned char, N> bytes;
  bytes.fill(mark);
  for (int i = 0; i < waits; ++i) {
    co_await wait_seconds(0.01 * (1 + mark % 3));
    const bool same =
        std::all_of(bytes.begin(), bytes.end(), [mark](unsigned char b) { return b == mark; });
    ++*(same ? intact : broken);
  }
}

TEST_F(SequenceStart, frames_of_every_size_keep_their_locals_while_others_come_and_go) {
  int intact = 0;
  int broken = 0;
  unsigned char mark = 0;
  const auto start_some = [&] {
    for (int i = 0; i < 40; ++i) {
      ++mark;
      const int waits = 1 + mark % 4;
      switch (mark % 3) {
        case 0:
          scheduler().start(keeps_its_bytes<8>(mark, waits, &intact, &broken), nullptr);
          break;
        case 1:
          scheduler().start(keeps_its_bytes<5000>(mark, waits, &intact, &broken), nullptr);
          break;
        default:
          scheduler().start(keeps_its_bytes<300'000>(mark, waits, &intact, &broken), nullptr);
      }
    }
  };
  for (int round = 0; round < 6; ++round) {
    start_some();
    frames(3);
  }
  frames(20);
  EXPECT_EQ(scheduler().live_count(), 0u);
  EXPECT_EQ(broken, 0);
  EXPECT_GT(intact, 240);
}

// A 0.05 s wait (50000 ticks) lasts the fewest whole frames whose total is at least 50000 ticks.
struct StepRow {
  Ticks step;
  std::uint64_t frames_per_wait;
};

// Waits `links` times 0.05 s in a row, noting the frame each wait ended on. The first wait
// begins inside frame 1.
Sequence chain(engine::Engine* engine, int links, std::vector<std::uint64_t>* ends,
               std::vector<Ticks>* times) {
  co_await wait_seconds(0);
  for (int i = 0; i < links; ++i) {
    co_await wait_seconds(0.05);
    ends->push_back(engine->frame_count());
    times->push_back(engine->now());
  }
}

class WaitTiming : public EngineTest, public testing::WithParamInterface<StepRow> {};

TEST_P(WaitTiming, a_wait_ends_on_the_first_frame_at_or_after_its_start_plus_its_length) {
  step_ = GetParam().step;
  std::vector<std::uint64_t> ends;
  std::vector<Ticks> times;
  scheduler().start(chain(engine_.get(), 1, &ends, &times), nullptr);
  frames(static_cast<int>(1 + GetParam().frames_per_wait + 2));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], 1 + GetParam().frames_per_wait);
  const Ticks start = step_;
  EXPECT_GE(times[0], start + 50'000);
  EXPECT_LT(times[0] - step_, start + 50'000);
}

TEST_P(WaitTiming, a_chain_of_a_hundred_waits_ends_each_link_on_its_exact_frame) {
  step_ = GetParam().step;
  std::vector<std::uint64_t> ends;
  std::vector<Ticks> times;
  scheduler().start(chain(engine_.get(), 100, &ends, &times), nullptr);
  frames(static_cast<int>(1 + 100 * GetParam().frames_per_wait + 2));
  ASSERT_EQ(ends.size(), 100u);
  for (std::uint64_t link = 0; link < 100; ++link) {
    ASSERT_EQ(ends[link], 1 + (link + 1) * GetParam().frames_per_wait) << "link " << link;
  }
  EXPECT_EQ(times.back(), static_cast<Ticks>(1 + 100 * GetParam().frames_per_wait) * step_);
}

// 16667 x 3 = 50001; 16666 x 3 = 49998 < 50000; 7000 x 8 = 56000 > 49000; 10000 x 5 lands exactly
// on the due time, where an accumulated floating-point clock would miss it.
INSTANTIATE_TEST_SUITE_P(FrameSteps, WaitTiming,
                         testing::Values(StepRow{16'667, 3}, StepRow{16'666, 4}, StepRow{7'000, 8},
                                         StepRow{100'000, 1}, StepRow{10'000, 5}),
                         [](const testing::TestParamInfo<StepRow>& info) {
                           return "step_" + std::to_string(info.param.step) + "_ticks";
                         });

// Many sequences, started and stopped at random between frames of random length (zero
// included), against a plain model of the rules: a timed wait ends on the first frame after the
// one it began in whose time is at least its start plus its length; a condition is first tested
// in the frame after its wait began; due sequences resume in start order; a stopped sequence
// never resumes. Stops leave stale entries behind and free slots for later starts.
struct Step {
  bool timed;
  Ticks length;      // timed: ticks
  std::uint64_t at;  // condition: true from this many frames after the wait began
};

Sequence steps_of(std::vector<Step> steps, int id, const std::uint64_t* frame,
                  std::vector<std::pair<std::uint64_t, int>>* log) {
  for (const Step& step : steps) {
    if (step.timed) {
      co_await wait_seconds(engine::ticks_to_seconds(step.length));
    } else {
      const std::uint64_t target = *frame + step.at;
      co_await engine::wait_until([frame, target] { return *frame >= target; });
    }
    log->push_back({*frame, id});
  }
}

// Wait lengths and frame steps for one run of the model. Short ones stay within a few levels of
// the timing wheel; wide ones (zero to hours, small steps with now and then a jump) make its
// entries cascade through all of them.
struct Spread {
  const char* name;
  Ticks (*length)(std::mt19937&);
  Ticks (*step)(std::mt19937&);
};

Ticks below(std::mt19937& rng, std::uint64_t limit) {
  const std::uint64_t wide = (static_cast<std::uint64_t>(rng()) << 32) | rng();
  return static_cast<Ticks>(wide % limit);
}

const Spread kSpreads[] = {
    {"short", [](std::mt19937& rng) { return rng() % 8 == 7 ? Ticks{0} : below(rng, 60'000); },
     [](std::mt19937& rng) { return rng() % 10 == 0 ? Ticks{0} : 1 + below(rng, 30'000); }},
    {"wide",
     [](std::mt19937& rng) {
       return rng() % 8 == 7 ? Ticks{0} : below(rng, std::uint64_t{1} << (rng() % 36 + 1));
     },
     [](std::mt19937& rng) {
       const auto kind = rng() % 20;
       return kind == 0   ? Ticks{0}
              : kind == 1 ? below(rng, std::uint64_t{1} << 34)  // a jump of up to 4.8 hours
                          : 1 + below(rng, 40'000);
     }},
};

class SchedulerModel : public testing::TestWithParam<Spread> {};

TEST_P(SchedulerModel, random_sequences_resume_exactly_when_and_in_the_order_a_plain_model_says) {
  const Spread& spread = GetParam();
  struct Modelled {
    std::vector<Step> steps;
    std::size_t next = 0;
    std::uint64_t began = 0;
    Ticks began_at = 0;
    int owner = 0;
    bool alive = true;
  };
  std::mt19937 rng(20261223);
  auto pick = [&](int below) { return static_cast<int>(rng() % static_cast<unsigned>(below)); };
  std::vector<Other> owners(8);
  engine::Scheduler scheduler;
  std::vector<Modelled> model;
  std::vector<std::pair<std::uint64_t, int>> log, expected;
  std::uint64_t frame = 0;
  Ticks now = 0;

  auto start_some = [&] {
    for (int n = pick(4); n > 0; --n) {
      Modelled m;
      for (int k = 1 + pick(4); k > 0; --k) {
        const int kind = pick(10);
        m.steps.push_back(kind < 8 ? Step{true, spread.length(rng), 0}
                                   : Step{false, 0, static_cast<std::uint64_t>(pick(4))});
      }
      m.began = frame;
      m.began_at = now;
      m.owner = pick(8);
      const int id = static_cast<int>(model.size());
      model.push_back(m);
      scheduler.start(steps_of(m.steps, id, &frame, &log), &owners[m.owner]);
    }
  };
  auto stop_one_owner = [&] {
    const int owner = pick(8);
    scheduler.stop_hidden(&owners[owner]);
    for (Modelled& m : model) {
      m.alive = m.alive && m.owner != owner;
    }
  };

  for (int f = 0; f < 400; ++f) {
    start_some();
    now += spread.step(rng);
    ++frame;
    scheduler.set_now(now);
    start_some();  // at input dispatch or a per-frame check
    if (pick(6) == 0) {
      stop_one_owner();
    }
    scheduler.resume_due();
    for (std::size_t id = 0; id < model.size(); ++id) {
      Modelled& m = model[id];
      if (!m.alive || m.next == m.steps.size() || m.began == frame) {
        continue;
      }
      const Step& step = m.steps[m.next];
      const bool due = step.timed ? now >= m.began_at + step.length
                                  : frame >= m.began + std::max<std::uint64_t>(step.at, 1);
      if (due) {
        expected.push_back({frame, static_cast<int>(id)});
        ++m.next;
        m.began = frame;
        m.began_at = now;
      }
    }
    ASSERT_EQ(log, expected) << "frame " << frame;
    std::size_t alive = 0;
    for (const Modelled& m : model) {
      alive += m.alive && m.next < m.steps.size();
    }
    ASSERT_EQ(scheduler.live_count(), alive) << "frame " << frame;
    // What a host would sleep until: the earliest end of a live timed wait.
    std::optional<Ticks> earliest;
    for (const Modelled& m : model) {
      if (m.alive && m.next < m.steps.size() && m.steps[m.next].timed) {
        const Ticks due = m.began_at + m.steps[m.next].length;
        earliest = earliest ? std::min(*earliest, due) : due;
      }
    }
    ASSERT_EQ(scheduler.next_due(), earliest) << "frame " << frame;
  }
  EXPECT_GT(expected.size(), 500u);
}

INSTANTIATE_TEST_SUITE_P(Spreads, SchedulerModel, testing::ValuesIn(kSpreads),
                         [](const testing::TestParamInfo<Spread>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine_testing
