// The timing wheel of timed waits: placing entries by due tick, taking out due ones, cascading.
#include "engine/core/sequence_wheel.hpp"

#include <bit>
#include <utility>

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

TimingWheel::Block* TimingWheel::new_block(bool small) {
  Block*& list = small ? free_small_ : free_large_;
  if (!list) {
    const auto carve = [&list](auto* chunk, std::uint32_t capacity) {
      for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
        chunk[i].header = {list, 0, capacity};
        list = &chunk[i].header;
      }
    };
    if (small) {
      small_chunks_.push_back(std::make_unique<SmallBlock[]>(kBlocksPerChunk));
      carve(small_chunks_.back().get(), kSmallEntries);
    } else {
      large_chunks_.push_back(std::make_unique<LargeBlock[]>(kBlocksPerChunk));
      carve(large_chunks_.back().get(), kLargeEntries);
    }
  }
  Block* block = list;
  list = block->next;
  block->count = 0;
  return block;
}

void TimingWheel::free_chain(Block* chain) {
  while (chain) {
    Block* next = chain->next;
    free_block(chain);
    chain = next;
  }
}

void TimingWheel::push(Block*& chain, const Entry& entry) {
  // Entries of a slot have no order, so a full head block gets a new one in front of it.
  if (!chain || chain->count == chain->capacity) {
    Block* block = new_block(!chain);
    block->next = chain;
    chain = block;
  }
  entries(chain)[chain->count++] = entry;
}

void TimingWheel::place(const Entry& entry) {
  // time_ >= 0 and entry.due > time_, so both read as unsigned keep their order.
  const std::uint64_t differ = bits_of(entry.due) ^ bits_of(time_);
  const int level = (std::bit_width(differ) - 1) / kBits;
  const int slot = static_cast<int>((bits_of(entry.due) >> (level * kBits)) & (kSlots - 1));
  push(head(level, slot), entry);
  occupied_[level].set(slot);
}

void TimingWheel::take_slot(int level, int slot, std::vector<Entry>& out) {
  Block* chain = std::exchange(head(level, slot), nullptr);
  occupied_[level].reset(slot);
  for (Block* block = chain; block; block = block->next) {
    out.insert(out.end(), entries(block), entries(block) + block->count);
    count_ -= block->count;
  }
  free_chain(chain);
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
    while (occupied_[level].any()) {
      take_slot(level, occupied_[level].first(), out);
    }
  }
  // At that level, slots before the new time's are behind it too; its own slot straddles it.
  const int straddled = static_cast<int>((bits_of(now) >> (top * kBits)) & (kSlots - 1));
  while (occupied_[top].any() && occupied_[top].first() < straddled) {
    take_slot(top, occupied_[top].first(), out);
  }
  time_ = now;
  if (occupied_[top].test(straddled)) {
    // Its entries share the new time's bits down to this level, so those not yet due go lower,
    // never back into this slot. A block is handed back once read through: the entries it
    // passes on may fill it again.
    Block* chain = std::exchange(head(top, straddled), nullptr);
    occupied_[top].reset(straddled);
    while (chain) {
      Block* next = chain->next;
      const Entry* held = entries(chain);
      for (std::uint32_t i = 0; i < chain->count; ++i) {
        const Entry& entry = held[i];
        if (entry.due <= now) {
          out.push_back(entry);
          --count_;
        } else {
          place(entry);
        }
      }
      free_block(chain);
      chain = next;
    }
  }
}

void TimingWheel::clear() {
  for (int i = 0; i < kLevels * kSlots; ++i) {
    free_chain(std::exchange(heads_[i], nullptr));
  }
  occupied_.fill({});
  ready_.clear();
  count_ = 0;
  earliest_.reset();
  earliest_known_ = true;
}

}  // namespace engine
