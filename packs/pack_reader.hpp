// Reading an add-on file as the game does: an .mcpack is one pack (manifest.json at the root
// or one folder down), an .mcaddon several, as folders or as nested .mcpack files. Everything is
// checked before anything is unpacked; the entries stay in their archives until they are read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "packs/archive.hpp"
#include "packs/manifest.hpp"
#include "packs/refusal.hpp"

namespace packs {

struct PackFile {
  std::string path;  // inside the pack, relative to its manifest's folder
  const ArchiveEntry* entry = nullptr;
};

struct Pack {
  Manifest manifest;
  std::string name;   // the header name, or its English text when the header names a key
  std::string where;  // where the pack lies in the file: "dragon_bp/", "rp.mcpack", "" (root)
  ZipArchive* archive = nullptr;
  std::vector<PackFile> files;  // folders left out; manifest.json included
  std::uint64_t bytes = 0;      // unpacked

  PackKind kind() const { return manifest.kind(); }
};

// An opened add-on file: its packs, and the archives (nested ones included) they are read from.
class Addon {
 public:
  Addon() = default;
  Addon(Addon&&) = default;
  Addon& operator=(Addon&&) = default;

  const std::string& file() const { return file_; }
  const std::vector<Pack>& packs() const { return packs_; }
  std::vector<Pack>& packs() { return packs_; }
  std::uint64_t bytes() const;
  // What the log should say of the file although it is imported ("... asks for ... 2.0.0; the
  // file holds the older 1.0.0 ...").
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  friend Checked<Addon> read_addon(const std::filesystem::path&, const std::string&,
                                   const std::filesystem::path&);
  std::string file_;
  std::vector<std::unique_ptr<ZipArchive>> archives_;
  std::vector<Pack> packs_;
  std::vector<std::string> notes_;
};

// Opens and checks the add-on at `path`; `file` is its name in refusals. Nested archives are
// unpacked for reading into `scratch` (a folder on the same disk, if possible) and removed
// from it at once; their open handles keep them readable.
Checked<Addon> read_addon(const std::filesystem::path& path, const std::string& file,
                          const std::filesystem::path& scratch);
Checked<Addon> read_addon(const std::filesystem::path& path);

// Streams one file of a pack into the file at `target`, whole or not at all (the engine's
// atomic writer: a temporary file beside it, renamed when complete).
Checked<void> unpack_file(const Pack& pack, const PackFile& file,
                          const std::filesystem::path& target);

}  // namespace packs
