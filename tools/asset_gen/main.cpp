// asset_gen: draws the pictures and builds the add-on packs of the packaged assets folder.
// Usage: asset_gen <pack sources folder> <output folder> <declared output file>...
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "packs/archive.hpp"
#include "packs/manifest.hpp"
#include "packs/pack_writer.hpp"
#include "tools/asset_gen/icon.hpp"
#include "tools/asset_gen/pictures.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace asset_gen {
namespace {

// Turns a folder of pack sources and the drawn pictures into packaged PNG files and pack archives,
// or, with --icons, writes the app icon in several sizes. In the main mode run reads the layout,
// draws the pictures, compares the output names with the declared ones, then builds a draft for
// each pack with its pictures added, and only after that starts writing. Helpers report trouble by
// throwing an exception whose message names the file or entry concerned; main prints it and
// returns 1.
std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error(path.string() + ": cannot open for reading");
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw std::runtime_error(path.string() + ": read failed");
  }
  return bytes;
}

// Writes beside the target and renames over it, so a failed run never leaves half a file.
void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  // The suffix is appended to the full name, so icon.png is written as icon.png.part in the same
  // folder and the rename stays within one directory.
  fs::path temporary = path;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check must come after it to catch late write
    // errors. It also covers a failed open, and the file is closed before it is renamed or
    // removed.
    out.close();
    if (!out) {
      // The error_code overload does not throw for a failed removal, so the write failure stays
      // the error that is reported.
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw std::runtime_error(temporary.string() + ": write failed");
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw std::runtime_error(path.string() + ": cannot replace: " + error.message());
  }
}

// A bare file or folder name: nothing that could point outside the folder it is meant for.
bool is_bare_name(const std::string& name) {
  // Both kinds of slash are refused whatever the platform, and a leading dot rules out hidden
  // names too. The empty test must come first because front() needs a character.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
         name != ".." && name.front() != '.';
}

std::string text_field(const json& object, const char* key, const std::string& where) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    throw std::runtime_error(where + ": \"" + key + "\" must be a string");
  }
  return found->get<std::string>();
}

// One entry of packs.json. The ending of file decides the archive kind: .mcpack for a single pack,
// anything else is treated as an add-on with one folder per pack.
struct PackLayout {
  std::string file;
  fs::path source;
  std::map<std::string, std::string> pictures;  // archive path -> picture name
};

// Checks the shape of packs.json and the names in it, and keeps the packs in file order. Whether
// the source folders and named pictures exist is left to read_drafts and run.
std::vector<PackLayout> read_layout(const fs::path& sources) {
  const fs::path layout_path = sources / "packs.json";
  const std::vector<std::uint8_t> bytes = read_file(layout_path);
  json layout;
  try {
    layout = json::parse(bytes.begin(), bytes.end());
  } catch (const json::parse_error& e) {
    throw std::runtime_error(layout_path.string() + ": not valid JSON: " + e.what());
  }
  if (!layout.is_object() || !layout.contains("packs") || !layout["packs"].is_array()) {
    throw std::runtime_error(layout_path.string() + ": expected an object with a \"packs\" list");
  }
  std::vector<PackLayout> packs;
  for (std::size_t i = 0; i < layout["packs"].size(); ++i) {
    const json& entry = layout["packs"][i];
    // Names the entry in error messages by its zero-based index, so the first pack is packs[0].
    const std::string where = layout_path.string() + ": packs[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      throw std::runtime_error(where + ": expected an object");
    }
    PackLayout pack;
    pack.file = text_field(entry, "file", where);
    const std::string source = text_field(entry, "source", where);
    if (!is_bare_name(pack.file) || !is_bare_name(source)) {
      throw std::runtime_error(where + ": \"file\" and \"source\" must be bare names");
    }
    pack.source = sources / source;
    if (entry.contains("pictures")) {
      if (!entry["pictures"].is_object()) {
        throw std::runtime_error(where + ": \"pictures\" must map archive paths to pictures");
      }
      for (const auto& [path, picture] : entry["pictures"].items()) {
        if (!packs::is_safe_entry_name(path) || path.back() == '/' || !picture.is_string()) {
          throw std::runtime_error(where + ": picture entry \"" + path +
                                   "\" needs a relative archive path and a picture name");
        }
        pack.pictures[path] = picture.get<std::string>();
      }
    }
    packs.push_back(std::move(pack));
  }
  return packs;
}

