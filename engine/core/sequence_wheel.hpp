// The timing wheel that holds the scheduler's timed waits: hierarchical, keyed by due tick, so a
// wait goes in and a due one comes out in constant time, whatever the number sleeping.
//
// Level L has 1024 slots, each 1024^L ticks wide. An entry sits at the level of the highest group
// of ten bits in which its due tick differs from the wheel's time, in the slot that group names:
// everything at level L shares the wheel time's bits above that group, so the slots of a level
// need no wrap-around, and every entry at a lower level is due before every entry at a higher
// one. Moving the time forward takes out whole slots that lie behind it and re-places (cascades)
// only the entries of the one slot per frame that straddles it, each at a lower level than
// before: an entry cascades at most once per level in its life. Ten bits a level rather than six
// (the kernel's choice) because frames are milliseconds apart: level 1's slots are a millisecond
// wide, level 2's a second, so a wait of a second to a quarter of an hour cascades once, where six
// bits a level would re-place it two or three times on its way down.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/time.hpp"

namespace engine {

class TimingWheel {
 public:
  // A timed wait: its due tick and the task it belongs to (slot and wait generation).
  struct Entry {
    Ticks due;
    std::uint32_t slot;
    std::uint32_t generation;
  };

  // O(1). An entry due at or before the wheel's time comes out at the next take_due.
  void insert(const Entry& entry);

  // Appends every entry due at or before `now` to `out`, in no particular order, and moves the
  // wheel's time to `now` (never back: a `now` behind it only takes what is due by then).
  void take_due(Ticks now, std::vector<Entry>& out);

  // The earliest due tick among the entries `live` accepts; entries it refuses are dropped. The
  // answer is kept until an insert, a take_due or forget() can change it.
  template <typename Live>
  std::optional<Ticks> earliest(Live live);

  // An entry due at `due` is no longer live (its task ended): the kept earliest may be it.
  void forget(Ticks due) {
    if (earliest_known_ && earliest_ && *earliest_ == due) {
      earliest_known_ = false;
    }
  }

  TimingWheel() = default;
  TimingWheel(const TimingWheel&) = delete;
  TimingWheel& operator=(const TimingWheel&) = delete;

  void clear();
  std::size_t size() const { return count_; }
  Ticks time() const { return time_; }

 private:
  static constexpr int kBits = 10;
  static constexpr int kSlots = 1 << kBits;
  static constexpr int kLevels = (64 + kBits - 1) / kBits;  // enough for every 64-bit tick
  static constexpr int kWords = kSlots / 64;

  // Which slots of a level hold entries: a bit per slot and a bit per non-zero word, so finding
  // the first one reads two words.
  struct Occupied {
    std::array<std::uint64_t, kWords> words{};
    std::uint32_t summary = 0;
    void set(int slot) {
      words[slot >> 6] |= std::uint64_t{1} << (slot & 63);
      summary |= std::uint32_t{1} << (slot >> 6);
    }
    void reset(int slot) {
      std::uint64_t& word = words[slot >> 6];
      word &= ~(std::uint64_t{1} << (slot & 63));
      if (word == 0) {
        summary &= ~(std::uint32_t{1} << (slot >> 6));
      }
    }
    bool test(int slot) const { return (words[slot >> 6] >> (slot & 63)) & 1; }
    bool any() const { return summary != 0; }
    // The first non-empty slot; only when any().
    int first() const {
      const int word = __builtin_ctz(summary);
      return word * 64 + __builtin_ctzll(words[word]);
    }
  };
  static_assert(kWords <= 32, "the summary has a bit per word");

