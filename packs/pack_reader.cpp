// Finding the packs in an add-on file and checking each as the game would before it imports.
#include "packs/pack_reader.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/io/files.hpp"
#include "packs/json_text.hpp"
#include "packs/staging.hpp"

namespace packs {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Opens an add-on file as a zip archive, decides whether it holds a world or packs, and builds an
// Addon whose Pack records list entries to be read later. find_packs() picks the folders and
// nested archives, read_pack() turns a folder into a checked Pack, and the pack's source number
// tells archive_of() which archive to open again when a file is wanted. Nested archives are first
// written to a scratch folder and share one slot for the open archive, so a pointer to one lasts
// only until another nested archive is asked for. One refused pack ends the whole reading.
constexpr std::string_view kManifest = "manifest.json";
// Deeper than this below the file's root, a manifest.json is part of a pack, not a pack.
constexpr std::size_t kMaxManifestDepth = 2;

// Depth is the number of slashes: "manifest.json" is 0, "dragon_bp/manifest.json" is 1.
std::size_t depth_of(std::string_view name) {
  return static_cast<std::size_t>(std::count(name.begin(), name.end(), '/'));
}

// The character before the suffix must be a slash, so "bp/manifest.json" counts and
// "my_manifest.json" does not. The size test comes first because it keeps that index inside the
// name.
bool is_manifest(std::string_view name) {
  return name == kManifest || (name.size() > kManifest.size() && name.ends_with(kManifest) &&
                               name[name.size() - kManifest.size() - 1] == '/');
}

// The English text of a header name given as a translation key ("pack.name"), from the pack's
// texts/en_US.lang; the name itself otherwise.
std::string display_name(ZipArchive& archive, const std::string& root, const std::string& name) {
  // A key has a dot and no space. A plain name such as "v1.2" passes this test too, but keeps its
  // text when the language file has no line for it.
  if (name.find(' ') != std::string::npos || name.find('.') == std::string::npos) {
    return name;
  }
  const ArchiveEntry* lang = archive.find(root + "texts/en_US.lang");
  if (lang == nullptr) {
    return name;
  }
  // A language file that cannot be read costs only the translation; the pack is still accepted
  // under its raw name.
  Checked<std::string> text = archive.read_text(*lang);
  if (!text) {
    return name;
  }
  // The "=" is part of the search text, so the key "pack.name" does not match a line for
  // "pack.name2".
  const std::string key = name + "=";
  std::size_t start = 0;
  const std::string& t = text.value();
  while (start < t.size()) {
    std::size_t end = t.find('\n', start);
    end = end == std::string::npos ? t.size() : end;
    std::string line = t.substr(start, end - start);
    if (line.starts_with(key)) {
      std::string value = line.substr(key.size());
      // The value ends at a tab, carriage return or "#", and trailing spaces go after that:
      // "pack.name=Dragons \t# title" gives "Dragons". A value left empty falls back to the key.
      value = value.substr(0, value.find_first_of("\t\r#"));
      while (!value.empty() && value.back() == ' ') {
        value.pop_back();
      }
      return value.empty() ? name : value;
    }
    start = end + 1;
  }
  return name;
}

// skins.json as the game reads it: a list of skins, each with its texture in the pack and a
// humanoid geometry.
Checked<void> check_skins(ZipArchive& archive, const Pack& pack, const std::string& root) {
  const std::string where = pack.where + "skins.json";
  const ArchiveEntry* entry = archive.find(root + "skins.json");
  if (entry == nullptr) {
    return Refusal{Reason::BadContent, archive.file(), "a skin pack without skins.json"};
  }
  const std::string text = TRY(archive.read_text(*entry));
  JsonProblem trouble;
  const std::optional<json> doc = parse_json(text, trouble);
  if (!doc) {
    return Refusal{Reason::BadContent, archive.file(), where + ": " + trouble.what};
  }
  // A document that is not an object yields end() here, so the first test below stops before the
  // iterator is dereferenced.
  const auto skins = doc->is_object() ? doc->find("skins") : doc->end();
  if (skins == doc->end() || !skins->is_array() || skins->empty()) {
    return Refusal{Reason::BadContent, archive.file(), where + " lists no skins"};
  }
  for (std::size_t i = 0; i < skins->size(); ++i) {
    const json& skin = (*skins)[i];
    const std::string which = where + ": skin " + std::to_string(i + 1);
    if (!skin.is_object()) {
      return Refusal{Reason::BadContent, archive.file(), which + " is not an object"};
    }
    const auto texture = skin.find("texture");
    const auto geometry = skin.find("geometry");
    if (texture == skin.end() || !texture->is_string()) {
      return Refusal{Reason::BadContent, archive.file(),
                     which + " has no \"texture\" text" +
                         (texture == skin.end() ? "" : ", but " + describe(*texture))};
    }
    const std::string& name = texture->get_ref<const std::string&>();
    // Texture paths are relative to the pack's folder, so the root is put in front for the lookup:
    // "red.png" in "skins/" is sought as "skins/red.png".
    if (name.empty() || !is_safe_entry_name(name) || archive.find(root + name) == nullptr) {
      return Refusal{Reason::BadContent, archive.file(),
                     where + ": the texture " + quote(name) + " is not in the pack"};
    }
    // Only the prefix is checked: "geometry.humanoid.custom" passes, "humanoid.custom" does not.
    if (geometry == skin.end() || !geometry->is_string() ||
        !geometry->get_ref<const std::string&>().starts_with("geometry.")) {
      return Refusal{Reason::BadContent, archive.file(),
                     where + ": " + quote(name) + " has no geometry" +
                         (geometry == skin.end() ? "" : " (" + describe(*geometry) + ")")};
    }
  }
  return {};
}

// The pointers refer to entries owned by the archive that was searched, so a Found must not be
// used after that archive is closed.
struct Found {
  std::vector<std::string> roots;           // prefixes holding a manifest.json
  std::vector<const ArchiveEntry*> nested;  // .mcpack files outside every root
};

// Works in two passes, because the shallowest depth has to be known before a root can be chosen.
// With "bp/manifest.json" and "bp/sub/manifest.json" the shallowest is 1, so only "bp/" is a root;
// "rp/manifest.json" beside it would be a second one.
Found find_packs(const ZipArchive& archive, bool allow_nested) {
  std::optional<std::size_t> shallowest;
  for (const ArchiveEntry& e : archive.entries()) {
    if (!e.folder && is_manifest(e.name) && depth_of(e.name) <= kMaxManifestDepth) {
      shallowest = std::min(shallowest.value_or(depth_of(e.name)), depth_of(e.name));
    }
  }
  Found found;
  for (const ArchiveEntry& e : archive.entries()) {
    if (!e.folder && is_manifest(e.name) && shallowest && depth_of(e.name) == *shallowest) {
      // Cutting off the file name leaves the slash on: "bp/manifest.json" gives "bp/", and a
      // manifest at the top gives "". The slash keeps "bp/" from also matching files in "bp2/".
      found.roots.push_back(e.name.substr(0, e.name.size() - kManifest.size()));
    }
  }
  if (!allow_nested) {
    return found;
  }
  for (const ArchiveEntry& e : archive.entries()) {
    // Every name starts with "", so a manifest at the top of the archive claims all entries and
    // leaves no nested packs.
    const bool in_root = std::any_of(found.roots.begin(), found.roots.end(),
                                     [&e](const std::string& r) { return e.name.starts_with(r); });
    if (is_nested_pack(e) && !in_root) {
      found.nested.push_back(&e);
    }
  }
  return found;
}

// The root must come from find_packs() on this same archive, since the manifest entry is
// dereferenced without a test. The source is only stored, for archive_of() to use later.
Checked<Pack> read_pack(ZipArchive& archive, const std::string& root, const std::string& where,
                        std::size_t source) {
  Pack pack;
  pack.source = source;
  pack.where = where;
  const ArchiveEntry* manifest = archive.find(root + std::string(kManifest));
  const std::string text = TRY(archive.read_text(*manifest));
  Checked<Manifest> parsed = parse_manifest(text, where + std::string(kManifest));
  if (!parsed) {
    // The parser does not know the archive, so its refusal is copied and given the file name here.
    Refusal refusal = parsed.error();
    refusal.file = archive.file();
    return refusal;
  }
  pack.manifest = std::move(parsed.value());
  pack.name = display_name(archive, root, pack.manifest.name);
  for (const ArchiveEntry& e : archive.entries()) {
    if (!e.folder && e.name.starts_with(root)) {
      // The entry is copied into the pack, so it stays usable after a nested archive is closed and
      // opened again.
      pack.files.push_back({e.name.substr(root.size()), e});
      pack.bytes += e.size;
    }
  }
  // The kind comes from the manifest's modules, so this can run only once the manifest is stored.
  if (pack.kind() == PackKind::Skin) {
    TRY(check_skins(archive, pack, root));
  }
  return pack;
}

// Only the name is lowered, so the tail must be given in lower case: "Castle.MCWORLD" matches
// ".mcworld". The cast is needed because std::tolower is undefined for negative char values.
bool ends_with_lower(std::string_view name, std::string_view tail) {
  if (name.size() < tail.size()) {
    return false;
  }
  return std::equal(
      tail.begin(), tail.end(), name.end() - static_cast<long>(tail.size()),
      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The folder of a world's level.dat: the archive's root or one folder down, as the game
// exports and accepts a world.
std::optional<std::string> world_root(const ZipArchive& archive) {
  std::optional<std::string> root;
  for (const ArchiveEntry& e : archive.entries()) {
    const bool level = e.name == "level.dat" || e.name.ends_with("/level.dat");
    if (!e.folder && level && depth_of(e.name) <= 1) {
      std::string folder = e.name.substr(0, e.name.size() - std::string_view("level.dat").size());
      // The shortest folder wins, so a level.dat at the top ("") beats one in "castle/". Between
      // folders of equal length the first entry stays.
      if (!root || folder.size() < root->size()) {
        root = std::move(folder);
      }
    }
  }
  return root;
}

// A world: every file below its level.dat, named by levelname.txt as the game names it.
Pack read_world(ZipArchive& archive, const std::string& root, const std::string& file) {
  Pack pack;
  pack.world = true;
  pack.where = root;
  for (const ArchiveEntry& e : archive.entries()) {
    if (!e.folder && e.name.starts_with(root)) {
      pack.files.push_back({e.name.substr(root.size()), e});
      pack.bytes += e.size;
    }
  }
  std::string name;
  if (const ArchiveEntry* level_name = archive.find(root + "levelname.txt")) {
    // A levelname.txt that is missing, unreadable or blank on its first line is no refusal; the
    // name then comes from the file, "castle.mcworld" giving "castle".
    if (Checked<std::string> text = archive.read_text(*level_name)) {
      name = text.value().substr(0, text.value().find_first_of("\r\n"));
    }
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
    name.pop_back();
  }
  pack.name = name.empty() ? fs::path(file).stem().string() : name;
  pack.manifest.name = pack.name;
  return pack;
}

// Unpacks a nested .mcpack into `scratch` under a name of its own, for the Addon to open when
// its packs are read.
Checked<fs::path> unpack_nested(ZipArchive& outer, const ArchiveEntry& entry,
                                const fs::path& scratch) {
  const fs::path path = scratch / (".nested-" + unique_suffix() + ".mcpack");
  // A failed write concerns the scratch disk, so it is reported through write_refusal() with the
  // entry's name. Other refusals concern the archive and pass through unchanged.
  if (auto unpacked = outer.extract(entry, path, engine::io::Durability::Flushed); !unpacked) {
    const Refusal& refusal = unpacked.error();
    return refusal.reason == Reason::WriteFailed
               ? write_refusal(outer.file(), "cannot unpack " + entry.name, refusal.detail)
               : refusal;
  }
  return path;
}

// The game imports a pack whose dependency the file holds at a lower version than it asks for
// (the packs then run together as they are), so that is a note for the log, not a refusal.
std::vector<std::string> older_dependencies(const std::vector<Pack>& packs,
                                            const std::string& file) {
  std::map<std::string, const Pack*> by_uuid;
  for (const Pack& p : packs) {
    // emplace() keeps the first pack of a UUID; read_addon() has already refused duplicates when
    // it calls this.
    by_uuid.emplace(p.manifest.uuid, &p);
  }
  std::vector<std::string> notes;
  for (const Pack& p : packs) {
    for (const Dependency& d : p.manifest.dependencies) {
      const auto needed = by_uuid.find(d.uuid);
      // Script modules have an empty UUID and are skipped. A dependency on a pack outside this
      // file is not found and gives no note.
      if (!d.uuid.empty() && needed != by_uuid.end() &&
          needed->second->manifest.version < d.version) {
        notes.push_back(file + ": " + quote(p.name) + " asks for " + quote(needed->second->name) +
                        " " + d.version.to_string() + "; the file holds the older " +
                        needed->second->manifest.version.to_string() +
                        ", which the game takes as it is");
      }
    }
  }
  return notes;
}

}  // namespace

// The open archive is closed before its file is removed. The error_code overload keeps a failed
// removal from throwing out of the destructor. An Addon that was moved from has an empty nested
// list and so removes nothing.
Addon::~Addon() {
  open_.reset();
  for (const Nested& n : nested_) {
    std::error_code ignored;
    fs::remove(n.path, ignored);
  }
}

std::uint64_t Addon::bytes() const {
  std::uint64_t total = 0;
  for (const Pack& p : packs_) {
    total += p.bytes;
  }
  return total;
}

Checked<ZipArchive*> Addon::archive_of(const Pack& pack) {
  // Sources count from 1 for nested archives, so source n is nested_[n - 1] and 0 is left for the
  // file itself.
  if (pack.source == 0) {
    return top_.get();
  }
  if (open_source_ != pack.source) {
    open_.reset();
    // Cleared before the open, so that a failure leaves no archive marked as open and the next
    // call tries again.
    open_source_ = 0;
    const Nested& n = nested_.at(pack.source - 1);
    open_ = TRY(ZipArchive::open(n.path, n.file, n.budget));
    open_source_ = pack.source;
  }
  return open_.get();
}

Checked<void> Addon::stream(const Pack& pack, const PackFile& file,
                            const std::function<Checked<void>(std::span<const std::byte>)>& sink) {
  ZipArchive* archive = TRY(archive_of(pack));
  return archive->stream(file.entry, sink);
}

Checked<std::string> Addon::read_text(const Pack& pack, const PackFile& file) {
  ZipArchive* archive = TRY(archive_of(pack));
  return archive->read_text(file.entry);
}

Checked<Addon> read_addon(const fs::path& path, const std::string& file, const fs::path& scratch) {
  Addon addon;
  addon.file_ = file;
  addon.top_ = TRY(ZipArchive::open(path, file));
  ZipArchive& archive = *addon.top_;

  const Found found = find_packs(archive, true);
  // A world is a world by its name or, unnamed, by a level.dat where no pack lies.
  const std::optional<std::string> level = world_root(archive);
  // The .mcworld ending decides even when packs lie inside. This returns before the UUID check
  // below, which a world could not take part in, having no manifest.
  if (ends_with_lower(file, ".mcworld") || (found.roots.empty() && found.nested.empty() && level)) {
    if (!level) {
      return Refusal{Reason::BadContent, file, "a world without level.dat"};
    }
    addon.packs_.push_back(read_world(archive, *level, file));
    return addon;
  }
  for (const std::string& root : found.roots) {
    addon.packs_.push_back(TRY(read_pack(archive, root, root, 0)));
  }
  if (found.nested.size() > kMaxNestedPacks) {
    return Refusal{Reason::TooManyEntries, file,
                   std::to_string(found.nested.size()) + " packs inside it, more than " +
                       std::to_string(kMaxNestedPacks)};
  }
  // Nested archives share the file's budget: what they unpack counts with everything else.
  std::uint64_t used = archive.declared_bytes();
  for (const ArchiveEntry* e : found.nested) {
    // The packed .mcpack files are taken out of the sum, because their own contents are added
    // instead as each is opened.
    used -= e->size;
  }
  const std::uint64_t budget = unpacked_budget(fs::file_size(path));
  for (const ArchiveEntry* e : found.nested) {
    fs::path unpacked = TRY(unpack_nested(archive, *e, scratch));
    // Recorded right after unpacking, so that a later refusal still has the Addon's destructor
    // remove the file. With a budget of 1000 and 100 used, the first archive gets 900; if it
    // declares 400, the next gets 500. The test avoids an unsigned wraparound once the budget is
    // used up.
    addon.nested_.push_back({std::move(unpacked),
                             file + " > " + fs::path(e->name).filename().string(),
                             budget > used ? budget - used : 1});
    const std::size_t source = addon.nested_.size();
    // archive_of() looks only at the source, so an otherwise empty Pack is enough to open the
    // archive.
    Pack probe;
    probe.source = source;
    ZipArchive& inner = *TRY(addon.archive_of(probe));
    used += inner.declared_bytes();
    // Nested packs are not looked for again, so an .mcpack within an .mcpack is not opened.
    const Found inside = find_packs(inner, false);
    if (inside.roots.empty()) {
      return Refusal{Reason::NoManifest, file, "in " + e->name};
    }
    for (const std::string& root : inside.roots) {
      // A pack at the top of "rp.mcpack" gets the place "rp.mcpack/", which makes its manifest
      // "rp.mcpack/manifest.json" in refusals.
      addon.packs_.push_back(TRY(read_pack(inner, root, e->name + "/" + root, source)));
    }
  }
  if (addon.packs_.empty()) {
    return Refusal{Reason::NoManifest, file, ""};
  }

  std::map<std::string, const Pack*> by_uuid;
  for (const Pack& p : addon.packs_) {
    // The pointers into packs_ hold because no pack is added from here on.
    if (!by_uuid.emplace(p.manifest.uuid, &p).second) {
      return Refusal{Reason::DuplicatePack, file, quote(p.name) + ", " + p.manifest.uuid};
    }
  }
  addon.notes_ = older_dependencies(addon.packs_, file);
  return addon;
}

Checked<Addon> read_addon(const fs::path& path) {
  std::error_code error;
  fs::path scratch = fs::temp_directory_path(error);
  // Without a usable temporary folder, nested packs are unpacked beside the add-on itself.
  if (error) {
    scratch = path.parent_path();
  }
  return read_addon(path, path.filename().string(), scratch);
}

}  // namespace packs
