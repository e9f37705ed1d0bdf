// Reading, checking and writing manifest.json, formats 1, 2 and 3, with nlohmann-json.
#include "packs/manifest.hpp"

#include <algorithm>
#include <cctype>
#include <random>
#include <set>

#include "packs/json_text.hpp"

namespace packs {
namespace {

using nlohmann::json;

// One row ties a module type to its spelling in "type". Reading and writing both scan the same
// table, so a name that is written is also one that can be read back.
struct ModuleName {
  ModuleType type;
  std::string_view name;
};

// A type with no row here cannot be read (read_module refuses it as UnknownModule) and would be
// written as "?". Names are matched exactly, case included.
constexpr ModuleName kModuleNames[] = {
    {ModuleType::Data, "data"},
    {ModuleType::Script, "script"},
    {ModuleType::ClientData, "client_data"},
    {ModuleType::Resources, "resources"},
    {ModuleType::Interface, "interface"},
    {ModuleType::SkinPack, "skin_pack"},
    {ModuleType::WorldTemplate, "world_template"},
};

// `where` leads the message, so each refusal made here says which manifest it is about.
Refusal problem(Reason reason, const std::string& where, const std::string& what) {
  return Refusal{reason, "", where + ": " + what};
}

std::string lower(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold from byte 0x80 on.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The UUID comes back in lower case, so that later comparisons as plain strings ignore case:
// "ABCD..." in the header and "abcd..." in a module count as a reuse.
Checked<std::string> read_uuid(const json& object, const std::string& where,
                               const std::string& field) {
  const auto found = object.find("uuid");
  if (found == object.end()) {
    return problem(Reason::BadUuid, where, field + " has no \"uuid\"");
  }
  if (!found->is_string() || !is_uuid(found->get_ref<const std::string&>())) {
    return problem(Reason::BadUuid, where, field + " \"uuid\" is not a UUID: " + describe(*found));
  }
  return lower(found->get<std::string>());
}

// A whole number of a version, range-checked before it is narrowed.
std::optional<std::uint32_t> version_number(const json& value) {
  // nlohmann stores whole numbers from 0 up as unsigned, so -1 and 1.0 both fail the first test.
  // The second stops a wrap: 4294967296 would otherwise narrow to 0.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 0xFFFFFFFFu) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

// [1, 2, 0] (formats 1 and 2), "1.2.0" or "1.2.0-beta" (format 3, and read in 2 as the game
// reads it), or format 3's {"major": 1, "minor": 2, "patch": 0, "preRelease": "beta"}.
std::optional<Version> version_of(const json& value) {
  // The manifest's format version is not known here, so a text is accepted in any format.
  if (value.is_string()) {
    return parse_semver(value.get_ref<const std::string&>());
  }
  Version v;
  if (value.is_array()) {
    // Exactly three entries: [1, 0] is not filled up with zeros and [1, 0, 0, 0] is not cut short.
    if (value.size() != 3) {
      return std::nullopt;
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const std::optional<std::uint32_t> n = version_number(value[i]);
      if (!n) {
        return std::nullopt;
      }
      v.parts[i] = *n;
    }
    return v;
  }
  if (value.is_object()) {
    static constexpr const char* kParts[] = {"major", "minor", "patch"};
    for (std::size_t i = 0; i < 3; ++i) {
      // A part that is absent counts as 0, so {"major": 2} is 2.0.0, while a part that is there
      // but is no whole number fails the whole version.
      const auto part = value.find(kParts[i]);
      const std::optional<std::uint32_t> n =
          part == value.end() ? std::optional<std::uint32_t>(0) : version_number(*part);
      if (!n) {
        return std::nullopt;
      }
      v.parts[i] = *n;
    }
    if (const auto pre = value.find("preRelease"); pre != value.end()) {
      if (!pre->is_string()) {
        return std::nullopt;
      }
      // Borrows parse_semver's check by putting a dummy release in front: "beta.1" is tested as
      // "0.0.0-beta.1" and only the pre-release of the result is used. An empty text makes
      // "0.0.0-", which parse_semver rejects, so the next test lets it through separately as no
      // pre-release.
      const std::optional<Version> checked = parse_semver("0.0.0-" + pre->get<std::string>());
      if (!pre->get_ref<const std::string&>().empty() && !checked) {
        return std::nullopt;
      }
      v.pre_release = checked ? checked->pre_release : "";
    }
    return v;
  }
  return std::nullopt;
}

// Turns the bare failure of version_of into a refusal that shows the offending value.
Checked<Version> read_version(const json& value, const std::string& where,
                              const std::string& field) {
  std::optional<Version> v = version_of(value);
  if (!v) {
    return problem(Reason::BadManifest, where,
                   field + " must be three whole numbers such as [1, 0, 0] or \"1.0.0\", not " +
                       describe(value));
  }
  return *v;
}

Checked<Version> required_version(const json& object, const std::string& where,
                                  const std::string& field) {
  const auto found = object.find("version");
  if (found == object.end()) {
    return problem(Reason::BadManifest, where, field + " has no \"version\"");
  }
  return read_version(*found, where, field + " \"version\"");
}

// Only an absent key gives the empty text; a key that is there with null or a number is refused.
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

// The file's top-level object, or why there is none.
Checked<json> read_document(std::string_view text, const std::string& where, Numbers numbers) {
  JsonProblem trouble;
  std::optional<json> doc = parse_json(text, trouble, numbers);
  if (!doc) {
    return problem(Reason::BadManifest, where, trouble.what);
  }
  // The callers go straight to looking up keys, so a file holding a list or a bare value has to be
  // turned away here.
  if (!doc->is_object()) {
    return problem(Reason::BadManifest, where, "it is not a JSON object");
  }
  // Moved out, since a copy would duplicate the whole tree.
  return std::move(*doc);
}

Checked<Module> read_module(const json& m, const std::string& where, std::size_t index) {
  // Messages count from 1, so the entry at index 0 is "module 1".
  const std::string field = "module " + std::to_string(index + 1);
  if (!m.is_object()) {
    return problem(Reason::BadManifest, where, field + " is not an object");
  }
  const auto type = m.find("type");
  if (type == m.end() || !type->is_string()) {
    return problem(Reason::BadManifest, where, field + " has no \"type\"");
  }
  // One unknown type refuses the whole manifest, under its own reason, instead of skipping the
  // module.
  const std::optional<ModuleType> known = module_type_from_name(type->get<std::string>());
  if (!known) {
    return problem(Reason::UnknownModule, where, "module type " + describe(*type));
  }
  Module module;
  module.type = *known;
  module.uuid = TRY(read_uuid(m, where, field));
  module.version = TRY(required_version(m, where, field));
  module.description = TRY(optional_text(m, "description", where, field));
  return module;
}

// A dependency names either a script module (format 2 and up) or another pack by UUID. With both
// keys present, "module_name" wins and the UUID is not read. In format 1 "module_name" is ignored,
// so a UUID is required there.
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
    // A text is kept exactly as written and not passed through parse_semver, so "beta" is accepted
    // too; `version` then keeps its default. A list or an object takes the path below and fills
    // `version` instead, leaving `module_version` empty. manifest_to_json tells the two apart by
    // that.
    if (version != d.end() && version->is_string()) {
      dependency.module_version = version->get<std::string>();
      return dependency;
    }
    dependency.version = TRY(required_version(d, where, field));
    return dependency;
  }
  dependency.uuid = TRY(read_uuid(d, where, field));
  dependency.version = TRY(required_version(d, where, field));
  return dependency;
}

// A version as the manifest's format writes it: a list before format 3 (unless it has a
// pre-release, which only a text can hold), a text from format 3.
json version_json(const Version& v, int format_version) {
  if (format_version >= 3 || !v.pre_release.empty()) {
    return v.to_string();
  }
  return json::array({v.parts[0], v.parts[1], v.parts[2]});
}

// One dot-separated identifier of a pre-release against another, as semantic versions order
// them: numbers by value and below words, words by their characters.
std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
  const auto numeric = [](std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
  };
  const bool na = numeric(a);
  const bool nb = numeric(b);
  if (na && nb) {
    // Without leading zeros the longer number is the larger one, so no conversion is needed and a
    // long run of digits cannot overflow: "007" against "10" becomes "7" against "10", one digit
    // against two. For "0" nothing but zeros is found, and std::min turns npos into the full
    // length, leaving an empty text below every other number.
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size()) {
      return a.size() <=> b.size();
    }
    // For digits of equal length the order of the characters is the order of the values.
    return a.compare(b) <=> 0;
  }
  if (na != nb) {
    return na ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return a.compare(b) <=> 0;
}

// Accepts what may follow '-' or '+' in a version: letters, digits and '-' in parts separated by
// dots, none of them empty. "beta.1" passes; "", ".1", "beta." and "a..b" do not.
bool is_identifier_list(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.' ||
      text.find("..") != std::string_view::npos) {
    return false;
  }
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
  });
}

}  // namespace

