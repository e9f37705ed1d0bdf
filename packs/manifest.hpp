// The model of a Bedrock pack's manifest.json: what the game reads from it to place, name and
// order a pack. parse_manifest() validates as the game does and says where the text is wrong;
// read_installed_header() only recognises a pack already in the game folder.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "packs/refusal.hpp"

namespace packs {

// A three-part version ("1.2.0"), compared part by part, with a semantic version's pre-release
// ("1.2.0-beta.1", older than "1.2.0"). A build suffix ("+abc") is not part of it.
struct Version {
  std::array<std::uint32_t, 3> parts{0, 0, 0};
  std::string pre_release;  // after the '-', empty for a release

  Version() = default;
  Version(std::array<std::uint32_t, 3> numbers, std::string pre = {})
      : parts(numbers), pre_release(std::move(pre)) {}

  std::string to_string() const;
  std::strong_ordering operator<=>(const Version& other) const;
  bool operator==(const Version& other) const = default;
};

// "1.2.0", "1.2.0-beta.1" or "1.2.0+build" as a Version; nothing for any other text.
std::optional<Version> parse_semver(std::string_view text);

// What a pack is to the game, decided by its modules; it picks the folder it goes into.
// A world (.mcworld) has no manifest and goes into a new folder of its own.
enum class PackKind { Behavior, Resource, Skin, WorldTemplate, World };

// A module type the game knows. Anything else makes the manifest invalid.
enum class ModuleType { Data, Script, ClientData, Resources, Interface, SkinPack, WorldTemplate };

std::string_view module_type_name(ModuleType type);
std::optional<ModuleType> module_type_from_name(std::string_view name);
PackKind kind_of_module(ModuleType type);
// "behaviour pack", "resource pack", "skin pack", "world template", "world": as a player says it.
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

// Formats 1 and 2 write versions as [1, 0, 0]; format 3 as "1.0.0" (either is read in any).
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

// What a pack in the game folder is known by. Read leniently (any format, comments, numbers
// too large, fields the strict reader refuses): a pack the game installed is recognised even
// when this reader could not import it, so it is never installed a second time beside itself.
struct InstalledHeader {
  std::string name;  // may be empty
  std::string uuid;  // lower case
  Version version;   // 0.0.0 when the header has none that reads
};
Checked<InstalledHeader> read_installed_header(std::string_view text, const std::string& where);

// The manifest as JSON text that parse_manifest reads back to an equal Manifest.
std::string manifest_to_json(const Manifest& manifest);

bool operator==(const Module& a, const Module& b);
bool operator==(const Dependency& a, const Dependency& b);
bool operator==(const Manifest& a, const Manifest& b);

}  // namespace packs
