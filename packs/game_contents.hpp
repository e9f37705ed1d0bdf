// The platform's view of what the game holds, done with the pack library: a packaged add-on is
// in the game when the game folder holds each of its packs (by UUID and kind) at the packaged
// version.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "packs/manifest.hpp"
#include "platform/game_contents.hpp"

namespace packs {

class PackGameContents final : public platform::GameContents {
 public:
  // `game_folder` tells the game's data folder (com.mojang) at the moment of asking, or none.
  PackGameContents(std::filesystem::path assets_folder,
                   std::function<std::optional<std::filesystem::path>()> game_folder);

  bool holds_addon(const std::string& file_name) override;

 private:
  struct PackagedPack {
    PackKind kind;
    std::string uuid;
    Version version;
  };
  // The packs of a packaged file, read once (a packaged file does not change while the app
  // runs); empty when it cannot be read.
  const std::vector<PackagedPack>& packaged(const std::string& file_name);

  std::filesystem::path assets_folder_;
  std::function<std::optional<std::filesystem::path>()> game_folder_;
  std::map<std::string, std::vector<PackagedPack>> packaged_;
};

}  // namespace packs