std::string Version::to_string() const {
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
         std::to_string(parts[2]) + (pre_release.empty() ? "" : "-" + pre_release);
}

std::strong_ordering Version::operator<=>(const Version& other) const {
  // Part by part, written out: std::array's <=> is missing from libc++ 13 (the browser build's).
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Compared as numbers, so 1.10.0 is newer than 1.9.0.
    if (parts[i] != other.parts[i]) {
      return parts[i] <=> other.parts[i];
    }
  }
  // `true` orders above `false`, so an empty pre-release wins over "beta", and two empty ones are
  // equal.
  if (pre_release.empty() || other.pre_release.empty()) {
    // A release is newer than any of its pre-releases.
    return pre_release.empty() <=> other.pre_release.empty();
  }
  std::string_view a = pre_release;
  std::string_view b = other.pre_release;
  // Takes one identifier off each side per round and stops at the first difference: "beta.2"
  // against "beta.10" ties on "beta", then 2 is below 10.
  while (!a.empty() && !b.empty()) {
    const std::size_t da = std::min(a.find('.'), a.size());
    const std::size_t db = std::min(b.find('.'), b.size());
    if (const auto order = compare_identifier(a.substr(0, da), b.substr(0, db)); order != 0) {
      return order;
    }
    // The last identifier has no dot after it, so da + 1 would lie past the end, and remove_prefix
    // beyond the size is undefined; std::min keeps it in range.
    a.remove_prefix(std::min(da + 1, a.size()));
    b.remove_prefix(std::min(db + 1, b.size()));
  }
  // At least one side is used up by now, so the one with identifiers left is the newer: "beta" is
  // below "beta.1".
  return a.size() <=> b.size();
}

