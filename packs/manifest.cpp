// Reading, checking and writing manifest.json, formats 1 and 2, with nlohmann-json.
#include "packs/manifest.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

namespace packs {
namespace {

using nlohmann::json;

struct ModuleName {
  ModuleType type;
  std::string_view name;
};

constexpr ModuleName kModuleNames[] = {
    {ModuleType::Data, "data"},
    {ModuleType::Script, "script"},
    {ModuleType::ClientData, "client_data"},
    {ModuleType::Resources, "resources"},
    {ModuleType::Interface, "interface"},
    {ModuleType::SkinPack, "skin_pack"},
    {ModuleType::WorldTemplate, "world_template"},
};

Refusal problem(Reason reason, const std::string& where, const std::string& what) {
  return Refusal{reason, "", where + ": " + what};
}

// Line and column (from 1) of the byte at `offset`, counting UTF-8 characters in the line.
std::pair<std::size_t, std::size_t> line_and_column(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return {line, column};
}

// nlohmann's message without its "[json.exception...] parse error at ...: " prefix.
std::string syntax_message(const json::parse_error& e) {
  std::string what = e.what();
  const std::size_t column = what.find("column ");
  const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

Checked<std::string> read_uuid(const json& object, const std::string& where,
                               const std::string& field) {
  const auto found = object.find("uuid");
  if (found == object.end()) {
    return problem(Reason::BadUuid, where, field + " has no \"uuid\"");
  }
  if (!found->is_string() || !is_uuid(found->get<std::string>())) {
    return problem(Reason::BadUuid, where, field + " \"uuid\" is not a UUID: " + found->dump());
  }
  return lower(found->get<std::string>());
}

Checked<Version> read_version(const json& value, const std::string& where,
                              const std::string& field) {
  if (!value.is_array() || value.size() != 3 ||
      !std::all_of(value.begin(), value.end(), [](const json& p) {
        return p.is_number_unsigned() && p.get<std::uint64_t>() <= 0xFFFFFFFFu;
      })) {
    return problem(Reason::BadManifest, where,
                   field + " must be three whole numbers such as [1, 0, 0], not " + value.dump());
  }
  Version v;
  for (std::size_t i = 0; i < 3; ++i) {
    v.parts[i] = value[i].get<std::uint32_t>();
  }
  return v;
}

Checked<Version> required_version(const json& object, const std::string& where,
                                  const std::string& field) {
  const auto found = object.find("version");
  if (found == object.end()) {
    return problem(Reason::BadManifest, where, field + " has no \"version\"");
  }
  return read_version(*found, where, field + " \"version\"");
}

Checked<std::string> optional_text(const json& object, const char* key, const std::string& where,
                                   const std::string& field) {
  const auto found = object.find(key);
  if (found == object.end()) {
    return std::string();
  }
  if (!found->is_string()) {
    return problem(Reason::BadManifest, where, field + " \"" + key + "\" must be a text");
  }
  return found->get<std::string>();
}

Checked<Module> read_module(const json& m, const std::string& where, std::size_t index) {
  const std::string field = "module " + std::to_string(index + 1);
  if (!m.is_object()) {
    return problem(Reason::BadManifest, where, field + " is not an object");
  }
  const auto type = m.find("type");
  if (type == m.end() || !type->is_string()) {
    return problem(Reason::BadManifest, where, field + " has no \"type\"");
  }
  const std::optional<ModuleType> known = module_type_from_name(type->get<std::string>());
  if (!known) {
    return problem(Reason::UnknownModule, where,
                   "module type \"" + type->get<std::string>() + "\"");
  }
  Module module;
  module.type = *known;
  Checked<std::string> uuid = read_uuid(m, where, field);
  PACKS_TRY(uuid);
  module.uuid = uuid.value();
  Checked<Version> version = required_version(m, where, field);
  PACKS_TRY(version);
  module.version = version.value();
  Checked<std::string> description = optional_text(m, "description", where, field);
  PACKS_TRY(description);
  module.description = description.value();
  return module;
}

Checked<Dependency> read_dependency(const json& d, const std::string& where, std::size_t index,
                                    int format_version) {
  const std::string field = "dependency " + std::to_string(index + 1);
  if (!d.is_object()) {
    return problem(Reason::BadManifest, where, field + " is not an object");
  }
  Dependency dependency;
  const auto module_name = d.find("module_name");
  if (module_name != d.end() && format_version >= 2) {
    if (!module_name->is_string() || module_name->get<std::string>().empty()) {
      return problem(Reason::BadManifest, where, field + " \"module_name\" must be a name");
    }
    dependency.module_name = module_name->get<std::string>();
    const auto version = d.find("version");
    if (version != d.end() && version->is_string()) {
      dependency.module_version = version->get<std::string>();
      return dependency;
    }
    Checked<Version> v = required_version(d, where, field);
    PACKS_TRY(v);
    dependency.version = v.value();
    return dependency;
  }
  Checked<std::string> uuid = read_uuid(d, where, field);
  PACKS_TRY(uuid);
  dependency.uuid = uuid.value();
  Checked<Version> version = required_version(d, where, field);
  PACKS_TRY(version);
  dependency.version = version.value();
  return dependency;
}

json version_json(const Version& v) {
  return json::array({v.parts[0], v.parts[1], v.parts[2]});
}

}  // namespace

std::string Version::to_string() const {
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
}

std::string_view module_type_name(ModuleType type) {
  for (const ModuleName& m : kModuleNames) {
    if (m.type == type) {
      return m.name;
    }
  }
  return "?";
}

std::optional<ModuleType> module_type_from_name(std::string_view name) {
  for (const ModuleName& m : kModuleNames) {
    if (m.name == name) {
      return m.type;
    }
  }
  return std::nullopt;
}

PackKind kind_of_module(ModuleType type) {
  switch (type) {
    case ModuleType::Data:
    case ModuleType::Script:
    case ModuleType::ClientData:
      return PackKind::Behavior;
    case ModuleType::Resources:
    case ModuleType::Interface:
      return PackKind::Resource;
    case ModuleType::SkinPack:
      return PackKind::Skin;
    case ModuleType::WorldTemplate:
      return PackKind::WorldTemplate;
  }
  return PackKind::Resource;
}

std::string_view kind_words(PackKind kind) {
  switch (kind) {
    case PackKind::Behavior:
      return "behaviour pack";
    case PackKind::Resource:
      return "resource pack";
    case PackKind::Skin:
      return "skin pack";
    case PackKind::WorldTemplate:
      return "world template";
    case PackKind::World:
      return "world";
  }
  return "pack";
}

std::string_view kind_folder(PackKind kind) {
  switch (kind) {
    case PackKind::Behavior:
      return "behavior_packs";
    case PackKind::Resource:
      return "resource_packs";
    case PackKind::Skin:
      return "skin_packs";
    case PackKind::WorldTemplate:
      return "world_templates";
    case PackKind::World:
      return "minecraftWorlds";
  }
  return "resource_packs";
}

PackKind Manifest::kind() const {
  return modules.empty() ? PackKind::Resource : kind_of_module(modules.front().type);
}

bool is_uuid(std::string_view text) {
  static constexpr std::size_t kDashes[] = {8, 13, 18, 23};
  if (text.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = std::find(std::begin(kDashes), std::end(kDashes), i) != std::end(kDashes);
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) {
      return false;
    }
  }
  return true;
}

std::string random_uuid() {
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) {
    int n = nibble(device);
    if (i == 12) {
      n = 4;  // version 4: random
    } else if (i == 16) {
      n = 8 | (n & 3);  // the RFC 4122 variant
    }
    if (i == 8 || i == 12 || i == 16 || i == 20) {
      out += '-';
    }
    out += kHex[n];
  }
  return out;
}

