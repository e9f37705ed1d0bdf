// The timing wheel against a plain sorted list: random entries from zero to days ahead, random
// steps of the clock (still, small, huge, and now and then back), dead entries dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/sequence_wheel.hpp"

namespace {

using engine::Ticks;
using engine::TimingWheel;

using Key = std::tuple<Ticks, std::uint32_t>;  // due, id (kept in the entry's slot field)

std::vector<Key> keys_of(const std::vector<TimingWheel::Entry>& entries) {
  std::vector<Key> keys;
  for (const auto& e : entries) {
    keys.emplace_back(e.due, e.slot);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(TimingWheel, takes_out_exactly_what_is_due_and_knows_the_earliest_of_the_living) {
  std::mt19937_64 rng(1223);
  auto below = [&](std::uint64_t limit) { return static_cast<Ticks>(rng() % limit); };
  TimingWheel wheel;
  std::set<Key> model;
  std::set<std::uint32_t> dead;
  std::uint32_t next_id = 0;
  Ticks now = 0;
  std::size_t taken_total = 0;
  std::vector<TimingWheel::Entry> out;

  for (int round = 0; round < 3000; ++round) {
    for (int n = static_cast<int>(rng() % 6); n > 0; --n) {
      // Lengths of every scale, some on slot edges of the wheel, some already due.
      const int scale = static_cast<int>(rng() % 40);
      Ticks length = below(std::uint64_t{1} << scale);
      if (rng() % 5 == 0) {
        length = Ticks{1} << (6 * (rng() % 7));
      }
      const Ticks due = rng() % 10 == 0 ? now - below(100) : now + length;
      wheel.insert({due, next_id, 0});
      model.emplace(due, next_id);
      ++next_id;
    }
    if (!model.empty() && rng() % 4 == 0) {
      // A task ended: its entry stays in the wheel but no longer counts.
      auto it = model.begin();
      std::advance(it, static_cast<long>(rng() % model.size()));
      dead.insert(std::get<1>(*it));
      wheel.forget(std::get<0>(*it));
    }
    std::optional<Ticks> expected_earliest;
    for (const Key& key : model) {
      if (!dead.count(std::get<1>(key))) {
        expected_earliest = std::get<0>(key);
        break;
      }
    }
    ASSERT_EQ(wheel.earliest([&](const TimingWheel::Entry& e) { return !dead.count(e.slot); }),
              expected_earliest)
        << "round " << round;

    const auto kind = rng() % 40;
    now += kind == 0   ? 0
           : kind == 1 ? -below(50'000)                              // the clock set back
           : kind == 2 ? below(std::uint64_t{1} << 38)               // a jump of up to three days
           : kind == 3 ? (Ticks{1} << (6 * (rng() % 7))) - now % 64  // near a slot edge
                       : 1 + below(40'000);
    out.clear();
    wheel.take_due(now, out);
    std::vector<Key> expected;
    for (auto it = model.begin(); it != model.end() && std::get<0>(*it) <= now;) {
      expected.push_back(*it);
      it = model.erase(it);
    }
    // Dead entries may have been dropped already by earliest(); the living must all be there.
    std::vector<Key> got = keys_of(out);
    std::erase_if(got, [&](const Key& k) { return dead.count(std::get<1>(k)) > 0; });
    std::erase_if(expected, [&](const Key& k) { return dead.count(std::get<1>(k)) > 0; });
    ASSERT_EQ(got, expected) << "round " << round << " now " << now;
    taken_total += got.size();
    std::size_t living = 0;
    for (const Key& key : model) {
      living += !dead.count(std::get<1>(key));
    }
    ASSERT_GE(wheel.size(), living);
    ASSERT_LE(wheel.size(), model.size());
  }
  EXPECT_GT(taken_total, 3000u);
  wheel.clear();
  EXPECT_EQ(wheel.size(), 0u);
  EXPECT_EQ(wheel.earliest([](const TimingWheel::Entry&) { return true; }), std::nullopt);
}

}  // namespace
