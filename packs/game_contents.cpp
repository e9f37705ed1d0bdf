// A packaged add-on against the game folder: its packs read once from the package, then each
// looked up in the game folder by UUID.
#include "packs/game_contents.hpp"

#include <utility>

#include "packs/importer.hpp"
#include "packs/pack_reader.hpp"

namespace packs {

PackGameContents::PackGameContents(
    std::filesystem::path assets_folder,
    std::function<std::optional<std::filesystem::path>()> game_folder)
    : assets_folder_(std::move(assets_folder)), game_folder_(std::move(game_folder)) {}

const std::vector<PackGameContents::PackagedPack>& PackGameContents::packaged(
    const std::string& file_name) {
  const auto found = packaged_.find(file_name);
  if (found != packaged_.end()) {
    return found->second;
  }
  std::vector<PackagedPack> packs;
  // A name that leaves the assets folder is no packaged file.
  const bool plain = !file_name.empty() && file_name.find('/') == std::string::npos &&
                     file_name != "." && file_name != "..";
  if (plain) {
    if (Checked<Addon> addon = read_addon(assets_folder_ / file_name)) {
      for (const Pack& pack : addon.value().packs()) {
        packs.push_back({pack.kind(), pack.manifest.uuid, pack.manifest.version});
      }
    }
  }
  return packaged_.emplace(file_name, std::move(packs)).first->second;
}

bool PackGameContents::holds_addon(const std::string& file_name) {
  const std::optional<std::filesystem::path> game = game_folder_ ? game_folder_() : std::nullopt;
  if (!game) {
    return false;
  }
  const std::vector<PackagedPack>& packs = packaged(file_name);
  if (packs.empty()) {
    return false;
  }
  for (const PackagedPack& pack : packs) {
    const std::optional<Version> installed = installed_version(*game, pack.kind, pack.uuid);
    if (!installed || *installed != pack.version) {
      return false;
    }
  }
  return true;
}

}  // namespace packs
