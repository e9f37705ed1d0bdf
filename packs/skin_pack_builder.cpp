// The one-skin pack: the texture read as a skin, then skin_pack_draft with the model tag in the
// skin's name and a .lang file per language, written as an .mcpack.
#include "packs/skin_pack_builder.hpp"

#include <uuid/uuid.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/io/files.hpp"
#include "engine/png/png.hpp"
#include "engine/render/skin_model.hpp"
#include "packs/pack_writer.hpp"

namespace packs {
namespace {

namespace skin = engine::render::skin;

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

  // The texture must be a skin the game can wear: a PNG of 64x64 (or the old 64x32).
  const auto file = engine::png::decode_png(request.texture);
  if (!file) {
    return engine::make_error(what + ": its texture is not a PNG picture (" + file.error().message +
                              ")");
  }
  const engine::png::Picture& texture = file.value();
  if (!skin::is_skin_size(texture.width, texture.height)) {
    return engine::make_error(what + ": its texture is " + std::to_string(texture.width) + "x" +
                              std::to_string(texture.height) + "; a skin is 64x64 (or 64x32)");
  }
  const skin::Pixels pixels{texture.pixels.data(), texture.width, texture.height,
                            texture.width * 4};
  const bool slim = skin::resolve_arms(request.arms, pixels) == skin::ArmStyle::Slim;

  // The game's model tag in the skin's name says its arms, as the geometry does.
  const std::string tag = slim ? "_customSlim" : "_custom";
  SkinPackDraft draft;
  draft.name = request.names.front().second;
  draft.description = request.names.front().second;
  draft.serialize_name = "Skin_" + request.key;
  // Named after everything that makes the pack what it is, so a changed skin is a new pack and
  // the same skin the same pack, build after build.
  std::vector<std::byte> identity = as_bytes("skin pack\n" + request.key + tag + "\n");
  identity.insert(identity.end(), request.texture.begin(), request.texture.end());
  draft.uuid = name_based_uuid(kNamespace, identity);
  const std::vector<std::byte> module_marker = as_bytes("module\n");
  identity.insert(identity.begin(), module_marker.begin(), module_marker.end());
  draft.module_uuid = name_based_uuid(kNamespace, identity);
  if (draft.uuid.empty() || draft.module_uuid.empty()) {
    return engine::make_error(what + ": the UUID namespace is not a UUID");
  }
  SkinDraft skin_draft;
  skin_draft.key = request.key + tag;
  skin_draft.display_name = request.names.front().second;
  skin_draft.texture = request.key + ".png";
  skin_draft.png.resize(request.texture.size());
  std::memcpy(skin_draft.png.data(), request.texture.data(), request.texture.size());
  skin_draft.slim = slim;
  draft.skins.push_back(std::move(skin_draft));

  auto made = skin_pack_draft(draft);
  if (!made) {
    return made.error();
  }
  PackDraft pack = std::move(made.value());
  // The draft names the skin in English; every other language gets a file of its own.
  std::erase_if(pack.files, [](const DraftFile& f) { return f.path == "texts/languages.json"; });
  std::string languages = "[";
  for (const auto& [code, name] : request.names) {
    if (code != "en_US") {
      pack.add_text("texts/" + code + ".lang", "skinpack." + draft.serialize_name + "=" + name +
                                                   "\nskin." + draft.serialize_name + "." +
                                                   request.key + tag + "=" + name + "\n");
    }
    languages += std::string(languages.size() > 1 ? ", " : "") + "\"" + code + "\"";
  }
  pack.add_text("texts/languages.json", languages + "]\n");

  // The archive is made beside the target, then written into place by the engine's atomic
  // writer, which every write into the data folder goes through (and a full disk stops).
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
  if (auto made_archive = write_mcpack(scratch, pack); !made_archive) {
    return made_archive.error();
  }
  std::ifstream in(scratch, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    return engine::make_error(what + ": cannot read back " + scratch.string());
  }
  if (auto written = engine::io::write_file_atomic(path, std::as_bytes(std::span(bytes)));
      !written) {
    return written.error();
  }
  return platform::BuiltSkinPack{draft.uuid, slim};
}

}  // namespace packs
