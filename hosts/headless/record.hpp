// What a run recorded, in order, with a cursor after the entry that the previous expectation
// matched: the log lines (`expect log`), the URLs opened (`expect url`), the files handed to the
// content opener (`expect opened`) and the share sheets (`expect shared`). An expectation looks
// only at the entries after the cursor and, when it matches, moves the cursor past its match,
// so a run of expectations checks their order.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace headless {

template <typename Entry>
class Record {
 public:
  void add(Entry entry) { entries_.push_back(std::move(entry)); }

  const std::vector<Entry>& entries() const { return entries_; }
  // The entries after the cursor.
  std::span<const Entry> unread() const {
    return std::span<const Entry>(entries_).subspan(cursor_);
  }
  // The index of the first entry after the cursor for which `match` holds.
  template <typename Match>
  std::optional<std::size_t> find_unread(Match match) const {
    for (std::size_t i = cursor_; i < entries_.size(); ++i) {
      if (match(entries_[i])) {
        return i;
      }
    }
    return std::nullopt;
  }
  // Like find_unread, and moves the cursor past the match.
  template <typename Match>
  bool take(Match match) {
    const auto found = find_unread(match);
    if (found) {
      cursor_ = *found + 1;
    }
    return found.has_value();
  }

 private:
  std::vector<Entry> entries_;
  std::size_t cursor_ = 0;
};

}  // namespace headless
