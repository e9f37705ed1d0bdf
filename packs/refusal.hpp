// Why the pack library refuses an archive, as data: a reason the sheets translate, the file,
// and the detail (an entry name, a line and column) that makes it precise.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace packs {

enum class Reason {
  NotAnArchive,    // not a zip archive at all
  Damaged,         // truncated, CRC or inflate failure, unreadable entry
  NoManifest,      // no manifest.json where the game looks for one
  BadManifest,     // manifest.json does not parse or lacks a required field
  BadUuid,         // a missing or malformed UUID
  BadContent,      // a file the game reads besides the manifest (skins.json) is wrong
  UnknownModule,   // a module type the game does not know
  UnsafeName,      // an entry name that climbs out of its folder
  BadName,         // a name no disk can hold (too long, or a file where a folder must be)
  Link,            // a symbolic link among the entries
  TooManyEntries,  // more entries than kMaxEntries
  TooLarge,        // unpacks to far more than the archive's size, or beyond the size cap
  Unsupported,     // a valid pack this importer does not install (a world template)
  BadDependency,   // a pack of the add-on needs a version of another that the add-on lacks
  DuplicatePack,   // two packs with one UUID
  OlderVersion,    // a newer version of the pack is installed
  WriteFailed,     // the game folder could not be written (disk full, permission)
  SystemLimit,     // the computer ran out of open files or memory, not the game folder's fault
};

struct Refusal {
  Reason reason = Reason::Damaged;
  std::string file;    // the archive's file name as the player knows it
  std::string detail;  // what in the archive: an entry, a pack name, a line and column

  // "<file>: <reason in plain words>" in English, for logs and flows.
  std::string message() const;
};

// English wording of a reason with its detail, without the file name.
std::string reason_text(Reason reason, const std::string& detail);
// The detail as a sheet or a log line shows it: on one line and at most kMaxDetailBytes long,
// whatever a pack's names and texts hold (each quoted value is already short).
constexpr std::size_t kMaxDetailBytes = 400;
std::string shown_detail(const std::string& detail);

// A value or the refusal that stopped it.
template <typename T>
class [[nodiscard]] Checked {
 public:
  Checked(T value) : data_(std::move(value)) {}
  Checked(Refusal refusal) : data_(std::move(refusal)) {}

  bool ok() const { return std::holds_alternative<T>(data_); }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<T>(data_); }
  const T& value() const { return std::get<T>(data_); }
  const Refusal& refusal() const { return std::get<Refusal>(data_); }

 private:
  std::variant<T, Refusal> data_;
};

template <>
class [[nodiscard]] Checked<void> {
 public:
  Checked() = default;
  Checked(Refusal refusal) : refusal_(std::move(refusal)) {}

  bool ok() const { return !refusal_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Refusal& refusal() const { return *refusal_; }

 private:
  std::optional<Refusal> refusal_;
};

}  // namespace packs

// Passes a refusal of a Checked<...> expression out of a function returning a Checked.
#define PACKS_TRY(expr)                   \
  do {                                    \
    auto&& packs_try_result_ = (expr);    \
    if (!packs_try_result_.ok()) {        \
      return packs_try_result_.refusal(); \
    }                                     \
  } while (false)
