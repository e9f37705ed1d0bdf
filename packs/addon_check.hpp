// The platform's add-on check done with the pack library, before the game is handed the copy.
// On a phone the game imports the file itself and knows its own formats better than any app:
// the check keeps from it only an archive that would do harm (damaged, or hostile: names that
// climb out or no disk can hold, links, far too many files, a bomb), never a pack for what its
// manifest or skins.json says (a newer format, comments, fields this app has never seen).
#pragma once

#include <filesystem>
#include <string>

#include "packs/refusal.hpp"
#include "platform/addon_check.hpp"

namespace packs {

// Opens the archive at `path` (`file_name` in refusals) and every .mcpack nested in it, checks
// their entries and reads every byte once, so that a checksum or length that does not match is
// found. A nested archive is unpacked into `scratch` for reading and removed from it at once.
Checked<void> check_addon_archive(const std::filesystem::path& path, const std::string& file_name,
                                  const std::filesystem::path& scratch);

// The check's error line: "cannot install FILE: REASON", or "cannot check FILE: ..." when the
// app's own folder had no room to unpack a nested pack (nothing is then known against the file).
std::string check_failure_text(const Refusal& refusal);

class PackAddonCheck final : public platform::AddonCheck {
 public:
  engine::Result<void> check(const std::string& path, const std::string& file_name) override;
};

}  // namespace packs