bool ends_with(const std::string& s, const std::string& suffix) {
  // The size test guards the subtraction, which would wrap for a string shorter than the suffix.
  // The match is case-sensitive.
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The pack's own files (manifest.json aside), each JSON file checked so that a typo stops the
// build here rather than in the game.
std::vector<packs::DraftFile> pack_files(const fs::path& folder) {
  std::vector<packs::DraftFile> files;
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file() || item.path().filename().string().front() == '.') {
      continue;
    }
    // The path is made relative to the pack folder and given forward slashes on every platform,
    // which is the form the layout's picture paths are compared with.
    packs::DraftFile file{fs::relative(item.path(), folder).generic_string(),
                          read_file(item.path())};
    // Only the manifest at the top of the pack is left out, as read_draft supplies it in parsed
    // form; a manifest.json in a subfolder has a longer path and is kept.
    if (file.path == "manifest.json") {
      continue;
    }
    if (ends_with(file.path, ".json")) {
      try {
        // Parsed only for the exception it may throw; the draft keeps the file's original bytes.
        [[maybe_unused]] const json parsed = json::parse(file.data.begin(), file.data.end());
      } catch (const json::parse_error& e) {
        throw std::runtime_error(item.path().string() + ": not valid JSON: " + e.what());
      }
    }
    files.push_back(std::move(file));
  }
  // Directory iteration has no specified order, so sorting keeps the file order the same from one
  // machine to the next.
  std::sort(files.begin(), files.end(),
            [](const packs::DraftFile& a, const packs::DraftFile& b) { return a.path < b.path; });
  return files;
}

// The pack whose folder is `folder`, its manifest read through the pack library; a field the
// library does not model would be lost on writing, so it stops the build.
packs::PackDraft read_draft(const fs::path& folder, std::string name) {
  const fs::path manifest_path = folder / "manifest.json";
  const std::vector<std::uint8_t> bytes = read_file(manifest_path);
  const std::string text(bytes.begin(), bytes.end());
  packs::Checked<packs::Manifest> manifest = packs::parse_manifest(text, manifest_path.string());
  if (!manifest) {
    throw std::runtime_error(manifest.error().detail);
  }
  // The comparison is between parsed values, so spacing and key order may differ, but a field
  // dropped or altered on the way through the library makes the two unequal.
  if (json::parse(packs::manifest_to_json(manifest.value())) != json::parse(text)) {
    throw std::runtime_error(manifest_path.string() +
                             ": holds fields the pack library does not write; add them to it");
  }
  return packs::PackDraft{std::move(manifest.value()), std::move(name), pack_files(folder)};
}

// An .mcpack source holds manifest.json itself; an .mcaddon source one folder per pack.
std::vector<packs::PackDraft> read_drafts(const PackLayout& pack) {
  if (!fs::is_directory(pack.source)) {
    throw std::runtime_error(pack.source.string() + ": pack source folder for " + pack.file +
                             " does not exist");
  }
  std::vector<packs::PackDraft> drafts;
  // A single pack gets an empty folder name, which run takes to mean that picture paths start at
  // the pack's own root.
  if (ends_with(pack.file, ".mcpack")) {
    drafts.push_back(read_draft(pack.source, ""));
    return drafts;
  }
  std::vector<fs::path> folders;
  for (const fs::directory_entry& item : fs::directory_iterator(pack.source)) {
    // Loose files beside the pack folders are passed over; each folder found must hold a
    // manifest.json, or read_draft throws.
    if (item.is_directory()) {
      folders.push_back(item.path());
    }
  }
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    drafts.push_back(read_draft(folder, folder.filename().string()));
  }
  if (drafts.empty()) {
    throw std::runtime_error(pack.source.string() + ": no pack folders for " + pack.file);
  }
  return drafts;
}

// Compares the two sets in both directions and gathers every mismatch before throwing, so one run
// shows the whole list.
void check_declared(const std::set<std::string>& produced, const std::set<std::string>& declared) {
  std::string problems;
  for (const std::string& name : produced) {
    if (!declared.contains(name)) {
      problems += "\n  " + name + " is generated but not declared as an output";
    }
  }
  for (const std::string& name : declared) {
    if (!produced.contains(name)) {
      problems += "\n  " + name + " is declared as an output but nothing generates it";
    }
  }
  if (!problems.empty()) {
    throw std::runtime_error("the declared outputs do not match what is generated:" + problems);
  }
}

