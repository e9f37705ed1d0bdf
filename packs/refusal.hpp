// Why the pack library refuses an archive, as data: a reason the sheets translate, the file,
// and the detail (an entry name, a line and column) that makes it precise.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/result.hpp"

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
using Checked = engine::Result<T, Refusal>;

}  // namespace packs
