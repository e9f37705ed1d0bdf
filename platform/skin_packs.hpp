// Building a one-skin skin pack for the game out of a skin's texture: the host installs a builder
// (the pack library, on every host, phones included); the app writes nothing of the pack's
// format itself.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/elements.hpp"
#include "engine/core/result.hpp"

namespace platform {

struct SkinPackRequest {
  std::string key;  // the skin's name in the pack ("knight"): letters, digits or _
  // The skin's name by the game's language code ("en_US", "ru_RU", ...); en_US first, which is
  // also the pack's name.
  std::vector<std::pair<std::string, std::string>> names;
  std::span<const std::byte> texture;  // the skin's PNG
  engine::SkinArms arms = engine::SkinArms::FromTexture;
};

struct BuiltSkinPack {
  std::string uuid;  // the pack's header UUID: the same for the same skin on every build
  bool slim = false;
};

class SkinPackBuilder {
 public:
  virtual ~SkinPackBuilder() = default;

  // Writes the pack as an .mcpack at `path`, whole or not at all (an earlier file there stays on
  // any failure). An error says what is wrong and where: a texture that is no PNG or not a
  // skin's size, a bad key, a write that failed.
  virtual engine::Result<BuiltSkinPack> write(const SkinPackRequest& request,
                                              const std::string& path) = 0;
};

}  // namespace platform
