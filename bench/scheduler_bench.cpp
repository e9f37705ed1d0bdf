// The cost of one frame of the sequence scheduler (set_now + resume_due) with many sleeping
// sequences, with 1% of them or a fixed number due each frame, and with many pending conditions.
#include <benchmark/benchmark.h>

#include <cstdint>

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

Sequence waiter(const bool* open, std::uint64_t* resumes) {
  co_await engine::wait_until([open] { return *open; });
  ++*resumes;
}

// N sleeping sequences spread over `period` frames, so N / period fall due in every frame.
void run_sleepers(benchmark::State& state, int count, int period) {
  Scheduler scheduler;
  std::uint64_t resumes = 0;
  for (int i = 0; i < count; ++i) {
    scheduler.start(sleeper(i % period + 1, period, &resumes), nullptr);
  }
  Ticks now = 0;
  // One full period first, so that every sequence has resumed once and the heap is in its
  // steady shape.
  for (int f = 0; f < period; ++f) {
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

void BM_frame_one_percent_due(benchmark::State& state) {
  run_sleepers(state, static_cast<int>(state.range(0)), 100);
}

void BM_frame_ten_due(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  run_sleepers(state, count, count / 10);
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

BENCHMARK(BM_frame_one_percent_due)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_frame_ten_due)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_frame_false_conditions)->Arg(1'000)->Arg(10'000)->Arg(100'000);

BENCHMARK_MAIN();