// The order of the cuts matters. What follows '+' may itself contain '-', so it goes first: in
// "1.0.0+a-b" a search for '-' first would take "b" for a pre-release. The three numbers are read
// from what remains.
std::optional<Version> parse_semver(std::string_view text) {
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    // The part after '+' must be well formed but is then dropped, so "1.0.0+5" reads as 1.0.0 and
    // is not written back.
    if (!is_identifier_list(text.substr(plus + 1))) {
      return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  Version v;
  // Only the first dash separates; later ones belong to the pre-release, so "1.0.0-rc-1" gives
  // "rc-1".
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    if (!is_identifier_list(text.substr(dash + 1))) {
      return std::nullopt;
    }
    v.pre_release = std::string(text.substr(dash + 1));
    text = text.substr(0, dash);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t dot = i < 2 ? text.find('.') : text.size();
    const std::string_view digits = text.substr(0, dot);
    if (dot == std::string_view::npos || digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      return std::nullopt;
    }
    // Ten digits at most reach this line, so std::stoull cannot overflow and throw. Ten digits can
    // still exceed 32 bits, as 9999999999 does, hence the test after it.
    const std::uint64_t n = std::stoull(std::string(digits));
    if (n > 0xFFFFFFFFu) {
      return std::nullopt;
    }
    v.parts[i] = static_cast<std::uint32_t>(n);
    text = i < 2 ? text.substr(dot + 1) : std::string_view();
  }
  return v;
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

// Several module types share a kind, and parse_manifest compares kinds, not types: "data" and
// "script" may stand in one pack, "data" and "resources" may not.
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

// These are names on disk inside the game folder, spelling and capitals included, not wording that
// can be changed freely like kind_words.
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

// The first module speaks for all, which holds for a parsed manifest because parse_manifest
// refuses mixed kinds and an empty list. A Manifest built in code without modules counts as a
// resource pack.
PackKind Manifest::kind() const {
  return modules.empty() ? PackKind::Resource : kind_of_module(modules.front().type);
}

// Checks the shape alone: 36 characters, dashes at four fixed places, hexadecimal digits of either
// case elsewhere. The version and variant digits may have any value.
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

// Draws 32 hexadecimal digits one at a time from the random device and overwrites the bits that
// the format fixes. The letters are in lower case, the form read_uuid returns.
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
      // Keeps the two low bits drawn and sets the top two to 10, so the digit is 8, 9, a or b: a
      // drawn 14 becomes 8 | 2 = 10, "a".
      n = 8 | (n & 3);  // the RFC 4122 variant
    }
    // `i` counts digits without the dashes, so 8, 12, 16 and 20 here are the text positions 8, 13,
    // 18 and 23 of is_uuid.
    if (i == 8 || i == 12 || i == 16 || i == 20) {
      out += '-';
    }
    out += kHex[n];
  }
  return out;
}

