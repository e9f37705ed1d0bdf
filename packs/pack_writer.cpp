// Packs written through the deterministic zip writer, each checked as the reader checks it.
#include "packs/pack_writer.hpp"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "packs/archive.hpp"
#include "packs/zip_writer.hpp"

namespace packs {
namespace {

using nlohmann::json;

// Turns pack drafts into a list of zip entries held in memory and writes the archive only when all
// of them have passed their checks. add_pack() reads each manifest back through the parser and
// guards the file names, while the two write functions decide whether a pack lies at the top or in
// a folder of its own. skin_pack_draft() only builds a draft, which still has to go through one of
// them to be checked and written.
std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The entries of one pack under `prefix` ("" or "folder/"), after the reader's own checks.
engine::Result<void> add_pack(std::vector<ZipEntry>& entries, const PackDraft& pack,
                              const std::string& prefix, const std::string& where) {
  const std::string manifest = manifest_to_json(pack.manifest);
  Checked<Manifest> reread = parse_manifest(manifest, where + "manifest.json");
  if (!reread) {
    return engine::make_error(reread.error().message());
  }
  // A manifest can parse and still differ from the draft, so the two are compared as well.
  if (!(reread.value() == pack.manifest)) {
    return engine::make_error(where + "manifest.json: the manifest does not read back as written");
  }
  // Starting with the manifest's own name makes a draft file called "manifest.json" count as a
  // duplicate.
  std::set<std::string> names{"manifest.json"};
  entries.push_back({prefix + "manifest.json", bytes_of(manifest)});
  for (const DraftFile& f : pack.files) {
    // A name ending in a slash stands for a folder in a zip, so it cannot carry a file's data.
    if (!is_safe_entry_name(f.path) || f.path.back() == '/') {
      return engine::make_error(where + f.path + ": not a safe file name inside a pack");
    }
    if (!names.insert(f.path).second) {
      return engine::make_error(where + f.path + ": given twice (or it is the manifest)");
    }
    entries.push_back({prefix + f.path, f.data});
  }
  return {};
}

engine::Result<void> write_entries(const std::filesystem::path& path,
                                   const std::vector<ZipEntry>& entries) {
  // write_zip() reports failure by throwing; callers here expect a Result. Exceptions not derived
  // from std::runtime_error pass through.
  try {
    write_zip(path, entries);
  } catch (const std::runtime_error& e) {
    return engine::make_error(e.what());
  }
  return {};
}

// Dots and "=" are left out because they separate the parts of a language line. The unsigned char
// parameter matters, since std::isalnum is undefined for negative values.
bool is_key(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

void PackDraft::add_file(std::string path, std::vector<std::uint8_t> data) {
  files.push_back({std::move(path), std::move(data)});
}

void PackDraft::add_text(std::string path, const std::string& text) {
  files.push_back({std::move(path), bytes_of(text)});
}

engine::Result<void> write_mcpack(const std::filesystem::path& path, const PackDraft& pack) {
  std::vector<ZipEntry> entries;
  // The empty prefix puts manifest.json at the top of the archive; the draft's folder is not used.
  TRY(add_pack(entries, pack, "", path.filename().string() + ": "));
  return write_entries(path, entries);
}

engine::Result<void> write_mcaddon(const std::filesystem::path& path,
                                   const std::vector<PackDraft>& packs) {
  std::vector<ZipEntry> entries;
  std::set<std::string> folders;
  std::set<std::string> uuids;
  for (const PackDraft& pack : packs) {
    const std::string where = path.filename().string() + ": " + pack.folder + "/";
    // The folder must be a single name, because a slash would put the manifest deeper. The insert
    // comes last, so only acceptable names are recorded, and a second "rp" is refused.
    if (!is_safe_entry_name(pack.folder) || pack.folder.find('/') != std::string::npos ||
        !folders.insert(pack.folder).second) {
      return engine::make_error(where + " needs a folder name of its own");
    }
    // read_addon() refuses two packs with one UUID, so such a file could not be read back.
    if (!uuids.insert(pack.manifest.uuid).second) {
      return engine::make_error(where + " has the UUID of another pack in the add-on");
    }
    TRY(add_pack(entries, pack, pack.folder + "/", where));
  }
  if (packs.empty()) {
    return engine::make_error(path.filename().string() + ": an add-on needs at least one pack");
  }
  return write_entries(path, entries);
}

engine::Result<PackDraft> skin_pack_draft(const SkinPackDraft& draft) {
  if (!is_key(draft.serialize_name)) {
    return engine::make_error("skin pack \"" + draft.name + "\": the serialize name \"" +
                              draft.serialize_name + "\" must be letters, digits or _");
  }
  if (draft.skins.empty()) {
    return engine::make_error("skin pack \"" + draft.name + "\" has no skins");
  }
  PackDraft pack;
  Manifest& m = pack.manifest;
  m.format_version = 2;
  m.name = draft.name;
  m.description = draft.description;
  // An empty UUID gets a new one on each call, so a draft that should stay the same pack between
  // exports must carry its own.
  m.uuid = draft.uuid.empty() ? random_uuid() : draft.uuid;
  m.version = draft.version;
  m.min_engine_version = kMinEngineVersion;
  m.modules.push_back({ModuleType::SkinPack,
                       draft.module_uuid.empty() ? random_uuid() : draft.module_uuid, draft.version,
                       ""});

  json skins = json::array();
  // With the serialize name "dragons" and the key "red", the lines begin "skinpack.dragons=" and
  // "skin.dragons.red=", while skins.json holds only the bare "dragons" and "red".
  std::string lang = "skinpack." + draft.serialize_name + "=" + draft.name + "\n";
  std::set<std::string> keys;
  for (const SkinDraft& skin : draft.skins) {
    if (!is_key(skin.key) || !keys.insert(skin.key).second) {
      return engine::make_error("skin pack \"" + draft.name + "\": the skin key \"" + skin.key +
                                "\" must be letters, digits or _ and used once");
    }
    // Both geometry names start with "geometry.", which check_skins() in the reader requires.
    skins.push_back(
        {{"localization_name", skin.key},
         {"geometry", skin.slim ? "geometry.humanoid.customSlim" : "geometry.humanoid.custom"},
         {"texture", skin.texture},
         {"type", "free"}});
    lang += "skin." + draft.serialize_name + "." + skin.key + "=" + skin.display_name + "\n";
    // The image goes in under the very path that skins.json names, so the reader finds it. Two
    // skins with the same texture path add it twice, and add_pack() then refuses the draft.
    pack.add_file(skin.texture, skin.png);
  }
  const json list = {{"serialize_name", draft.serialize_name},
                     {"localization_name", draft.serialize_name},
                     {"skins", skins}};
  pack.add_text("skins.json", list.dump(2) + "\n");
  pack.add_text("texts/en_US.lang", lang);
  pack.add_text("texts/languages.json", json::array({"en_US"}).dump() + "\n");
  return pack;
}

}  // namespace packs
