// Reading an add-on file as the game does: an .mcpack is one pack (manifest.json at the root
// or one folder down), an .mcaddon several, as folders or as nested .mcpack files; an .mcworld
// is one world (level.dat at the root or one folder down). Everything is checked before
// anything is unpacked; the entries stay in their archives until they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "packs/archive.hpp"
#include "packs/manifest.hpp"
#include "packs/refusal.hpp"

namespace packs {

// More .mcpack files than this inside one .mcaddon is refused: the largest real add-ons hold a
// few dozen, and each is unpacked to the disk to be read.
constexpr std::size_t kMaxNestedPacks = 1000;

struct PackFile {
  std::string path;  // inside the pack, relative to its manifest's folder
  ArchiveEntry entry;
};

struct Pack {
  Manifest manifest;
  std::string name;   // the header name, or its English text when the header names a key
  std::string where;  // where the pack lies in the file: "dragon_bp/", "rp.mcpack", "" (root)
  // The archive it is read from: 0 the file itself, n the file's nth nested .mcpack.
  std::size_t source = 0;
  std::vector<PackFile> files;  // folders left out; manifest.json included
  std::uint64_t bytes = 0;      // unpacked
  bool world = false;           // a world (.mcworld): no manifest, the name from levelname.txt

  PackKind kind() const { return world ? PackKind::World : manifest.kind(); }
};

// An opened add-on file: its packs, and the archives they are read from. At most one nested
// .mcpack is open at a time; the others wait as files in the scratch folder, removed with the
// Addon.
class Addon {
 public:
  Addon() = default;
  Addon(Addon&&) = default;
  Addon& operator=(Addon&&) = default;
  ~Addon();

  const std::string& file() const { return file_; }
  const std::vector<Pack>& packs() const { return packs_; }
  std::vector<Pack>& packs() { return packs_; }
  std::uint64_t bytes() const;
  // What the log should say of the file although it is imported ("... asks for ... 2.0.0; the
  // file holds the older 1.0.0 ...").
  const std::vector<std::string>& notes() const { return notes_; }

  // The archive `pack` is read from, opened (and the nested archive open before closed) when
  // it is not open yet. The pointer is valid until the next call for a pack of another archive.
  Checked<ZipArchive*> archive_of(const Pack& pack);
  // One file of a pack, in chunks, and a small one whole.
  Checked<void> stream(const Pack& pack, const PackFile& file,
                       const std::function<Checked<void>(std::span<const std::byte>)>& sink);
  Checked<std::string> read_text(const Pack& pack, const PackFile& file);

 private:
  friend Checked<Addon> read_addon(const std::filesystem::path&, const std::string&,
                                   const std::filesystem::path&);
  struct Nested {
    std::filesystem::path path;  // the unpacked .mcpack in the scratch folder
    std::string file;            // its name in refusals: "addon.mcaddon > rp.mcpack"
    std::uint64_t budget = 0;
  };
  std::string file_;
  std::unique_ptr<ZipArchive> top_;
  std::vector<Nested> nested_;
  std::size_t open_source_ = 0;  // which nested archive `open_` holds (0: none)
  std::unique_ptr<ZipArchive> open_;
  std::vector<Pack> packs_;
  std::vector<std::string> notes_;
};

// Opens and checks the add-on at `path`; `file` is its name in refusals. Nested archives are
// unpacked for reading into `scratch` (a folder on the same disk, if possible) and stay there
// until the Addon is gone.
Checked<Addon> read_addon(const std::filesystem::path& path, const std::string& file,
                          const std::filesystem::path& scratch);
Checked<Addon> read_addon(const std::filesystem::path& path);

}  // namespace packs
