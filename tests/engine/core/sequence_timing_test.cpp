// When sequences run: at once up to their first wait, and timed waits on odd frame steps.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine_testing
