// The model of a Bedrock pack's manifest.json: what the game reads from it to place, name and
// order a pack. parse_manifest() validates as the game does and says where the text is wrong.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packs/refusal.hpp"

namespace packs {

// A three-part version ("1.2.0"), compared part by part.
struct Version {
  std::array<std::uint32_t, 3> parts{0, 0, 0};

  std::string to_string() const;
  bool operator==(const Version&) const = default;
  // Written out: a defaulted one needs std::array's <=>, which libc++ 13 (the browser build's)
  // lacks.
  std::strong_ordering operator<=>(const Version& other) const {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i] != other.parts[i]) {
        return parts[i] <=> other.parts[i];
      }
    }
    return std::strong_ordering::equal;
  }
};

// What a pack is to the game, decided by its modules; it picks the folder it goes into.
enum class PackKind { Behavior, Resource, Skin, WorldTemplate };

// A module type the game knows. Anything else makes the manifest invalid.
enum class ModuleType { Data, Script, ClientData, Resources, Interface, SkinPack, WorldTemplate };

std::string_view module_type_name(ModuleType type);
std::optional<ModuleType> module_type_from_name(std::string_view name);
PackKind kind_of_module(ModuleType type);
// "behaviour pack", "resource pack", "skin pack", "world template": as a player says it.
std::string_view kind_words(PackKind kind);
// The game data folder that holds packs of this kind ("behavior_packs", ...).
std::string_view kind_folder(PackKind kind);

struct Module {
  ModuleType type = ModuleType::Resources;
  std::string uuid;  // lower case
  Version version;
  std::string description;  // optional in the manifest; empty when absent
};

// A pack this pack needs: another pack by UUID, or (format 2) a script module by name, whose
// version is then a text such as "1.8.0-beta" and is kept as written.
struct Dependency {
  std::string uuid;  // lower case; empty for a script module
  std::string module_name;
  Version version;
  std::string module_version;
};

struct Manifest {
  int format_version = 2;
  std::string name;
  std::string description;
  std::string uuid;  // lower case
  Version version;
  std::optional<Version> min_engine_version;
  std::vector<Module> modules;
  std::vector<Dependency> dependencies;

  // The kind every module agrees on (parse_manifest guarantees one).
  PackKind kind() const;
};

// True for the 8-4-4-4-12 hexadecimal form of a UUID, either case.
bool is_uuid(std::string_view text);
// A fresh random (version 4) UUID in lower case, for packs this app makes.
std::string random_uuid();

// Parses and validates manifest text. `where` names the manifest in errors
// ("dragon_bp/manifest.json") in the refusal's detail; a syntax error gives its line and column.
// The refusal's file is left empty for the caller, who knows the archive.
Checked<Manifest> parse_manifest(std::string_view text, const std::string& where);

// The manifest as JSON text that parse_manifest reads back to an equal Manifest.
std::string manifest_to_json(const Manifest& manifest);

bool operator==(const Module& a, const Module& b);
bool operator==(const Dependency& a, const Dependency& b);
bool operator==(const Manifest& a, const Manifest& b);

}  // namespace packs
