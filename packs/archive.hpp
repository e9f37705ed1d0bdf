// A zip archive opened for reading, every entry checked before anything is read: safe names, no
// links, a sane number of entries and a sane unpacked size. Entries are read in chunks.
#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/files.hpp"
#include "packs/refusal.hpp"

namespace packs {

// The largest real archive measured holds 21,043 entries: the game's own vanilla resource and
// behaviour packs with its sample packs in one .mcaddon (the vanilla resource pack alone is
// 17,975 files). Almost five times that leaves room for bigger packs to come; zip bombs are
// refused by what they unpack to (kMaxExpansion), not by how many files they hold. Every entry
// costs at least 46 bytes of the archive's index, so 100,000 need a file of 4.6 MB or more.
constexpr std::size_t kMaxEntries = 100000;
// Deflate reaches about 1000:1 on zeros and under 10:1 on textures and JSON; an archive that
// claims to unpack to more than this many times its size is a zip bomb or a lie.
constexpr std::uint64_t kMaxExpansion = 100;
// Small archives may unpack to this much whatever their size (a few kilobytes of JSON and
// blank textures compress far better than 100:1).
constexpr std::uint64_t kExpansionAllowance = 16ull << 20;
// No pack is larger than this unpacked.
constexpr std::uint64_t kMaxUnpackedBytes = 4ull << 30;
// File systems hold names of at most 255 bytes per part (ext4, f2fs, FAT's long names), and
// whole paths of 4,096 bytes; the game folder's own path takes some of that.
constexpr std::size_t kMaxNamePartBytes = 255;
constexpr std::size_t kMaxNameBytes = 3072;
// manifest.json, skins.json and .lang files are read whole; they are never this large.
constexpr std::size_t kMaxSmallFileBytes = 1u << 20;
// Entries are read and written in pieces of this size.
constexpr std::size_t kChunkBytes = 256u << 10;

struct ArchiveEntry {
  std::string name;  // as stored, '/' separated; folders end in '/'
  zip_uint64_t index = 0;
  std::uint64_t size = 0;  // unpacked, as the archive declares it
  bool folder = false;
};

// The budget of unpacked bytes an archive (and the archives nested in it) may use.
std::uint64_t unpacked_budget(std::uint64_t archive_bytes);

// True for an entry the game opens as a pack of its own: a file named *.mcpack, any case.
bool is_nested_pack(const ArchiveEntry& entry);

// True for a relative '/'-separated name with no empty, "." or ".." part, no backslash, no
// drive letter or colon and no control character; a trailing '/' marks a folder.
bool is_safe_entry_name(std::string_view name);

class ZipArchive {
 public:
  // Opens and checks the archive at `path`; `file` is its name in refusals. `budget` caps the
  // unpacked bytes its entries declare (unpacked_budget of the file's size by default).
  static Checked<std::unique_ptr<ZipArchive>> open(const std::filesystem::path& path,
                                                   std::string file, std::uint64_t budget = 0);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::string& file() const { return file_; }
  const std::vector<ArchiveEntry>& entries() const { return entries_; }
  const ArchiveEntry* find(std::string_view name) const;
  std::uint64_t declared_bytes() const { return declared_bytes_; }

  // Reads a small entry whole (at most kMaxSmallFileBytes).
  Checked<std::string> read_text(const ArchiveEntry& entry);
  // Passes the entry's bytes to `sink` in chunks of at most kChunkBytes; the sink's refusal
  // ends the read. A checksum or length mismatch is refused as damage.
  Checked<void> stream(const ArchiveEntry& entry,
                       const std::function<Checked<void>(std::span<const std::byte>)>& sink);
  // Writes the entry whole into a new file at `target` (the engine's atomic writer: the file
  // is there complete or not at all). A write that fails is refused as WriteFailed with the
  // system's message as its detail; a damaged entry as damage.
  Checked<void> extract(const ArchiveEntry& entry, const std::filesystem::path& target,
                        engine::io::Durability durability);

 private:
  ZipArchive(zip_t* zip, std::string file) : zip_(zip), file_(std::move(file)) {}
  Refusal damaged(const std::string& what) const;

  zip_t* zip_;
  std::string file_;
  std::vector<ArchiveEntry> entries_;
  std::uint64_t declared_bytes_ = 0;
  std::unique_ptr<std::byte[]> buffer_;
};

}  // namespace packs
