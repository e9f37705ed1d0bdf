// The packaged add-on files must be packs the game imports: manifests where the game looks for
// them, with every field it needs, modules of the right kind, unique ids, the skin pack's list
// and textures; and the packaged pictures must be RGBA PNGs of the sizes the screens expect.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

const fs::path kAssets = fs::path(ADDON_PACKAGE_DIR) / "assets";

enum class PackKind { kAddon, kSkinPack, kResourcePack };

struct PackCase {
  const char* file;
  PackKind kind;
  const char* name;  // the header name of every manifest in the file
};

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

struct Archive {
  std::map<std::string, Bytes> files;  // directory entries left out
  std::string error;                   // empty when the whole archive was read
};

struct ZipDiscard {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

Archive read_archive(const fs::path& path) {
  Archive out;
  int code = 0;
  std::unique_ptr<zip_t, ZipDiscard> zip(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!zip) {
    out.error = path.string() + ": cannot open as a zip archive (libzip error " +
                std::to_string(code) + ")";
    return out;
  }
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    if (zip_stat_index(zip.get(), index, 0, &st) != 0) {
      out.error = path.string() + ": cannot read entry " + std::to_string(i);
      return out;
    }
    const std::string name = st.name;
    if (!name.empty() && name.back() == '/') {
      continue;
    }
    std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(zip.get(), index, 0));
    Bytes data(static_cast<std::size_t>(st.size));
    if (!file ||
        zip_fread(file.get(), data.data(), data.size()) != static_cast<zip_int64_t>(data.size())) {
      out.error = path.string() + ": cannot read " + name;
      return out;
    }
    out.files[name] = std::move(data);
  }
  return out;
}

std::optional<json> parse_json(const Bytes& bytes) {
  try {
    return json::parse(bytes.begin(), bytes.end());
  } catch (const json::parse_error&) {
    return std::nullopt;
  }
}

bool is_uuid_v4(const json& value) {
  static const std::regex kForm(
      "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  return value.is_string() && std::regex_match(value.get<std::string>(), kForm);
}

bool is_version(const json& value) {
  if (!value.is_array() || value.size() != 3) {
    return false;
  }
  for (const json& part : value) {
    if (!part.is_number_unsigned()) {
      return false;
    }
  }
  return true;
}

bool is_nonempty_text(const json& object, const char* key) {
  return object.contains(key) && object[key].is_string() && !object[key].get<std::string>().empty();
}

struct Manifest {
  std::string path;  // inside the archive
  json content;
};

// Every manifest.json in the archive; one that does not parse is reported and left out.
std::vector<Manifest> manifests_of(const Archive& archive) {
  std::vector<Manifest> out;
  for (const auto& [name, data] : archive.files) {
    if (fs::path(name).filename() != "manifest.json") {
      continue;
    }
    std::optional<json> parsed = parse_json(data);
    if (!parsed) {
      ADD_FAILURE() << name << " is not valid JSON";
      continue;
    }
    out.push_back({name, std::move(*parsed)});
  }
  return out;
}

std::vector<std::string> module_types(const json& manifest) {
  std::vector<std::string> types;
  if (manifest.contains("modules") && manifest["modules"].is_array()) {
    for (const json& m : manifest["modules"]) {
      types.push_back(m.value("type", ""));
    }
  }
  return types;
}

struct PngHeader {
  std::uint32_t width;
  std::uint32_t height;
  int bit_depth;
  int colour_type;
};

std::optional<PngHeader> png_header(const Bytes& bytes) {
  static const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    return std::nullopt;
  }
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
  return PngHeader{u32(16), u32(20), bytes[24], bytes[25]};
}

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PackFile : public ::testing::TestWithParam<PackCase> {
 protected:
  void SetUp() override {
    archive_ = read_archive(kAssets / GetParam().file);
    ASSERT_TRUE(archive_.error.empty()) << archive_.error;
    manifests_ = manifests_of(archive_);
  }

  Archive archive_;
  std::vector<Manifest> manifests_;
};

TEST_P(PackFile, HasManifestsAtItsPackRootsWithEveryHeaderField) {
  const PackCase& pack = GetParam();
  // An .mcaddon holds one folder per pack; an .mcpack is a single pack at the archive's root.
  ASSERT_EQ(manifests_.size(), pack.kind == PackKind::kAddon ? 2u : 1u);
  for (const Manifest& m : manifests_) {
    SCOPED_TRACE(m.path);
    const auto depth = std::count(m.path.begin(), m.path.end(), '/');
    EXPECT_EQ(depth, pack.kind == PackKind::kAddon ? 1 : 0);

    const json& c = m.content;
    EXPECT_EQ(c.value("format_version", 0), 2);
    ASSERT_TRUE(c.contains("header") && c["header"].is_object());
    const json& header = c["header"];
    EXPECT_EQ(header.value("name", ""), pack.name);
    EXPECT_TRUE(is_nonempty_text(header, "description"));
    EXPECT_TRUE(is_uuid_v4(header.value("uuid", json())));
    EXPECT_EQ(header.value("version", json()), json::array({1, 0, 0}));
    EXPECT_TRUE(is_version(header.value("min_engine_version", json())));

    ASSERT_TRUE(c.contains("modules") && c["modules"].is_array() && !c["modules"].empty());
    for (const json& module : c["modules"]) {
      EXPECT_TRUE(is_nonempty_text(module, "type"));
      EXPECT_TRUE(is_uuid_v4(module.value("uuid", json())));
      EXPECT_TRUE(is_version(module.value("version", json())));
    }
  }
}

