// The add-on check: read_addon on the finished copy, nested packs unpacked beside it.
#include "packs/addon_check.hpp"

#include <filesystem>

#include "packs/pack_reader.hpp"

namespace packs {

engine::Result<void> PackAddonCheck::check(const std::string& path, const std::string& file_name) {
  const std::filesystem::path file(path);
  Checked<Addon> addon = read_addon(file, file_name, file.parent_path());
  if (!addon) {
    return engine::make_error("cannot install " + addon.refusal().message());
  }
  return {};
}

}  // namespace packs