Checked<Manifest> parse_manifest(std::string_view text, const std::string& where) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    const auto [line, column] = line_and_column(text, e.byte == 0 ? 0 : e.byte - 1);
    return problem(Reason::BadManifest, where,
                   "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                       syntax_message(e));
  }
  if (!doc.is_object()) {
    return problem(Reason::BadManifest, where, "it is not a JSON object");
  }
  Manifest manifest;
  const auto format = doc.find("format_version");
  if (format == doc.end() || !format->is_number_integer()) {
    return problem(Reason::BadManifest, where, "\"format_version\" is missing");
  }
  manifest.format_version = format->get<int>();
  if (manifest.format_version != 1 && manifest.format_version != 2) {
    return problem(Reason::BadManifest, where,
                   "format version " + format->dump() + " is not 1 or 2");
  }

  const auto header = doc.find("header");
  if (header == doc.end() || !header->is_object()) {
    return problem(Reason::BadManifest, where, "\"header\" is missing");
  }
  const auto name = header->find("name");
  if (name == header->end() || !name->is_string() || name->get<std::string>().empty()) {
    return problem(Reason::BadManifest, where, "the header has no \"name\"");
  }
  manifest.name = name->get<std::string>();
  Checked<std::string> description = optional_text(*header, "description", where, "the header");
  PACKS_TRY(description);
  manifest.description = description.value();
  Checked<std::string> uuid = read_uuid(*header, where, "the header");
  PACKS_TRY(uuid);
  manifest.uuid = uuid.value();
  Checked<Version> version = required_version(*header, where, "the header");
  PACKS_TRY(version);
  manifest.version = version.value();
  if (const auto engine = header->find("min_engine_version"); engine != header->end()) {
    Checked<Version> v = read_version(*engine, where, "\"min_engine_version\"");
    PACKS_TRY(v);
    manifest.min_engine_version = v.value();
  }

  const auto modules = doc.find("modules");
  if (modules == doc.end() || !modules->is_array() || modules->empty()) {
    return problem(Reason::BadManifest, where, "\"modules\" is missing or empty");
  }
  std::set<std::string> ids{manifest.uuid};
  for (std::size_t i = 0; i < modules->size(); ++i) {
    Checked<Module> module = read_module((*modules)[i], where, i);
    PACKS_TRY(module);
    if (!ids.insert(module.value().uuid).second) {
      return problem(Reason::BadUuid, where,
                     "module " + std::to_string(i + 1) + " reuses the UUID " + module.value().uuid);
    }
    if (kind_of_module(module.value().type) !=
        kind_of_module(manifest.modules.empty() ? module.value().type : manifest.modules[0].type)) {
      return problem(Reason::BadManifest, where,
                     "it mixes a " + std::string(module_type_name(manifest.modules[0].type)) +
                         " module with a " + std::string(module_type_name(module.value().type)) +
                         " module");
    }
    manifest.modules.push_back(std::move(module.value()));
  }

  if (const auto deps = doc.find("dependencies"); deps != doc.end()) {
    if (!deps->is_array()) {
      return problem(Reason::BadManifest, where, "\"dependencies\" must be a list");
    }
    for (std::size_t i = 0; i < deps->size(); ++i) {
      Checked<Dependency> d = read_dependency((*deps)[i], where, i, manifest.format_version);
      PACKS_TRY(d);
      manifest.dependencies.push_back(std::move(d.value()));
    }
  }
  return manifest;
}

