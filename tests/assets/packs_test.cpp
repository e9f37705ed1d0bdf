// The packaged add-on files must be packs the game imports, read through the pack library the
// generator wrote them with: manifests where the game looks for them, modules of the right kind,
// unique ids, behaviour packs linked to their resources, the skin pack's list and textures; and
// the packaged pictures must be RGBA PNGs of the sizes the screens expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/catalogue/app_config.hpp"
#include "packs/pack_reader.hpp"
#include "packs/pack_writer.hpp"
#include "tools/asset_gen/captions.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// Packs, pictures and fonts are all opened below this folder, so a wrong ADDON_PACKAGE_DIR makes
// the tests that read them fail rather than skip.
const fs::path kAssets = fs::path(ADDON_PACKAGE_DIR) / "assets";

// The kind of a whole packaged file, apart from packs::PackKind, which classifies one pack inside
// it: a kAddon file holds one Behavior pack and one Resource pack.
enum class PackKind { kAddon, kSkinPack, kResourcePack };

struct PackCase {
  const char* file;
  PackKind kind;
  const char* name;  // the header name of every manifest in the file
};

// This table feeds both the PackFile suite and the id check, so a new row is covered by both. File
// names must be distinct, because the test names are made from them.
constexpr PackCase kPacks[] = {
    {"dragon_mounts.mcaddon", PackKind::kAddon, "Dragon Mounts"},
    {"furniture_plus.mcaddon", PackKind::kAddon, "Furniture Plus"},
    {"pixel_heroes_skins.mcpack", PackKind::kSkinPack, "Pixel Heroes Skin Pack"},
    {"magic_wands.mcaddon", PackKind::kAddon, "Magic Wands"},
    {"furn.mcpack", PackKind::kResourcePack, "Furniture Textures"},
};

// Names the pack in test output instead of dumping its bytes.
void PrintTo(const PackCase& pack, std::ostream* os) {
  *os << pack.file;
}

// A file that cannot be read records a non-fatal failure and comes back as an empty Addon, so the
// calling test runs on. Callers must therefore check the number of packs before they take the
// first one.
packs::Addon open_packaged(const std::string& file) {
  packs::Checked<packs::Addon> addon = packs::read_addon(kAssets / file);
  if (!addon) {
    ADD_FAILURE() << addon.error().message();
    return packs::Addon();
  }
  return std::move(addon.value());
}

// Matches the whole path exactly, relative to the pack's own folder rather than to the archive.
// The pointer leads into pack.files, so it is valid only while that pack lives unchanged; nullptr
// means no such file.
const packs::PackFile* file_in(const packs::Pack& pack, const std::string& path) {
  for (const packs::PackFile& f : pack.files) {
    if (f.path == path) {
      return &f;
    }
  }
  return nullptr;
}

// Finds the entry with file_in, then collects its chunks in order into one buffer. A missing file
// fails the test and gives empty bytes; a read that breaks off also fails it, but returns the
// chunks that had already arrived. Neither stops the caller, which has to cope with short data.
Bytes bytes_in(packs::Addon& addon, const packs::Pack& pack, const std::string& path) {
  const packs::PackFile* f = file_in(pack, path);
  if (f == nullptr) {
    ADD_FAILURE() << pack.where << path << " is missing";
    return {};
  }
  Bytes out;
  const packs::Checked<void> read =
      addon.stream(pack, *f, [&out](std::span<const std::byte> chunk) {
        // Viewing std::byte data as unsigned 8-bit values is allowed by the aliasing rules and
        // lets insert append the chunk without converting each element.
        const auto* p = reinterpret_cast<const std::uint8_t*>(chunk.data());
        out.insert(out.end(), p, p + chunk.size());
        return packs::Checked<void>();
      });
  EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().message());
  return out;
}

struct PngHeader {
  std::uint32_t width;
  std::uint32_t height;
  int bit_depth;
  int colour_type;
};

