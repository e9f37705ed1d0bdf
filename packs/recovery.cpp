// The commit journal and the recovery of a game folder after a stopped import.
#include "packs/recovery.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "packs/archive.hpp"
#include "packs/importer.hpp"
#include "packs/manifest.hpp"
#include "packs/staging.hpp"

namespace packs {
namespace {

namespace fs = std::filesystem;

// Puts a game folder right after a stopped import, and writes and reads the journal that decides
// which way recovery goes. recover takes the folder's lock and hands over to recover_locked, which
// handles the staging folders one by one: a whole journal leads to finish_with_journal, anything
// less to put_back_asides, and clear_legacy runs last. The decisions rest on the disk alone, on
// which of a pack's staged, installed and aside folders exist, so the order of renames, syncs and
// deletions matters throughout.
constexpr std::string_view kJournal = "journal";
constexpr std::string_view kJournalHeader = "addon-import-journal 1";
// Tells read_journal that nothing was cut off. It cannot clash with a pack's line, as those
// contain a '/'.
constexpr std::string_view kJournalEnd = "end";
// The folders an import moves packs into, and only those: a journal naming any other is not
// one of ours.
constexpr std::array<std::string_view, 5> kKindFolders = {
    "behavior_packs", "resource_packs", "skin_packs", "world_templates", "minecraftWorlds"};
// What earlier versions of this app left: staging and aside folders in the kind folders, and
// nested archives in the game folder itself.
constexpr std::string_view kLegacyStaging = ".addon-import-";
constexpr std::string_view kLegacyAside = ".addon-old-";
constexpr std::string_view kLegacyNested = ".nested-";

bool is_kind_folder(std::string_view kind) {
  return std::find(kKindFolders.begin(), kKindFolders.end(), kind) != kKindFolders.end();
}

// Keeps a journal's name inside its kind folder: ".." or "a/b" would lead elsewhere, and a NUL,
// which "%00" unescapes to, would end the path early in a system call.
bool is_one_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// A name on one line of the journal: '%', control characters and bytes above 0x7e as %XX.
std::string escaped(std::string_view name) {
  std::string out;
  for (const char c : name) {
    // Where char is signed, byte 0xC3 would be negative and print as more than two hex digits.
    const auto b = static_cast<unsigned char>(c);
    // A line break in a name would split its journal line, and a bare '%' would read as an escape.
    // "50%é" becomes "50%25%C3%A9", é being two bytes in UTF-8.
    if (b == '%' || b < 0x20 || b > 0x7e) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: in "a%2" the '%' is at 1 and the size is 3, so 1 + 2 >= 3 refuses
    // it, while "a%25" with size 4 passes.
    if (i + 2 >= text.size()) {
      return std::nullopt;
    }
    unsigned value = 0;
    if (std::sscanf(std::string(text.substr(i + 1, 2)).c_str(), "%2x", &value) != 1) {
      return std::nullopt;
    }
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

// symlink_status does not follow links, so a dangling link still counts as holding its name.
bool present(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The rename alone decides the result: it overwrites whatever create_directories left in error,
// and fails by itself when the parent folder is missing.
bool renamed(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  fs::rename(from, to, error);
  return !error;
}

// Makes the renames durable before recover_locked drops the journal and the staging folder. The
// set syncs a kind folder once, however many packs moved in it.
void sync_kind_folders(const fs::path& game, const std::vector<PackMove>& moves) {
  std::set<std::string> kinds;
  for (const PackMove& m : moves) {
    kinds.insert(m.kind);
  }
  for (const std::string& kind : kinds) {
    sync_folder(game / kind);
  }
  sync_folder(game);
}

// With a journal: forward when every pack is staged or in place, back otherwise.
bool finish_with_journal(const fs::path& game, const fs::path& staging,
                         const std::vector<PackMove>& moves) {
  // A single pack with neither a staged nor an installed copy turns the whole import back. An
  // empty list goes forward, as all_of is true for it.
  const bool forward = std::all_of(moves.begin(), moves.end(), [&](const PackMove& m) {
    return present(new_place(staging, m)) || present(game / m.kind / m.name);
  });
  for (const PackMove& m : moves) {
    const fs::path target = game / m.kind / m.name;
    const fs::path fresh = new_place(staging, m);
    const fs::path old = old_place(staging, m);
    if (forward) {
      if (!present(fresh)) {
        continue;  // in place already
      }
      // Stopped before this pack's turn, the target exists and old does not, so the target moves
      // aside first. Stopped between the two renames, old exists and the target does not, so the
      // staged copy goes straight in. With both there, moving the target aside would collide with
      // the replaced version already kept.
      if (present(target) && (present(old) || !renamed(target, old))) {
        continue;  // something else holds the name: left as it is
      }
      renamed(fresh, target);
    } else if (present(old)) {
      // The new version is in place where its staged copy is gone.
      if (present(target) && !present(fresh)) {
        // Frees the name for the old version; the new copy returns to staging, which
        // recover_locked deletes.
        renamed(target, fresh);
      }
      // Looked at again, as the rename above may have failed or something else may hold the name.
      if (!present(target)) {
        renamed(old, target);
      }
    }
  }
  sync_kind_folders(game, moves);
  return forward;
}

// Without a journal: every aside folder whose pack is missing goes back.
std::size_t put_back_asides(const fs::path& game, const fs::path& staging) {
  std::size_t put_back = 0;
  std::vector<PackMove> moves;
  std::error_code error;
  // With an error code passed, a missing "old" folder gives an empty range instead of an
  // exception: the import was stopped before it moved anything aside.
  for (const fs::directory_entry& kind : fs::directory_iterator(staging / "old", error)) {
    const std::string kind_name = kind.path().filename().string();
    if (!is_kind_folder(kind_name)) {
      continue;
    }
    for (const fs::directory_entry& pack : fs::directory_iterator(kind.path(), error)) {
      const PackMove m{kind_name, pack.path().filename().string()};
      // An installed pack wins over its aside copy, which then goes with the staging folder.
      if (!present(game / m.kind / m.name) && renamed(pack.path(), game / m.kind / m.name)) {
        moves.push_back(m);
        ++put_back;
      }
    }
  }
  if (!moves.empty()) {
    sync_kind_folders(game, moves);
  }
  return put_back;
}

// The manifest of the pack in `folder`, if it reads.
std::optional<Manifest> pack_manifest(const fs::path& folder) {
  std::ifstream in(folder / "manifest.json", std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string text(kMaxSmallFileBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the buffer to the bytes that came, so that a short file brings no trailing NULs into the
  // parser.
  text.resize(static_cast<std::size_t>(in.gcount()));
  Checked<Manifest> manifest = parse_manifest(text, "manifest.json");
  if (!manifest) {
    return std::nullopt;
  }
  return std::move(manifest.value());
}

// What earlier versions left: their staging folders and nested archives go; an aside folder
// goes back under a free name unless its pack is installed.
std::size_t clear_legacy(const fs::path& game) {
  std::size_t put_back = 0;
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(game, error)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with(kLegacyNested) && name.ends_with(".mcpack")) {
      fs::remove(item.path(), error);
    }
  }
  for (const std::string_view kind : kKindFolders) {
    const fs::path folder = game / kind;
    // Asides are judged only after the whole folder is read: directory order is unspecified, so an
    // aside may be listed before the installed pack that shares its UUID.
    std::vector<fs::path> asides;
    std::set<std::string> uuids;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
      const std::string name = item.path().filename().string();
      if (name.starts_with(kLegacyStaging)) {
        std::error_code ignored;
        fs::remove_all(item.path(), ignored);
      } else if (name.starts_with(kLegacyAside)) {
        asides.push_back(item.path());
      } else if (!name.starts_with(".")) {
        if (auto manifest = pack_manifest(item.path())) {
          uuids.insert(manifest->uuid);
        }
      }
    }
    for (const fs::path& aside : asides) {
      const std::optional<Manifest> manifest = pack_manifest(aside);
      std::error_code ignored;
      if (manifest && uuids.contains(manifest->uuid)) {
        fs::remove_all(aside, ignored);
        continue;
      }
      const std::string base = manifest ? folder_name_for(manifest->name) : "restored_pack";
      std::string name = base;
      // With "Knight" and "Knight_2" taken, the pack goes back as "Knight_3".
      for (int n = 2; present(folder / name); ++n) {
        name = base + "_" + std::to_string(n);
      }
      if (renamed(aside, folder / name)) {
        ++put_back;
        sync_folder(folder);
      }
    }
  }
  return put_back;
}

}  // namespace

fs::path new_place(const fs::path& staging, const PackMove& move) {
  return staging / "new" / move.kind / move.name;
}

fs::path old_place(const fs::path& staging, const PackMove& move) {
  return staging / "old" / move.kind / move.name;
}

// For one skin pack the lines are "addon-import-journal 1", "skin_packs/Knight" and "end". Syncing
// the content before the rename keeps a half-written file from ever bearing the journal's name.
Checked<void> write_journal(const fs::path& staging, const std::vector<PackMove>& moves,
                            const std::string& file) {
  std::string text = std::string(kJournalHeader) + "\n";
  for (const PackMove& m : moves) {
    text += m.kind + "/" + escaped(m.name) + "\n";
  }
  text += std::string(kJournalEnd) + "\n";
  const fs::path temp = staging / "journal.part";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return write_refusal(file, "cannot write the import's journal", errno);
  }
  const ssize_t n = ::write(fd, text.data(), text.size());
  // A short write sets no errno, so it is reported as a full disk.
  const int write_error = n < 0 ? errno : ENOSPC;
  if (n != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0) {
    // Read before close, which may change errno.
    const int error_number = n != static_cast<ssize_t>(text.size()) ? write_error : errno;
    ::close(fd);
    return write_refusal(file, "cannot write the import's journal", error_number);
  }
  ::close(fd);
  if (::rename(temp.c_str(), (staging / kJournal).c_str()) != 0) {
    return write_refusal(file, "cannot write the import's journal", errno);
  }
  if (const int error_number = sync_folder(staging); error_number != 0) {
    return write_refusal(file, "cannot write the import's journal", error_number);
  }
  return {};
}

// A header followed directly by the end line gives an empty list, not std::nullopt; recover_locked
// takes the path without a journal only for the latter.
std::optional<std::vector<PackMove>> read_journal(const fs::path& staging) {
  std::ifstream in(staging / kJournal, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string line;
  if (!std::getline(in, line) || line != kJournalHeader) {
    return std::nullopt;
  }
  std::vector<PackMove> moves;
  while (std::getline(in, line)) {
    if (line == kJournalEnd) {
      return moves;
    }
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) {
      return std::nullopt;
    }
    std::optional<std::string> name = unescaped(std::string_view(line).substr(slash + 1));
    const std::string kind = line.substr(0, slash);
    // One bad line refuses the whole journal, because kind and name become paths that recovery
    // renames.
    if (!name || !is_kind_folder(kind) || !is_one_name(*name)) {
      return std::nullopt;
    }
    moves.push_back({kind, *name});
  }
  return std::nullopt;  // no end line: not whole
}

void remove_journal(const fs::path& staging) {
  std::error_code ignored;
  fs::remove(staging / kJournal, ignored);
  sync_folder(staging);
}

RecoveryReport recover_locked(const fs::path& game_folder) {
  RecoveryReport report;
  const fs::path root = game_folder / kStagingFolder;
  std::error_code error;
  // Listed first, since the loop below deletes these very entries while it runs.
  std::vector<fs::path> imports;
  for (const fs::directory_entry& item : fs::directory_iterator(root, error)) {
    imports.push_back(item.path());
  }
  for (const fs::path& staging : imports) {
    std::error_code ignored;
    if (fs::is_directory(fs::symlink_status(staging, ignored))) {
      if (const auto moves = read_journal(staging)) {
        if (finish_with_journal(game_folder, staging, *moves)) {
          ++report.rolled_forward;
        } else {
          ++report.rolled_back;
        }
        // Must come before remove_all: a staged pack deleted only in part still counts as present,
        // so a journal surviving a stop here could make the next run roll forward with it.
        remove_journal(staging);
      } else {
        report.put_back += put_back_asides(game_folder, staging);
        ++report.rolled_back;
      }
    }
    fs::remove_all(staging, ignored);
  }
  fs::remove(root, error);  // only when empty
  report.put_back += clear_legacy(game_folder);
  return report;
}

RecoveryReport recover(const fs::path& game_folder) {
  // Lives until the return, so it covers recover_locked. When it is not obtained, the report is
  // empty and changed() is false.
  std::optional<GameFolderLock> lock = GameFolderLock::try_take(game_folder);
  if (!lock) {
    return {};
  }
  return recover_locked(game_folder);
}

}  // namespace packs
