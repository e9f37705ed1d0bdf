// The platform's skin pack builder done with the pack library: one skin, its arms told from its
// texture, its names in the game's languages, UUIDs named after the skin so the same skin makes
// the same pack on every build and the game knows it is already installed.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/skin_packs.hpp"

namespace packs {

// A name-based UUID (version 5: SHA-1, RFC 4122) of `name` in the namespace `name_space` (a
// UUID in text form), in lower case.
std::string name_based_uuid(const std::string& name_space, std::span<const std::byte> name);

class PackSkinPackBuilder final : public platform::SkinPackBuilder {
 public:
  // The namespace of every UUID this app names after a skin.
  static constexpr const char* kNamespace = "5d0c6a8e-9a63-4f3e-b2f1-6c7e2a9b41d0";

  engine::Result<platform::BuiltSkinPack> write(const platform::SkinPackRequest& request,
                                                const std::string& path) override;
};

}  // namespace packs
