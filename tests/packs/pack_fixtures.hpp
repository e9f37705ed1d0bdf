// Small packs for the pack library's tests: drafts whose UUIDs follow from their names (so two
// versions of one pack share them), a temporary folder, and a minimal PNG.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "packs/pack_writer.hpp"

namespace tests::packs {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "packs-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A version 4 UUID that depends only on `seed`.
inline std::string uuid_for(const std::string& seed) {
  std::uint64_t h1 = 1469598103934665603ull;
  std::uint64_t h2 = 1099511628211ull;
  for (const char c : seed) {
    h1 = (h1 ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h2 = (h2 ^ static_cast<unsigned char>(c)) * 1469598103934665603ull + 7;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) {
    int n = static_cast<int>(((i < 16 ? h1 : h2) >> ((i % 16) * 4)) & 15);
    if (i == 12) {
      n = 4;
    } else if (i == 16) {
      n = 8 | (n & 3);
    }
    if (i == 8 || i == 12 || i == 16 || i == 20) {
      out += '-';
    }
    out += kHex[n];
  }
  return out;
}

inline ::packs::Manifest manifest_for(const std::string& name, const std::string& role,
                                      ::packs::ModuleType type,
                                      std::array<std::uint32_t, 3> version) {
  ::packs::Manifest m;
  m.name = name;
  m.description = name + " " + role;
  m.uuid = uuid_for(name + role);
  m.version = {version};
  m.min_engine_version = ::packs::kMinEngineVersion;
  m.modules.push_back({type, uuid_for(name + role + "module"), {version}, ""});
  return m;
}

// A resource pack in folder "<name>_rp" with a texture list and a texture.
inline ::packs::PackDraft resource_draft(const std::string& name,
                                         std::array<std::uint32_t, 3> version) {
  ::packs::PackDraft d;
  d.manifest = manifest_for(name, "rp", ::packs::ModuleType::Resources, version);
  d.folder = name + "_rp";
  for (char& c : d.folder) {
    c = c == ' ' ? '_' : c;
  }
  d.add_text("textures/item_texture.json", "{\"texture_data\": {}}\n");
  d.add_text("textures/items/wand.png", "not really a png");
  return d;
}

// A behaviour pack in folder "<name>_bp" that depends on resource_draft(name, version).
inline ::packs::PackDraft behaviour_draft(const std::string& name,
                                          std::array<std::uint32_t, 3> version) {
  ::packs::PackDraft d;
  d.manifest = manifest_for(name, "bp", ::packs::ModuleType::Data, version);
  d.manifest.dependencies.push_back({uuid_for(name + "rp"), "", {version}, ""});
  d.folder = name + "_bp";
  for (char& c : d.folder) {
    c = c == ' ' ? '_' : c;
  }
  d.add_text("entities/dragon.json", "{\"dragon\": 1}\n");
  return d;
}

inline std::vector<std::uint8_t> tiny_png() {
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
}

// Every file under `folder` with its bytes, and every folder ("name/"), so any change shows;
// nothing for a folder that is not there.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  if (!std::filesystem::exists(folder)) {
    return out;
  }
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(item.path(), folder).generic_string();
    if (item.is_directory()) {
      out[name + "/"] = "";
    } else {
      const std::vector<std::uint8_t> bytes = read_bytes(item.path());
      out[name] = std::string(bytes.begin(), bytes.end());
    }
  }
  return out;
}

}  // namespace tests::packs