// Stops at the first problem, so the caller gets a complete manifest or a refusal, not a part of
// one. The format version is read first because the reading of dependencies depends on it.
Checked<Manifest> parse_manifest(std::string_view text, const std::string& where) {
  const json doc = TRY(read_document(text, where, Numbers::Strict));
  Manifest manifest;
  const auto format = doc.find("format_version");
  if (format == doc.end()) {
    return problem(Reason::BadManifest, where, "\"format_version\" is missing");
  }
  // Range-checked as the wide number it is: 4294967298 must not pass for 2.
  if (!format->is_number_unsigned() || format->get<std::uint64_t>() < 1 ||
      format->get<std::uint64_t>() > 3) {
    return problem(Reason::BadManifest, where,
                   "format version " + describe(*format) + " is not 1, 2 or 3");
  }
  manifest.format_version = static_cast<int>(format->get<std::uint64_t>());

  const auto header = doc.find("header");
  if (header == doc.end() || !header->is_object()) {
    return problem(Reason::BadManifest, where, "\"header\" is missing");
  }
  const auto name = header->find("name");
  if (name == header->end() || !name->is_string() || name->get<std::string>().empty()) {
    return problem(Reason::BadManifest, where, "the header has no \"name\"");
  }
  manifest.name = name->get<std::string>();
  manifest.description = TRY(optional_text(*header, "description", where, "the header"));
  manifest.uuid = TRY(read_uuid(*header, where, "the header"));
  manifest.version = TRY(required_version(*header, where, "the header"));
  // Optional, but once present it has to be readable; a malformed value is refused and not treated
  // as absent.
  if (const auto engine = header->find("min_engine_version"); engine != header->end()) {
    manifest.min_engine_version = TRY(read_version(*engine, where, "\"min_engine_version\""));
  }

  const auto modules = doc.find("modules");
  if (modules == doc.end() || !modules->is_array() || modules->empty()) {
    return problem(Reason::BadManifest, where, "\"modules\" is missing or empty");
  }
  // Starts with the header's UUID, so a module may repeat neither that nor another module's.
  // Dependencies stay out of the set, as their UUIDs refer to other packs.
  std::set<std::string> ids{manifest.uuid};
  for (std::size_t i = 0; i < modules->size(); ++i) {
    Module module = TRY(read_module((*modules)[i], where, i));
    if (!ids.insert(module.uuid).second) {
      return problem(Reason::BadUuid, where,
                     "module " + std::to_string(i + 1) + " reuses the UUID " + module.uuid);
    }
    // The first module is compared with itself and so cannot fail, which is why the message below
    // can use modules[0].
    if (kind_of_module(module.type) !=
        kind_of_module(manifest.modules.empty() ? module.type : manifest.modules[0].type)) {
      return problem(Reason::BadManifest, where,
                     "it mixes a " + std::string(module_type_name(manifest.modules[0].type)) +
                         " module with a " + std::string(module_type_name(module.type)) +
                         " module");
    }
    manifest.modules.push_back(std::move(module));
  }

  // An absent key leaves the list empty, while null is not a list and is refused.
  if (const auto deps = doc.find("dependencies"); deps != doc.end()) {
    if (!deps->is_array()) {
      return problem(Reason::BadManifest, where, "\"dependencies\" must be a list");
    }
    for (std::size_t i = 0; i < deps->size(); ++i) {
      manifest.dependencies.push_back(
          TRY(read_dependency((*deps)[i], where, i, manifest.format_version)));
    }
  }
  return manifest;
}

