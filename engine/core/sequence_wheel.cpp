// The timing wheel of timed waits: placing entries by due tick, taking out due ones, cascading.
#include "engine/core/sequence_wheel.hpp"

#include <bit>

namespace engine {
namespace {

std::uint64_t bits_of(Ticks ticks) {
  return static_cast<std::uint64_t>(ticks);
}

}  // namespace

void TimingWheel::insert(const Entry& entry) {
  if (earliest_known_ && (!earliest_ || entry.due < *earliest_)) {
    earliest_ = entry.due;
  }
  ++count_;
  if (entry.due <= time_) {
    ready_.push_back(entry);
    return;
  }
  place(entry);
}

void TimingWheel::place(const Entry& entry) {
  // time_ >= 0 and entry.due > time_, so both read as unsigned keep their order.
  const std::uint64_t differ = bits_of(entry.due) ^ bits_of(time_);
  const int level = (std::bit_width(differ) - 1) / kBits;
  const int slot = static_cast<int>((bits_of(entry.due) >> (level * kBits)) & (kSlots - 1));
  slots_[level][slot].push_back(entry);
  occupied_[level] |= std::uint64_t{1} << slot;
}

void TimingWheel::take_slot(int level, int slot, std::vector<Entry>& out) {
  std::vector<Entry>& list = slots_[level][slot];
  out.insert(out.end(), list.begin(), list.end());
  count_ -= list.size();
  list.clear();
  occupied_[level] &= ~(std::uint64_t{1} << slot);
}

void TimingWheel::take_due(Ticks now, std::vector<Entry>& out) {
  if (earliest_known_ && earliest_ && *earliest_ <= now) {
    earliest_known_ = false;
  }
  if (!ready_.empty()) {
    // Normally all of them; only a clock set back leaves some for later.
    std::size_t kept = 0;
    for (const Entry& entry : ready_) {
      if (entry.due <= now) {
        out.push_back(entry);
      } else {
        ready_[kept++] = entry;
      }
    }
    count_ -= ready_.size() - kept;
    ready_.resize(kept);
  }
  if (now <= time_) {
    return;
  }
  // Below the highest group in which the new time differs from the old one, every entry of
  // every slot lies behind the new time.
  const int top = (std::bit_width(bits_of(now) ^ bits_of(time_)) - 1) / kBits;
  for (int level = 0; level < top; ++level) {
    while (occupied_[level] != 0) {
      take_slot(level, __builtin_ctzll(occupied_[level]), out);
    }
  }
  // At that level, slots before the new time's are behind it too; its own slot straddles it.
  const int straddled = static_cast<int>((bits_of(now) >> (top * kBits)) & (kSlots - 1));
  const std::uint64_t behind = (std::uint64_t{1} << straddled) - 1;
  while ((occupied_[top] & behind) != 0) {
    take_slot(top, __builtin_ctzll(occupied_[top] & behind), out);
  }
  time_ = now;
  if ((occupied_[top] >> straddled) & 1) {
    // Its entries share the new time's bits down to this level, so those not yet due go lower.
    // Copied out rather than swapped: every slot keeps the storage it grew to, so a steady
    // load allocates nothing (a swapped-in small buffer would grow again through fresh pages).
    std::vector<Entry>& list = slots_[top][straddled];
    straddling_.assign(list.begin(), list.end());
    list.clear();
    occupied_[top] &= ~(std::uint64_t{1} << straddled);
    for (const Entry& entry : straddling_) {
      if (entry.due <= now) {
        out.push_back(entry);
        --count_;
      } else {
        place(entry);
      }
    }
  }
}

void TimingWheel::clear() {
  for (auto& level : slots_) {
    for (auto& slot : level) {
      slot.clear();
    }
  }
  occupied_.fill(0);
  ready_.clear();
  count_ = 0;
  earliest_.reset();
  earliest_known_ = true;
}

}  // namespace engine