// Reads only the fixed start of the file: 8 signature bytes, then the chunk's length (4), type
// (4), data (13) and checksum (4), 33 in all. The checksum and the pixels are not verified. Empty
// or short input gives nullopt, so a file that could not be read ends up here as "not a PNG".
std::optional<PngHeader> png_header(const Bytes& bytes) {
  static const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size test has to come first: it keeps the comparison and all the fixed offsets below
  // within the buffer.
  if (bytes.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return std::nullopt;
  }
  // PNG numbers are big-endian: the bytes 0, 0, 4, 0 give 4 << 8 = 1024. Each byte is widened to
  // 32 unsigned bits before the shift, since a promoted int would reach its sign bit when a byte
  // of 128 or more moves up by 24.
  auto u32 = [&bytes](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 |
           static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 3]);
  };
  // The first chunk must be the 13-byte IHDR.
  if (u32(8) != 13 || std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
    return std::nullopt;
  }
  // The chunk's data starts at offset 16: width at 16, height at 20, then one byte each for bit
  // depth and colour type.
  return PngHeader{u32(16), u32(20), bytes[24], bytes[25]};
}

// Binary mode matters because text mode may translate line endings on some platforms, and the PNG
// signature contains both kinds. A missing file gives an empty result without a failure of its
// own, so callers must test what they get.
Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test of this suite runs once per row of kPacks and opens the file anew.
class PackFile : public ::testing::TestWithParam<PackCase> {
 protected:
  // A failed open is non-fatal, so the test body still runs, with no packs in addon_; the first
  // assertion on the pack count or the kinds then ends it.
  void SetUp() override { addon_ = open_packaged(GetParam().file); }

  packs::Addon addon_;
};

TEST_P(PackFile, reads_as_packs_of_current_format_with_their_name_and_version) {
  const PackCase& pack = GetParam();
  // An .mcaddon holds one folder per pack; an .mcpack is a single pack at the archive's root.
  ASSERT_EQ(addon_.packs().size(), pack.kind == PackKind::kAddon ? 2u : 1u);
  for (const packs::Pack& p : addon_.packs()) {
    SCOPED_TRACE(p.where);
    // `where` is the pack's folder with its closing slash, such as "dragon_mounts_bp/", or empty
    // for a pack at the root. Counting slashes thus proves the depth: one for an add-on, none for
    // a single pack.
    EXPECT_EQ(std::count(p.where.begin(), p.where.end(), '/'),
              pack.kind == PackKind::kAddon ? 1 : 0);
    EXPECT_EQ(p.manifest.format_version, 2);
    EXPECT_EQ(p.name, pack.name);
    EXPECT_FALSE(p.manifest.description.empty());
    EXPECT_EQ(p.manifest.version, (packs::Version{{1, 0, 0}}));
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(p.manifest.min_engine_version.has_value());
    EXPECT_GE(*p.manifest.min_engine_version, packs::kMinEngineVersion);
    EXPECT_NE(file_in(p, "pack_icon.png"), nullptr) << "the game lists packs by their icon";
  }
}

