// Writing zip archives (the .mcaddon and .mcpack files) that are the same bytes on every build:
// entries in name order, one fixed timestamp, fixed permissions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace packs {

struct ZipEntry {
  std::string name;  // relative path inside the archive, '/' separated
  std::vector<std::uint8_t> data;
};

// Writes the archive with a directory entry for every folder the entries lie in. The file at
// path is replaced only when the archive is complete; on failure it is left as it was.
void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

}  // namespace packs
