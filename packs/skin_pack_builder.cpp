// The one-skin pack, in five steps: the request's key and names checked, the texture read as a
// skin (its size, its arms), the draft named after the skin, a .lang file for every language,
// and the archive written into place.
#include "packs/skin_pack_builder.hpp"

#include <uuid/uuid.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/io/files.hpp"
#include "engine/png/png.hpp"
#include "engine/skin/skin_texture.hpp"
#include "packs/pack_writer.hpp"

namespace packs {
namespace {

// "en_US": two lower-case letters, an underscore, two capitals.
bool is_language_code(const std::string& code) {
  return code.size() == 5 && std::islower(static_cast<unsigned char>(code[0])) &&
         std::islower(static_cast<unsigned char>(code[1])) && code[2] == '_' &&
         std::isupper(static_cast<unsigned char>(code[3])) &&
         std::isupper(static_cast<unsigned char>(code[4]));
}

// A .lang file's value ends at the line's end: a name with a line break would forge a key.
bool fits_one_line(const std::string& text) {
  return !text.empty() && text.find_first_of("\r\n") == std::string::npos;
}

std::vector<std::byte> as_bytes(const std::string& text) {
  std::vector<std::byte> out(text.size());
  std::memcpy(out.data(), text.data(), text.size());
  return out;
}

// The key names the skin's files and keys in the pack; the names go into .lang files, English
// (the pack's own name) first.
engine::Result<void> check_key_and_names(const platform::SkinPackRequest& request,
                                         const std::string& what) {
  const bool key_ok =
      !request.key.empty() && std::all_of(request.key.begin(), request.key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
      });
  if (!key_ok) {
    return engine::make_error(what + ": the skin key must be letters, digits or _");
  }
  if (request.names.empty() || request.names.front().first != "en_US") {
    return engine::make_error(what + " needs the skin's English (en_US) name first");
  }
  for (const auto& [code, name] : request.names) {
    if (!is_language_code(code) || !fits_one_line(name)) {
      return engine::make_error(what + ": the " + code +
                                " name must be one line, under a code like en_US");
    }
  }
  return {};
}

// The texture must be a skin the game can wear: a PNG of 64x64 (or the old 64x32). Whether its
// arms are slim, as the skin view tells them.
engine::Result<bool> read_slim_arms(const platform::SkinPackRequest& request,
                                    const std::string& what) {
  const auto file = engine::png::decode_png(request.texture);
  if (!file) {
    return engine::make_error(what + ": its texture is not a PNG picture (" + file.error().message +
                              ")");
  }
  const engine::png::Picture& texture = file.value();
  if (!engine::skin::is_skin_size(texture.width, texture.height)) {
    return engine::make_error(what + ": its texture is " + std::to_string(texture.width) + "x" +
                              std::to_string(texture.height) + "; a skin is 64x64 (or 64x32)");
  }
  const engine::skin::Pixels pixels{texture.pixels.data(), texture.width, texture.height,
                                    texture.width * 4};
  return engine::skin::resolve_arms(request.arms, pixels) == engine::skin::ArmStyle::Slim;
}

// The pack of the one skin, named in English, its UUIDs named after everything that makes the
// pack what it is, so a changed skin is a new pack and the same skin the same pack, build after
// build. The game's model tag in the skin's name says its arms, as the geometry does.
engine::Result<SkinPackDraft> draft_of(const platform::SkinPackRequest& request, bool slim,
                                       const std::string& what) {
  const std::string tag = slim ? "_customSlim" : "_custom";
  SkinPackDraft draft;
  draft.name = request.names.front().second;
  draft.description = request.names.front().second;
  draft.serialize_name = "Skin_" + request.key;
  std::vector<std::byte> identity = as_bytes("skin pack\n" + request.key + tag + "\n");
  identity.insert(identity.end(), request.texture.begin(), request.texture.end());
  draft.uuid = name_based_uuid(PackSkinPackBuilder::kNamespace, identity);
  const std::vector<std::byte> module_marker = as_bytes("module\n");
  identity.insert(identity.begin(), module_marker.begin(), module_marker.end());
  draft.module_uuid = name_based_uuid(PackSkinPackBuilder::kNamespace, identity);
  if (draft.uuid.empty() || draft.module_uuid.empty()) {
    return engine::make_error(what + ": the UUID namespace is not a UUID");
  }
  SkinDraft skin;
  skin.key = request.key + tag;
  skin.display_name = request.names.front().second;
  skin.texture = request.key + ".png";
  skin.png.resize(request.texture.size());
  std::memcpy(skin.png.data(), request.texture.data(), request.texture.size());
  skin.slim = slim;
  draft.skins.push_back(std::move(skin));
  return draft;
}

// A file of the pack the draft makes, as text.
engine::Result<std::string> text_of(const PackDraft& pack, const std::string& path) {
  for (const DraftFile& f : pack.files) {
    if (f.path == path) {
      return std::string(f.data.begin(), f.data.end());
    }
  }
  return engine::make_error("skin pack \"" + pack.manifest.name + "\": the pack library wrote no " +
                            path);
}

// The pack as the draft makes it in English, with a .lang file for every other language: the
// draft's English one written with that language's name, so the pack library alone knows the
// .lang format. texts/languages.json lists them all.
engine::Result<PackDraft> pack_of(const SkinPackDraft& draft,
                                  const platform::SkinPackRequest& request) {
  PackDraft pack = TRY(skin_pack_draft(draft));
  std::erase_if(pack.files, [](const DraftFile& f) { return f.path == "texts/languages.json"; });
  nlohmann::json languages = nlohmann::json::array();
  for (const auto& [code, name] : request.names) {
    languages.push_back(code);
    if (code == "en_US") {
      continue;
    }
    SkinPackDraft named = draft;
    named.name = name;
    named.skins.front().display_name = name;
    named.skins.front().png.clear();  // only the texts are taken
    const PackDraft in_language = TRY(skin_pack_draft(named));
    pack.add_text("texts/" + code + ".lang", TRY(text_of(in_language, "texts/en_US.lang")));
  }
  pack.add_text("texts/languages.json", languages.dump() + "\n");
  return pack;
}

// The archive is made beside the target, then written into place by the engine's atomic writer,
// which every write into the data folder goes through (and a full disk stops).
engine::Result<void> write_into_place(const PackDraft& pack, const std::string& path,
                                      const std::string& what) {
  const std::filesystem::path target(path);
  const std::filesystem::path scratch =
      target.parent_path() / ("." + target.filename().string() + ".building");
  struct Removed {
    const std::filesystem::path& file;
    ~Removed() {
      std::error_code ec;
      std::filesystem::remove(file, ec);
    }
  } removed{scratch};
  TRY(write_mcpack(scratch, pack));
  std::ifstream in(scratch, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    return engine::make_error(what + ": cannot read back " + scratch.string());
  }
  return engine::io::write_file_atomic(path, std::as_bytes(std::span(bytes)));
}

}  // namespace

std::string name_based_uuid(const std::string& name_space, std::span<const std::byte> name) {
  uuid_t ns{};
  uuid_t out{};
  if (uuid_parse(name_space.c_str(), ns) != 0) {
    return {};
  }
  uuid_generate_sha1(out, ns, reinterpret_cast<const char*>(name.data()), name.size());
  char text[37];
  uuid_unparse_lower(out, text);
  return text;
}

engine::Result<platform::BuiltSkinPack> PackSkinPackBuilder::write(
    const platform::SkinPackRequest& request, const std::string& path) {
  const std::string what = "the skin pack of \"" + request.key + "\"";
  TRY(check_key_and_names(request, what));
  const bool slim = TRY(read_slim_arms(request, what));
  const SkinPackDraft draft = TRY(draft_of(request, slim, what));
  const PackDraft pack = TRY(pack_of(draft, request));
  TRY(write_into_place(pack, path, what));
  return platform::BuiltSkinPack{draft.uuid, slim};
}

}  // namespace packs