TEST_P(PackFile, HasTheModulesOfItsKindAndLinksBehaviourToResources) {
  const PackCase& pack = GetParam();
  std::multiset<std::string> types;
  for (const Manifest& m : manifests_) {
    for (const std::string& t : module_types(m.content)) {
      types.insert(t);
    }
  }
  switch (pack.kind) {
    case PackKind::kAddon: {
      ASSERT_EQ(types, (std::multiset<std::string>{"data", "resources"}));
      const Manifest* behaviour = nullptr;
      const Manifest* resources = nullptr;
      for (const Manifest& m : manifests_) {
        (module_types(m.content).front() == "data" ? behaviour : resources) = &m;
      }
      ASSERT_TRUE(behaviour != nullptr && resources != nullptr);
      // The game applies the resource pack with the behaviour pack only through this link.
      const json& deps = behaviour->content.value("dependencies", json::array());
      const json& rp_header = resources->content["header"];
      const bool linked = std::any_of(deps.begin(), deps.end(), [&](const json& d) {
        return d.value("uuid", "") == rp_header.value("uuid", "?") &&
               d.value("version", json()) == rp_header.value("version", json());
      });
      EXPECT_TRUE(linked) << behaviour->path << " does not depend on " << resources->path;
      break;
    }
    case PackKind::kSkinPack:
      EXPECT_EQ(types, (std::multiset<std::string>{"skin_pack"}));
      break;
    case PackKind::kResourcePack:
      EXPECT_EQ(types, (std::multiset<std::string>{"resources"}));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(AllPackagedPacks, PackFile, ::testing::ValuesIn(kPacks),
                         [](const ::testing::TestParamInfo<PackCase>& info) {
                           std::string name = info.param.file;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

TEST(PackIds, AreDistinctAcrossAllPacksAndModules) {
  std::map<std::string, std::string> seen;  // uuid -> where it was first used
  for (const PackCase& pack : kPacks) {
    const Archive archive = read_archive(kAssets / pack.file);
    ASSERT_TRUE(archive.error.empty()) << archive.error;
    for (const Manifest& m : manifests_of(archive)) {
      std::vector<std::pair<std::string, json>> ids = {
          {"header", m.content["header"].value("uuid", json())}};
      for (const json& module : m.content.value("modules", json::array())) {
        ids.emplace_back("module " + module.value("type", ""), module.value("uuid", json()));
      }
      for (const auto& [role, id] : ids) {
        const std::string where = std::string(pack.file) + " " + m.path + " " + role;
        ASSERT_TRUE(is_uuid_v4(id)) << where;
        const auto [it, fresh] = seen.emplace(id.get<std::string>(), where);
        EXPECT_TRUE(fresh) << where << " reuses the id of " << it->second;
      }
    }
  }
}

TEST(SkinPack, ListsFiveHumanoidSkinsWhoseTexturesAndNamesAreInThePack) {
  const Archive archive = read_archive(kAssets / "pixel_heroes_skins.mcpack");
  ASSERT_TRUE(archive.error.empty()) << archive.error;
  ASSERT_TRUE(archive.files.contains("skins.json"));
  const std::optional<json> skins = parse_json(archive.files.at("skins.json"));
  ASSERT_TRUE(skins.has_value());
  ASSERT_TRUE(skins->contains("skins") && (*skins)["skins"].is_array());
  ASSERT_EQ((*skins)["skins"].size(), 5u);

  ASSERT_TRUE(archive.files.contains("texts/en_US.lang"));
  const Bytes& lang_bytes = archive.files.at("texts/en_US.lang");
  const std::string lang(lang_bytes.begin(), lang_bytes.end());
  const std::string serialize_name = skins->value("serialize_name", "");
  EXPECT_NE(lang.find("skinpack." + serialize_name + "="), std::string::npos);

  std::set<std::string> textures;
  for (const json& skin : (*skins)["skins"]) {
    const std::string texture = skin.value("texture", "");
    SCOPED_TRACE(texture);
    EXPECT_EQ(skin.value("geometry", ""), "geometry.humanoid.custom");
    EXPECT_TRUE(textures.insert(texture).second) << "texture listed twice";
    const std::string key = "skin." + serialize_name + "." + skin.value("localization_name", "");
    EXPECT_NE(lang.find(key + "="), std::string::npos) << "no name for " << key;
    ASSERT_TRUE(archive.files.contains(texture));
    const std::optional<PngHeader> png = png_header(archive.files.at(texture));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 64u);
    EXPECT_EQ(png->height, 64u);
  }
}

struct PictureCase {
  std::string file;
  std::uint32_t width;
  std::uint32_t height;
};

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

TEST(PackagedPictures, AreRgbaPngsOfTheSizeTheScreensUse) {
  for (const PictureCase& picture : packaged_pictures()) {
    SCOPED_TRACE(picture.file);
    const std::optional<PngHeader> png = png_header(read_file(kAssets / picture.file));
    ASSERT_TRUE(png.has_value()) << "missing or not a PNG";
    EXPECT_EQ(png->width, picture.width);
    EXPECT_EQ(png->height, picture.height);
    EXPECT_EQ(png->bit_depth, 8);
    EXPECT_EQ(png->colour_type, 6);  // RGBA: skins need their transparent overlay
  }
}

TEST(PackagedFonts, AreTrueTypeFiles) {
  for (const char* font : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
    const Bytes bytes = read_file(kAssets / font);
    ASSERT_GE(bytes.size(), 4u) << font;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 1, 0, 0})) << font;
  }
}

}  // namespace
