// The cost of one frame of the sequence scheduler (set_now + resume_due) with 10 to 1000 sleeping
// sequences (the app has at most four live), with 1% of them or a fixed number due each frame
// (every wait of one length, or of lengths spread from a microsecond to minutes), and with many
// pending conditions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/sequence.hpp"

namespace {

using engine::Scheduler;
using engine::Sequence;
using engine::Ticks;

constexpr Ticks kStep = 10'000;  // 10 ms frames
constexpr double kStepSeconds = 0.01;

// First due at frame `phase`, then every `period` frames, re-sleeping each time.
Sequence sleeper(int phase, int period, std::uint64_t* resumes) {
  co_await engine::wait_seconds(phase * kStepSeconds);
  for (;;) {
    ++*resumes;
    co_await engine::wait_seconds(period * kStepSeconds);
  }
}

// Waits of random lengths, uniform from one tick to 2 * `period` frames (so 1 / `period` of the
// sleepers fall due in a frame on average), never on a frame boundary: the timed waits sit at
// every level of the wheel and cascade.
Sequence mixed_sleeper(std::uint64_t seed, int period, std::uint64_t* resumes) {
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  const auto limit = static_cast<std::uint64_t>(2 * period) * static_cast<std::uint64_t>(kStep);
  for (;;) {
    state ^= state << 13;  // xorshift64
    state ^= state >> 7;
    state ^= state << 17;
    co_await engine::wait_seconds(engine::ticks_to_seconds(static_cast<Ticks>(1 + state % limit)));
    ++*resumes;
  }
}

Sequence waiter(const bool* open, std::uint64_t* resumes) {
  co_await engine::wait_until([open] { return *open; });
  ++*resumes;
}

// Runs `warm_up` frames so that the wheel takes its steady shape, then times frames; the
// counters say how many slept and how many were due per frame.
void time_frames(benchmark::State& state, Scheduler& scheduler, int count, int warm_up,
                 std::uint64_t& resumes) {
  Ticks now = 0;
  for (int f = 0; f < warm_up; ++f) {
    now += kStep;
    scheduler.set_now(now);
    scheduler.resume_due();
  }
  resumes = 0;
  for (auto _ : state) {
    now += kStep;
    scheduler.set_now(now);
    scheduler.resume_due();
  }
  state.counters["sleeping"] = static_cast<double>(count);
  state.counters["due_per_frame"] =
      static_cast<double>(resumes) / static_cast<double>(state.iterations());
}

// N sleeping sequences spread over `period` frames, so N / period fall due in every frame.
void run_sleepers(benchmark::State& state, int count, int period) {
  Scheduler scheduler;
  std::uint64_t resumes = 0;
  for (int i = 0; i < count; ++i) {
    scheduler.start(sleeper(i % period + 1, period, &resumes), nullptr);
  }
  // One full period first, so that every sequence has resumed once.
  time_frames(state, scheduler, count, period, resumes);
}

void BM_frame_one_percent_due(benchmark::State& state) {
  run_sleepers(state, static_cast<int>(state.range(0)), 100);
}

void BM_frame_ten_due(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  run_sleepers(state, count, count / 10);
}

// N sleeping sequences with waits of every length, 10 due per frame on average.
void BM_frame_ten_due_mixed(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int period = count / 10;
  Scheduler scheduler;
  std::uint64_t resumes = 0;
  for (int i = 0; i < count; ++i) {
    scheduler.start(mixed_sleeper(static_cast<std::uint64_t>(i), period, &resumes), nullptr);
  }
  // Two periods first, so that the due times are spread as they stay.
  time_frames(state, scheduler, count, 2 * period, resumes);
}

void BM_frame_false_conditions(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scheduler scheduler;
  bool open = false;
  std::uint64_t resumes = 0;
  for (int i = 0; i < count; ++i) {
    scheduler.start(waiter(&open, &resumes), nullptr);
  }
  Ticks now = 0;
  for (auto _ : state) {
    now += kStep;
    scheduler.set_now(now);
    scheduler.resume_due();
  }
  state.counters["conditions"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(BM_frame_one_percent_due)->Arg(10)->Arg(100)->Arg(1'000);
BENCHMARK(BM_frame_ten_due)->Arg(10)->Arg(100)->Arg(1'000);
BENCHMARK(BM_frame_ten_due_mixed)->Arg(10)->Arg(100)->Arg(1'000);
BENCHMARK(BM_frame_false_conditions)->Arg(10)->Arg(100)->Arg(1'000);

BENCHMARK_MAIN();