std::string manifest_to_json(const Manifest& m) {
  json header = {{"name", m.name},
                 {"description", m.description},
                 {"uuid", m.uuid},
                 {"version", version_json(m.version)}};
  if (m.min_engine_version) {
    header["min_engine_version"] = version_json(*m.min_engine_version);
  }
  json modules = json::array();
  for (const Module& module : m.modules) {
    json entry = {{"type", module_type_name(module.type)},
                  {"uuid", module.uuid},
                  {"version", version_json(module.version)}};
    if (!module.description.empty()) {
      entry["description"] = module.description;
    }
    modules.push_back(std::move(entry));
  }
  json doc = {{"format_version", m.format_version}, {"header", header}, {"modules", modules}};
  if (!m.dependencies.empty()) {
    json deps = json::array();
    for (const Dependency& d : m.dependencies) {
      if (d.module_name.empty()) {
        deps.push_back({{"uuid", d.uuid}, {"version", version_json(d.version)}});
      } else if (!d.module_version.empty()) {
        deps.push_back({{"module_name", d.module_name}, {"version", d.module_version}});
      } else {
        deps.push_back({{"module_name", d.module_name}, {"version", version_json(d.version)}});
      }
    }
    doc["dependencies"] = std::move(deps);
  }
  return doc.dump(2) + "\n";
}

bool operator==(const Module& a, const Module& b) {
  return a.type == b.type && a.uuid == b.uuid && a.version == b.version &&
         a.description == b.description;
}

bool operator==(const Dependency& a, const Dependency& b) {
  return a.uuid == b.uuid && a.module_name == b.module_name && a.version == b.version &&
         a.module_version == b.module_version;
}

bool operator==(const Manifest& a, const Manifest& b) {
  return a.format_version == b.format_version && a.name == b.name &&
         a.description == b.description && a.uuid == b.uuid && a.version == b.version &&
         a.min_engine_version == b.min_engine_version && a.modules == b.modules &&
         a.dependencies == b.dependencies;
}

}  // namespace packs