  // A slot's entries sit in a chain of fixed blocks taken from the wheel's own pool, not in a
  // vector per slot: a slot that fills and empties never copies its entries to grow, a slot taken
  // whole hands its blocks back instead of moving them, and a freed block is the next one filled,
  // so the wheel's memory is about the size of what it holds and mostly warm (a vector per slot
  // keeps the storage it once grew to: at a hundred thousand sleeping, megabytes that are cold by
  // the time the slot comes round again).
  // A slot's first block holds three entries in one cache line, the later ones 63 in 1 KiB: most
  // near slots hold one or two (a thousand of them a millisecond wide), the far ones thousands,
  // which are then read through a short chain of long blocks.
  struct Block {
    Block* next;
    std::uint32_t count;
    std::uint32_t capacity;
  };
  static constexpr std::uint32_t kSmallEntries = 3;
  static constexpr std::uint32_t kLargeEntries = 63;
  struct alignas(64) SmallBlock {
    Block header;
    Entry entries[kSmallEntries];
  };
  struct alignas(64) LargeBlock {
    Block header;
    Entry entries[kLargeEntries];
  };
  static_assert(sizeof(SmallBlock) == 64 && sizeof(LargeBlock) == 1024);
  static constexpr std::size_t kBlocksPerChunk = 64;

  static Entry* entries(Block* block) {
    // Both kinds are standard-layout with the header first, so the header's address is theirs.
    return block->capacity == kSmallEntries ? reinterpret_cast<SmallBlock*>(block)->entries
                                            : reinterpret_cast<LargeBlock*>(block)->entries;
  }

  // Places an entry due after time_.
  void place(const Entry& entry);
  void push(Block*& chain, const Entry& entry);
  Block* new_block(bool small);
  // Hands a block back; the next push of its kind reuses it first, while it is warm.
  void free_block(Block* block) {
    Block*& list = block->capacity == kSmallEntries ? free_small_ : free_large_;
    block->next = list;
    list = block;
  }
  void free_chain(Block* chain);
  // Moves every entry of the slot to `out` and empties it.
  void take_slot(int level, int slot, std::vector<Entry>& out);

  Block*& head(int level, int slot) { return heads_[level * kSlots + slot]; }

  // The chain of each slot, level after level (on the heap: 56 KiB).
  std::unique_ptr<Block*[]> heads_ = std::make_unique<Block*[]>(kLevels * kSlots);
  std::array<Occupied, kLevels> occupied_{};
  std::vector<Entry> ready_;                                 // due at or before time_
  std::vector<std::unique_ptr<SmallBlock[]>> small_chunks_;  // every block, owned
  std::vector<std::unique_ptr<LargeBlock[]>> large_chunks_;
  Block* free_small_ = nullptr;  // blocks not in a slot
  Block* free_large_ = nullptr;
  std::size_t count_ = 0;
  Ticks time_ = 0;
  std::optional<Ticks> earliest_;
  bool earliest_known_ = true;  // an empty wheel has no earliest entry
};

template <typename Live>
std::optional<Ticks> TimingWheel::earliest(Live live) {
  if (earliest_known_) {
    return earliest_;
  }
  std::optional<Ticks> best;
  std::size_t kept = 0;
  for (const Entry& entry : ready_) {
    if (live(entry)) {
      ready_[kept++] = entry;
      if (!best || entry.due < *best) {
        best = entry.due;
      }
    }
  }
  count_ -= ready_.size() - kept;
  ready_.resize(kept);
  // Everything in the ready list is due before anything in the wheel, and everything at a level
  // before everything at a higher one.
  for (int level = 0; level < kLevels && !best; ++level) {
    while (occupied_[level].any() && !best) {
      const int slot = occupied_[level].first();
      Block* chain = std::exchange(head(level, slot), nullptr);
      while (chain) {
        const Entry* held = entries(chain);
        for (std::uint32_t i = 0; i < chain->count; ++i) {
          const Entry& entry = held[i];
          if (live(entry)) {
            push(head(level, slot), entry);
            if (!best || entry.due < *best) {
              best = entry.due;
            }
          } else {
            --count_;
          }
        }
        Block* next = chain->next;
        free_block(chain);  // read through; the next push may reuse it
        chain = next;
      }
      if (!head(level, slot)) {
        occupied_[level].reset(slot);
      }
    }
  }
  earliest_ = best;
  earliest_known_ = true;
  return best;
}

}  // namespace engine