void run(const fs::path& sources, const fs::path& output, const std::set<std::string>& declared) {
  const std::vector<PackLayout> packs = read_layout(sources);
  const std::vector<Picture> pictures = draw_pictures();

  // The pointers refer to elements of pictures, which is const and lives until run ends, so they
  // stay valid throughout.
  std::map<std::string, const Picture*> by_name;
  std::set<std::string> produced;
  auto produce = [&produced](const std::string& name) {
    if (!produced.insert(name).second) {
      throw std::runtime_error(name + " is generated twice");
    }
  };
  for (const Picture& p : pictures) {
    // Every picture can be looked up by name, but only packaged ones count as outputs; the rest
    // reach the output folder solely inside packs.
    by_name[p.name] = &p;
    if (p.packaged) {
      produce(p.name);
    }
  }
  for (const PackLayout& pack : packs) {
    produce(pack.file);
  }
  check_declared(produced, declared);

  std::map<std::string, std::vector<std::uint8_t>> encoded;
  // Encodes a picture on first use and keeps the result, since several packs may use the same one.
  // The returned reference survives later insertions because std::map does not move its elements.
  // An unknown name makes at() throw, so the layout's names are checked before the call.
  auto png_of = [&](const std::string& name) -> const std::vector<std::uint8_t>& {
    auto found = encoded.find(name);
    if (found == encoded.end()) {
      found = encoded.emplace(name, encode_picture(by_name.at(name)->image)).first;
    }
    return found->second;
  };

  // Everything is gathered and checked before the first file is written, so bad sources leave
  // the previous outputs as they were.
  std::vector<std::pair<const PackLayout*, std::vector<packs::PackDraft>>> archives;
  for (const PackLayout& pack : packs) {
    std::vector<packs::PackDraft> drafts = read_drafts(pack);
    for (const auto& [path, picture] : pack.pictures) {
      if (!by_name.contains(picture)) {
        throw std::runtime_error(pack.file + ": " + path + " names picture \"" + picture +
                                 "\", which the generator does not draw");
      }
      // In an add-on the path's first folder names the pack it belongs to.
      packs::PackDraft* target = nullptr;
      std::string inner = path;
      for (packs::PackDraft& d : drafts) {
        // The slash in the prefix stops folder "a" from claiming "ab/x.png". With folder "a", the
        // path "a/textures/x.png" becomes "textures/x.png" inside that pack. Folder names hold no
        // slash, so at most one draft matches.
        if (d.folder.empty() || path.starts_with(d.folder + "/")) {
          target = &d;
          inner = d.folder.empty() ? path : path.substr(d.folder.size() + 1);
        }
      }
      if (target == nullptr) {
        throw std::runtime_error(pack.file + ": " + path + " lies in no pack folder");
      }
      const bool taken =
          std::any_of(target->files.begin(), target->files.end(),
                      [&inner](const packs::DraftFile& f) { return f.path == inner; });
      if (taken) {
        throw std::runtime_error(pack.file + ": " + path +
                                 " is both a source file and a generated picture");
      }
      target->add_file(inner, png_of(picture));
    }
    // The stored pointer refers into packs, which is not changed after loading; the drafts are
    // moved, so target must not be used beyond this point.
    archives.emplace_back(&pack, std::move(drafts));
  }

  fs::create_directories(output);
  for (const Picture& p : pictures) {
    if (p.packaged) {
      write_file(output / p.name, png_of(p.name));
    }
  }
  for (const auto& [pack, drafts] : archives) {
    const fs::path path = output / pack->file;
    // read_drafts returns exactly one draft for an .mcpack, so front() is the whole pack.
    const engine::Result<void> written = ends_with(pack->file, ".mcpack")
                                             ? packs::write_mcpack(path, drafts.front())
                                             : packs::write_mcaddon(path, drafts);
    // The writers report failure through their result, so it is turned into an exception here.
    // Files written earlier in the loop stay in place.
    if (!written) {
      throw std::runtime_error(written.error().message);
    }
  }
}

}  // namespace
}  // namespace asset_gen

// Returns 0 on success, 1 when the work fails and 2 for too few arguments. The --icons form is
// tested first, as it would otherwise be read as a pack sources folder.
int main(int argc, char** argv) {
  // The desktop's icon theme sizes: <output folder>/<size>.png for each, the drawn 256 scaled.
  if (argc == 3 && std::string(argv[1]) == "--icons") {
    try {
      const asset_gen::Image icon = asset_gen::app_icon();
      fs::create_directories(argv[2]);
      for (const int size : {48, 64, 128, 256, 512}) {
        // Enlarging needs a whole factor, so a larger size must be a multiple of 256: 512 gives 2.
        // Smaller sizes need not divide evenly, so 48 goes through resize_nearest.
        const asset_gen::Image sized =
            size == asset_gen::kAppIconSize ? icon
            : size > asset_gen::kAppIconSize
                ? asset_gen::scale_nearest(icon, size / asset_gen::kAppIconSize)
                : asset_gen::resize_nearest(icon, size, size);
        asset_gen::write_file(fs::path(argv[2]) / (std::to_string(size) + ".png"),
                              asset_gen::encode_picture(sized));
      }
    } catch (const std::exception& e) {
      std::cerr << "asset_gen: " << e.what() << '\n';
      return 1;
    }
    return 0;
  }
  if (argc < 3) {
    std::cerr << "usage: asset_gen <pack sources folder> <output folder> <declared output>...\n";
    return 2;
  }
  try {
    // The names from the fourth argument on become a set, so repeats collapse. With none given the
    // set is empty and check_declared rejects the run.
    asset_gen::run(argv[1], argv[2], std::set<std::string>(argv + 3, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "asset_gen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