// Far more forgiving than parse_manifest, since it only has to recognise a pack: the UUID is the
// one field of the header that must be good. The format version, modules and dependencies are not
// looked at, and a missing name stays empty.
Checked<InstalledHeader> read_installed_header(std::string_view text, const std::string& where) {
  const json doc = TRY(read_document(text, where, Numbers::Lenient));
  const auto header = doc.find("header");
  if (header == doc.end() || !header->is_object()) {
    return problem(Reason::BadManifest, where, "\"header\" is missing");
  }
  InstalledHeader out;
  out.uuid = TRY(read_uuid(*header, where, "the header"));
  if (const auto name = header->find("name"); name != header->end() && name->is_string()) {
    out.name = name->get<std::string>();
  }
  if (const auto version = header->find("version"); version != header->end()) {
    // A version that cannot be read becomes the default one instead of making the pack
    // unrecognisable.
    out.version = version_of(*version).value_or(Version());
  }
  return out;
}

// Writes only what Manifest holds, so keys that parse_manifest passed over are lost when a file is
// read and written again.
std::string manifest_to_json(const Manifest& m) {
  json header = {{"name", m.name},
                 {"description", m.description},
                 {"uuid", m.uuid},
                 {"version", version_json(m.version, m.format_version)}};
  if (m.min_engine_version) {
    header["min_engine_version"] = version_json(*m.min_engine_version, m.format_version);
  }
  json modules = json::array();
  for (const Module& module : m.modules) {
    json entry = {{"type", module_type_name(module.type)},
                  {"uuid", module.uuid},
                  {"version", version_json(module.version, m.format_version)}};
    // Left out when empty, which optional_text reads back as the same empty text.
    if (!module.description.empty()) {
      entry["description"] = module.description;
    }
    modules.push_back(std::move(entry));
  }
  json doc = {{"format_version", m.format_version}, {"header", header}, {"modules", modules}};
  if (!m.dependencies.empty()) {
    json deps = json::array();
    for (const Dependency& d : m.dependencies) {
      // Picks the form read_dependency would turn back into the same fields: a UUID when there is
      // no module name, the kept text if there is one, otherwise the numbers.
      if (d.module_name.empty()) {
        deps.push_back({{"uuid", d.uuid}, {"version", version_json(d.version, m.format_version)}});
      } else if (!d.module_version.empty()) {
        deps.push_back({{"module_name", d.module_name}, {"version", d.module_version}});
      } else {
        // Not as a text, which a module's dependency keeps as written.
        json version = json::array({d.version.parts[0], d.version.parts[1], d.version.parts[2]});
        // A list has no room for a pre-release, and a text would come back in `module_version`, so
        // the object form is used: 1.2.0-beta becomes major 1, minor 2, patch 0, preRelease
        // "beta".
        if (!d.version.pre_release.empty()) {
          version = {{"major", d.version.parts[0]},
                     {"minor", d.version.parts[1]},
                     {"patch", d.version.parts[2]},
                     {"preRelease", d.version.pre_release}};
        }
        deps.push_back({{"module_name", d.module_name}, {"version", std::move(version)}});
      }
    }
    doc["dependencies"] = std::move(deps);
  }
  // nlohmann's default object sorts its keys, so they come out alphabetically and not in the order
  // set above. dump() throws on text that is not valid UTF-8, which matters for a Manifest filled
  // in by code.
  return doc.dump(2) + "\n";
}

bool operator==(const Module& a, const Module& b) {
  return a.type == b.type && a.uuid == b.uuid && a.version == b.version &&
         a.description == b.description;
}

// Compares the fields as stored, so a module version kept as the text "1.0.0" differs from one
// read from [1, 0, 0].
bool operator==(const Dependency& a, const Dependency& b) {
  return a.uuid == b.uuid && a.module_name == b.module_name && a.version == b.version &&
         a.module_version == b.module_version;
}

// Modules and dependencies are compared in order, so the same entries listed differently make two
// manifests unequal, as does a different format version alone.
bool operator==(const Manifest& a, const Manifest& b) {
  return a.format_version == b.format_version && a.name == b.name &&
         a.description == b.description && a.uuid == b.uuid && a.version == b.version &&
         a.min_engine_version == b.min_engine_version && a.modules == b.modules &&
         a.dependencies == b.dependencies;
}

}  // namespace packs