TEST_P(PackFile, has_the_modules_of_its_kind_and_links_behaviour_to_resources) {
  const PackCase& pack = GetParam();
  // A multiset ignores the order of the packs but keeps duplicates, so two behaviour packs in one
  // file would not pass as one.
  std::multiset<packs::PackKind> kinds;
  for (const packs::Pack& p : addon_.packs()) {
    kinds.insert(p.kind());
  }
  switch (pack.kind) {
    case PackKind::kAddon: {
      // Fatal, because the loop below relies on it: with one pack of each kind, both pointers are
      // set before they are dereferenced.
      ASSERT_EQ(kinds, (std::multiset{packs::PackKind::Behavior, packs::PackKind::Resource}));
      const packs::Pack* behaviour = nullptr;
      const packs::Pack* resources = nullptr;
      for (const packs::Pack& p : addon_.packs()) {
        (p.kind() == packs::PackKind::Behavior ? behaviour : resources) = &p;
      }
      // The game applies the resource pack with the behaviour pack only through this link.
      const auto& deps = behaviour->manifest.dependencies;
      // Both id and version must match, so raising the resource pack's version without updating
      // the behaviour pack's dependency fails here.
      const bool linked = std::any_of(deps.begin(), deps.end(), [&](const packs::Dependency& d) {
        return d.uuid == resources->manifest.uuid && d.version == resources->manifest.version;
      });
      EXPECT_TRUE(linked) << behaviour->where << " does not depend on " << resources->where;
      break;
    }
    case PackKind::kSkinPack:
      EXPECT_EQ(kinds, (std::multiset{packs::PackKind::Skin}));
      break;
    case PackKind::kResourcePack:
      EXPECT_EQ(kinds, (std::multiset{packs::PackKind::Resource}));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(AllPackagedPacks, PackFile, ::testing::ValuesIn(kPacks),
                         [](const ::testing::TestParamInfo<PackCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the dot
                           // goes: "furn.mcpack" becomes "furn_mcpack".
                           std::string name = info.param.file;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// One map spans all files, so a clash is caught within a pack, between the two packs of an add-on
// and between files. Dependency ids are left out, since they repeat another pack's header id on
// purpose.
TEST(PackIds, are_distinct_across_all_packs_and_modules) {
  std::map<std::string, std::string> seen;  // uuid -> where it was first used
  for (const PackCase& pack : kPacks) {
    packs::Addon addon = open_packaged(pack.file);
    for (const packs::Pack& p : addon.packs()) {
      std::vector<std::pair<std::string, std::string>> ids = {{"header", p.manifest.uuid}};
      for (const packs::Module& module : p.manifest.modules) {
        ids.emplace_back("module " + std::string(packs::module_type_name(module.type)),
                         module.uuid);
      }
      for (const auto& [role, id] : ids) {
        const std::string where = std::string(pack.file) + " " + p.where + " " + role;
        // emplace leaves an existing entry alone, so on a clash `it` still points to the first
        // user of the id and the message can name both places.
        const auto [it, fresh] = seen.emplace(id, where);
        EXPECT_TRUE(fresh) << where << " reuses the id of " << it->second;
      }
    }
  }
}

TEST(SkinPack, lists_five_humanoid_skins_whose_textures_and_names_are_in_the_pack) {
  packs::Addon addon = open_packaged("pixel_heroes_skins.mcpack");
  ASSERT_EQ(addon.packs().size(), 1u);
  const packs::Pack& pack = addon.packs().front();
  const Bytes list = bytes_in(addon, pack, "skins.json");
  // Malformed or empty text makes parse throw, which the test framework reports as a failure of
  // this test.
  const json skins = json::parse(list.begin(), list.end());
  // The order counts: indexing a const json object with a key it lacks is undefined, so contains()
  // must be tested first.
  ASSERT_TRUE(skins.contains("skins") && skins["skins"].is_array());
  ASSERT_EQ(skins["skins"].size(), 5u);

  const Bytes lang_bytes = bytes_in(addon, pack, "texts/en_US.lang");
  const std::string lang(lang_bytes.begin(), lang_bytes.end());
  const std::string serialize_name = skins.value("serialize_name", "");
  EXPECT_NE(lang.find("skinpack." + serialize_name + "="), std::string::npos);

  std::set<std::string> textures;
  for (const json& skin : skins["skins"]) {
    const std::string texture = skin.value("texture", "");
    SCOPED_TRACE(texture);
    const std::string geometry = skin.value("geometry", "");
    EXPECT_TRUE(geometry == "geometry.humanoid.custom" ||
                geometry == "geometry.humanoid.customSlim")
        << geometry;
    // insert reports false in `second` when the path is already in the set.
    EXPECT_TRUE(textures.insert(texture).second) << "texture listed twice";
    // For the knight this builds "skin.PixelHeroes.knight"; the "=" added in the search keeps a
    // longer key with the same beginning from matching.
    const std::string key = "skin." + serialize_name + "." + skin.value("localization_name", "");
    EXPECT_NE(lang.find(key + "="), std::string::npos) << "no name for " << key;
    // A texture missing from the pack yields empty bytes and so no header, and the assertion below
    // ends the test at that skin.
    const std::optional<PngHeader> png = png_header(bytes_in(addon, pack, texture));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 64u);
    EXPECT_EQ(png->height, 64u);
  }
}

// A player who reads "four kinds of dragons" finds four in the game: every thing a description
// names is in its pack, with what the game needs to show it; and every thing a picture of the
// add-on shows (its caption) is one of those.
TEST(PackContents, every_thing_the_descriptions_name_is_in_its_pack) {
  struct Row {
    const std::string& description;
    // Used twice, so the spelling must suit both: it has to occur in the description, and it has
    // to equal the caption's word for the same thing.
    const char* named;  // as the English description says it
    const char* file;
    std::vector<const char*> paths;  // in the packs of the file, "<pack folder>/<path>"
  };
  const Row rows[] = {
      {app::AppConfig::AboutModeEN1,
       "fire",
       "dragon_mounts.mcaddon",
       {"dragon_mounts_bp/entities/fire_dragon.json",
        "dragon_mounts_rp/entity/fire_dragon.entity.json",
        "dragon_mounts_rp/textures/entity/fire_dragon.png"}},
      {app::AppConfig::AboutModeEN1,
       "ice",
       "dragon_mounts.mcaddon",
       {"dragon_mounts_bp/entities/ice_dragon.json",
        "dragon_mounts_rp/entity/ice_dragon.entity.json",
        "dragon_mounts_rp/textures/entity/ice_dragon.png"}},
      {app::AppConfig::AboutModeEN1,
       "forest",
       "dragon_mounts.mcaddon",
       {"dragon_mounts_bp/entities/forest_dragon.json",
        "dragon_mounts_rp/entity/forest_dragon.entity.json",
        "dragon_mounts_rp/textures/entity/forest_dragon.png"}},
      {app::AppConfig::AboutModeEN1,
       "ender",
       "dragon_mounts.mcaddon",
       {"dragon_mounts_bp/entities/ender_dragon.json",
        "dragon_mounts_rp/entity/ender_dragon.entity.json",
        "dragon_mounts_rp/textures/entity/ender_dragon.png"}},
      {app::AppConfig::AboutModeEN2,
       "oak table",
       "furniture_plus.mcaddon",
       {"furniture_plus_bp/blocks/oak_table.json", "furniture_plus_bp/recipes/oak_table.json",
        "furniture_plus_rp/textures/blocks/oak_table_top.png"}},
      {app::AppConfig::AboutModeEN2,
       "stool",
       "furniture_plus.mcaddon",
       {"furniture_plus_bp/blocks/cushion_stool.json",
        "furniture_plus_bp/recipes/cushion_stool.json",
        "furniture_plus_rp/textures/blocks/cushion_stool_top.png"}},
      {app::AppConfig::AboutModeEN4,
       "fire wand",
       "magic_wands.mcaddon",
       {"magic_wands_bp/items/fire_wand.json", "magic_wands_bp/recipes/fire_wand.json",
        "magic_wands_rp/textures/items/fire_wand.png"}},
      {app::AppConfig::AboutModeEN4,
       "ice wand",
       "magic_wands.mcaddon",
       {"magic_wands_bp/items/ice_wand.json", "magic_wands_bp/recipes/ice_wand.json",
        "magic_wands_rp/textures/items/ice_wand.png"}},
  };
  // Every thing each add-on picture shows is one of these (or, for the skin pack, one of its
  // skins below): no picture promises more than its pack holds.
  const std::string* const files[] = {&app::AppConfig::FileName1, &app::AppConfig::FileName2,
                                      &app::AppConfig::FileName3, &app::AppConfig::FileName4};
  // Shared by three checks: the captions of the skin pack's pictures, the English description and
  // the names in the pack's language file.
  const char* const skin_names[] = {"knight", "explorer", "mage", "robot", "ninja"};
  std::set<std::string> captioned;
  for (const asset_gen::PictureCaption& caption : asset_gen::picture_captions()) {
    SCOPED_TRACE(caption.picture);
    captioned.insert(caption.picture);
    EXPECT_FALSE(caption.shows.empty());
    // caption.addon counts from 1, so 3 picks files[2], which is FileName3; a value outside 1 to 4
    // would index past the array.
    const std::string& file = *files[caption.addon - 1];
    // Being a std::string, `thing` is compared by its text with row.named and skin_names; two char
    // pointers would be compared by address.
    for (const std::string thing : caption.shows) {
      const bool in_rows = std::any_of(std::begin(rows), std::end(rows), [&](const Row& row) {
        return thing == row.named && file == row.file;
      });
      const bool a_skin =
          file == app::AppConfig::FileName3 &&
          std::find(std::begin(skin_names), std::end(skin_names), thing) != std::end(skin_names);
      EXPECT_TRUE(in_rows || a_skin) << thing << " is not in " << file;
    }
  }
  // The reverse direction: the loop above only sees pictures that have captions, so the 4 x 3
  // expected names are looked up here to find one without.
  for (int n = 1; n <= 4; ++n) {
    for (const char* suffix : {"_preview1.png", "_preview2.png", "_1024.png"}) {
      const std::string picture = "addon" + std::to_string(n) + suffix;
      EXPECT_TRUE(captioned.contains(picture)) << picture << " has no caption";
    }
  }

  for (const Row& row : rows) {
    SCOPED_TRACE(row.named);
    EXPECT_NE(row.description.find(row.named), std::string::npos);
    packs::Addon addon = open_packaged(row.file);
    for (const char* path : row.paths) {
      // Splits the path at the pack's folder: "magic_wands_bp/items/ice_wand.json" under
      // "magic_wands_bp/" leaves "items/ice_wand.json" for file_in. The prefix test comes first,
      // so substr never cuts a path belonging to the other pack.
      const bool found =
          std::any_of(addon.packs().begin(), addon.packs().end(), [&](const auto& p) {
            return std::string(path).starts_with(p.where) &&
                   file_in(p, std::string(path).substr(p.where.size())) != nullptr;
          });
      EXPECT_TRUE(found) << path;
    }
  }
  // The skin pack's description names its skins as the pack's names list them.
  packs::Addon skins = open_packaged("pixel_heroes_skins.mcpack");
  // If the file could not be opened there is no pack, and at(0) throws, where front() would be
  // undefined.
  const Bytes lang = bytes_in(skins, skins.packs().at(0), "texts/en_US.lang");
  const std::string names(lang.begin(), lang.end());
  for (const char* skin : skin_names) {
    // The leading space makes the name start a word, so it is not found inside a longer one.
    EXPECT_NE(app::AppConfig::AboutModeEN3.find(std::string(" ") + skin), std::string::npos)
        << skin;
    EXPECT_NE(names.find(std::string("skin.PixelHeroes.") + skin + "="), std::string::npos) << skin;
  }
}

struct PictureCase {
  std::string file;
  std::uint32_t width;
  std::uint32_t height;
};

// Lists 5 x 2 skin pictures and 4 x 3 add-on pictures, 22 in all.
std::vector<PictureCase> packaged_pictures() {
  std::vector<PictureCase> out;
  for (int n = 1; n <= 5; ++n) {
    out.push_back({"skin" + std::to_string(n) + ".png", 64, 64});
    out.push_back({"skin" + std::to_string(n) + "_preview.png", 256, 512});
  }
  for (int n = 1; n <= 4; ++n) {
    const std::string base = "addon" + std::to_string(n);
    out.push_back({base + "_preview1.png", 480, 270});
    out.push_back({base + "_preview2.png", 480, 270});
    out.push_back({base + "_1024.png", 1024, 1024});
  }
  return out;
}

TEST(PackagedPictures, are_rgba_pngs_of_the_size_the_screens_use) {
  for (const PictureCase& picture : packaged_pictures()) {
    SCOPED_TRACE(picture.file);
    const std::optional<PngHeader> png = png_header(read_file(kAssets / picture.file));
    // Fatal, so the first unreadable picture ends the test, while a wrong size or format is
    // reported and the loop goes on.
    ASSERT_TRUE(png.has_value()) << "missing or not a PNG";
    EXPECT_EQ(png->width, picture.width);
    EXPECT_EQ(png->height, picture.height);
    EXPECT_EQ(png->bit_depth, 8);
    EXPECT_EQ(png->colour_type, 6);  // RGBA: skins need their transparent overlay
  }
}

// Only the four opening bytes are compared; the size assertion keeps that range inside the buffer.
TEST(PackagedFonts, are_true_type_files) {
  for (const char* font : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
    const Bytes bytes = read_file(kAssets / font);
    ASSERT_GE(bytes.size(), 4u) << font;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 1, 0, 0})) << font;
  }
}

}  // namespace
