// Writing packs: an .mcpack (one pack at the root) or an .mcaddon (one folder per pack), the
// manifest written from the model so that the reader reads back exactly what was written.
// Archives are the same bytes on every run (entries in name order, one fixed timestamp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/result.hpp"
#include "packs/manifest.hpp"

namespace packs {

struct DraftFile {
  std::string path;  // inside the pack, '/' separated
  std::vector<std::uint8_t> data;
};

// A pack to be written: its manifest and every other file in it.
struct PackDraft {
  Manifest manifest;
  std::string folder;  // its folder in an .mcaddon; unused in an .mcpack
  std::vector<DraftFile> files;

  void add_file(std::string path, std::vector<std::uint8_t> data);
  void add_text(std::string path, const std::string& text);
};

// Writes one pack with manifest.json at the archive's root. The file at `path` is replaced only
// when the archive is complete. Refuses a draft the reader would refuse (a bad manifest, an
// unsafe or doubled file name, a manifest.json among the files).
engine::Result<void> write_mcpack(const std::filesystem::path& path, const PackDraft& pack);
// Writes several packs, each in its own folder (PackDraft::folder, a bare name).
engine::Result<void> write_mcaddon(const std::filesystem::path& path,
                                   const std::vector<PackDraft>& packs);

// One skin of a skin pack.
struct SkinDraft {
  std::string key;           // its localization name in skins.json ("knight"): letters, digits, _
  std::string display_name;  // what the game shows ("Knight")
  std::string texture;       // file name in the pack ("knight.png")
  std::vector<std::uint8_t> png;  // 64x64 RGBA
  bool slim = false;              // slim (three-pixel) arms
};

struct SkinPackDraft {
  std::string name;  // the pack's header name
  std::string description;
  std::string serialize_name;  // the pack's key in skins.json and texts/*.lang ("PixelHeroes")
  std::string uuid;            // empty: a fresh one
  std::string module_uuid;     // empty: a fresh one
  Version version{{1, 0, 0}};
  std::vector<SkinDraft> skins;
};

// The game's version a new pack asks for at least.
inline const Version kMinEngineVersion{{1, 21, 0}};

// The skin pack as the game reads it: a format 2 manifest with one skin_pack module, skins.json
// ("geometry.humanoid.custom" or "geometry.humanoid.customSlim"), the textures, and
// texts/en_US.lang with texts/languages.json naming the pack and each skin.
engine::Result<PackDraft> skin_pack_draft(const SkinPackDraft& draft);

}  // namespace packs
