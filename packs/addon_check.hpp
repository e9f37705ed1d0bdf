// The platform's add-on check done with the pack library: the copy is read as the game's
// importer reads it (archive, manifests, packs), and a refusal becomes the check's error.
#pragma once

#include "platform/addon_check.hpp"

namespace packs {

class PackAddonCheck final : public platform::AddonCheck {
 public:
  engine::Result<void> check(const std::string& path, const std::string& file_name) override;
};

}  // namespace packs
