// The add-on check: the archive and its nested .mcpack files opened, checked and read through.
#include "packs/addon_check.hpp"

#include <unistd.h>

#include <atomic>
#include <memory>

#include "engine/io/files.hpp"
#include "packs/archive.hpp"
#include "packs/json_text.hpp"
#include "packs/pack_reader.hpp"

namespace packs {
namespace {

namespace fs = std::filesystem;

// Reads the entry through: libzip checks its length and checksum as it goes.
Checked<void> read_through(ZipArchive& archive, const ArchiveEntry& entry) {
  return archive.stream(entry, [](std::span<const std::byte>) { return Checked<void>(); });
}

std::atomic<unsigned> g_counter{0};

// The nested archive `entry` of `outer`, unpacked into `scratch` and opened; the file is
// removed at once (the open archive keeps it readable).
Checked<std::unique_ptr<ZipArchive>> open_nested(ZipArchive& outer, const ArchiveEntry& entry,
                                                 const fs::path& scratch, std::uint64_t budget) {
  const fs::path path = scratch / (".addon-check-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(g_counter.fetch_add(1)) + ".mcpack");
  const std::string name = fs::path(entry.name).filename().string();
  // The app's own folder full or shut is not the game's: the system's words, no path.
  const auto unpack_failed = [&](const std::string& message) {
    const std::size_t colon = message.rfind(": ");
    return Refusal{Reason::WriteFailed, outer.file(),
                   quote(name) + " could not be unpacked to be checked" +
                       (colon == std::string::npos ? "" : ": " + message.substr(colon + 2))};
  };
  if (auto unpacked = outer.extract(entry, path, engine::io::Durability::Flushed); !unpacked) {
    const Refusal& refusal = unpacked.error();
    return refusal.reason == Reason::WriteFailed ? unpack_failed(refusal.detail) : refusal;
  }
  Checked<std::unique_ptr<ZipArchive>> nested =
      ZipArchive::open(path, outer.file() + " > " + name, budget);
  std::error_code ignored;
  fs::remove(path, ignored);
  return nested;
}

}  // namespace

Checked<void> check_addon_archive(const fs::path& path, const std::string& file_name,
                                  const fs::path& scratch) {
  const std::unique_ptr<ZipArchive> top = TRY(ZipArchive::open(path, file_name));
  ZipArchive& archive = *top;
  // Nested archives share the file's budget of unpacked bytes, as the importer counts it.
  std::uint64_t used = archive.declared_bytes();
  for (const ArchiveEntry& e : archive.entries()) {
    used -= is_nested_pack(e) ? e.size : 0;
  }
  std::error_code error;
  const std::uint64_t budget = unpacked_budget(fs::file_size(path, error));
  for (const ArchiveEntry& e : archive.entries()) {
    if (e.folder) {
      continue;
    }
    if (!is_nested_pack(e)) {
      TRY(read_through(archive, e));
      continue;
    }
    // One nested archive open at a time.
    const std::unique_ptr<ZipArchive> nested =
        TRY(open_nested(archive, e, scratch, budget > used ? budget - used : 1));
    ZipArchive& inner = *nested;
    used += inner.declared_bytes();
    for (const ArchiveEntry& n : inner.entries()) {
      if (!n.folder) {
        TRY(read_through(inner, n));
      }
    }
  }
  return {};
}

std::string check_failure_text(const Refusal& refusal) {
  if (refusal.reason == Reason::WriteFailed) {
    return "cannot check " + refusal.file + ": " + shown_detail(refusal.detail);
  }
  return "cannot install " + refusal.message();
}

engine::Result<void> PackAddonCheck::check(const std::string& path, const std::string& file_name) {
  const fs::path file(path);
  Checked<void> checked = check_addon_archive(file, file_name, file.parent_path());
  if (!checked) {
    return engine::make_error(check_failure_text(checked.error()));
  }
  return {};
}

}  // namespace packs
