// The one-skin pack as the game reads it, read back through the pack library: a format 2
// manifest with one skin_pack module, the geometry and model tag of the skin's arms, names in
// every language given, and UUIDs that stay the same for the same skin and change with it.
#include "packs/skin_pack_builder.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "packs/pack_reader.hpp"
#include "tests/packs/pack_fixtures.hpp"
#include "tests/support/png_files.hpp"

namespace {

namespace fs = std::filesystem;

// Turns packaged skins into PNG bytes, has the builder write them as .mcpack files in a temporary
// folder, and checks the outcome through the pack reader, as raw bytes or by the error text. A PNG
// goes from skin_png through request() into the builder, and the test keeps the bytes in a vector
// of its own while it writes. ReadBack then turns a written file into texts to compare. A path
// that cannot be opened gives file_bytes an empty result, not an error.
std::vector<std::byte> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> out(s.size());
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}

// A packaged skin as PNG bytes, optionally repainted slim (the strips only 4-pixel arms use
// cleared).
std::vector<std::byte> skin_png(int n, bool slim, const fs::path& scratch) {
  const std::string source = ADDON_PACKAGE_DIR "/assets/skin" + std::to_string(n) + ".png";
  if (!slim) {
    return file_bytes(source);
  }
  const engine::render::SurfacePtr loaded = testing_support::load_png_surface(source);
  if (!loaded) {
    return {};
  }
  SDL_Surface* s = loaded.get();
  // Each pair is the top left corner of a strip 2 pixels wide and 12 high: (54, 20) clears x 54 to
  // 55 and y 20 to 31.
  for (const auto& [x0, y0] : {std::pair{54, 20}, std::pair{46, 52}}) {
    for (int y = y0; y < y0 + 12; ++y) {
      for (int x = x0; x < x0 + 2; ++x) {
        // The factor 4 holds only for 4 bytes per pixel. With a pitch of 256, pixel (54, 20)
        // starts at 20 * 256 + 54 * 4 = 5336.
        std::memset(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 0, 4);
      }
    }
  }
  // This file stays in the caller's folder. The classic path writes nothing there, which the last
  // test relies on when it counts the folder's entries.
  const fs::path out = scratch / "slim.png";
  testing_support::write_surface_png(s, out);
  return file_bytes(out);
}

platform::SkinPackRequest request(std::span<const std::byte> png) {
  // The arms keep their default, under which the builder goes by the pixels: the first test gets a
  // slim pack from the repainted texture alone.
  platform::SkinPackRequest r;
  r.key = "knight";
  // The order matters: languages.json is expected to list the languages this way, and the refusal
  // cases overwrite the first name as the English one.
  r.names = {{"en_US", "Knight"}, {"ru_RU", "Рыцарь"}, {"ar_SA", "فارس"}};
  r.texture = png;
  return r;
}

// Check that addon is ok and holds a pack before calling text(), which takes the value and the
// first pack unchecked.
struct ReadBack {
  packs::Checked<packs::Addon> addon;
  // Problems come back as text in angle brackets, so a failed comparison shows the reason instead
  // of just a mismatch.
  std::string text(const std::string& path) {
    const packs::Pack& pack = addon.value().packs().front();
    for (const packs::PackFile& f : pack.files) {
      if (f.path == path) {
        auto t = addon.value().read_text(pack, f);
        return t.ok() ? t.value() : "<" + t.error().message() + ">";
      }
    }
    return "<missing>";
  }
};

TEST(SkinPackBuilder, builds_a_pack_the_library_reads_with_the_geometry_of_the_skins_arms) {
  tests::packs::TempFolder folder;
  packs::PackSkinPackBuilder builder;
  for (const bool slim : {false, true}) {
    SCOPED_TRACE(slim ? "slim" : "classic");
    const std::vector<std::byte> png = skin_png(1, slim, folder.path());
    const fs::path file = folder.path() / (slim ? "slim.mcpack" : "classic.mcpack");
    auto built = builder.write(request(png), file.string());
    ASSERT_TRUE(built.ok()) << built.error().message;
    EXPECT_EQ(built.value().slim, slim);

    ReadBack back{packs::read_addon(file)};
    ASSERT_TRUE(back.addon.ok()) << back.addon.error().message();
    ASSERT_EQ(back.addon.value().packs().size(), 1u);
    const packs::Manifest& m = back.addon.value().packs().front().manifest;
    EXPECT_EQ(m.format_version, 2);
    EXPECT_EQ(m.name, "Knight");
    EXPECT_EQ(m.uuid, built.value().uuid);
    ASSERT_EQ(m.modules.size(), 1u);
    EXPECT_EQ(m.modules.front().type, packs::ModuleType::SkinPack);
    EXPECT_NE(m.modules.front().uuid, m.uuid);

    const auto skins = nlohmann::json::parse(back.text("skins.json"));
    ASSERT_EQ(skins["skins"].size(), 1u);
    const auto& skin = skins["skins"][0];
    // The tag is the key plus a suffix for the arms, and the language files must repeat it for the
    // name to be found: "knight_custom" gives the line "skin.Skin_knight.knight_custom=Knight".
    const std::string tag = slim ? "knight_customSlim" : "knight_custom";
    EXPECT_EQ(skin["geometry"], slim ? "geometry.humanoid.customSlim" : "geometry.humanoid.custom");
    EXPECT_EQ(skin["localization_name"], tag);
    EXPECT_EQ(skin["texture"], "knight.png");
    EXPECT_EQ(back.text("texts/en_US.lang"),
              "skinpack.Skin_knight=Knight\nskin.Skin_knight." + tag + "=Knight\n");
    EXPECT_EQ(back.text("texts/ru_RU.lang"),
              "skinpack.Skin_knight=Рыцарь\nskin.Skin_knight." + tag + "=Рыцарь\n");
    EXPECT_EQ(back.text("texts/languages.json"), "[\"en_US\",\"ru_RU\",\"ar_SA\"]\n");
  }
}

TEST(SkinPackBuilder, the_same_skin_makes_the_same_pack_and_another_skin_another) {
  tests::packs::TempFolder folder;
  packs::PackSkinPackBuilder builder;
  const std::vector<std::byte> knight = skin_png(1, false, folder.path());
  const std::vector<std::byte> mage = skin_png(3, false, folder.path());
  auto first = builder.write(request(knight), (folder.path() / "a.mcpack").string());
  auto second = builder.write(request(knight), (folder.path() / "b.mcpack").string());
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(first.value().uuid, second.value().uuid);
  // Comparing whole files also catches what the UUIDs cannot show, such as entry times that differ
  // between the two writes.
  EXPECT_EQ(tests::packs::read_bytes(folder.path() / "a.mcpack"),
            tests::packs::read_bytes(folder.path() / "b.mcpack"));
  // A known value: builds on other machines and later versions name the same pack.
  EXPECT_EQ(packs::name_based_uuid("6ba7b810-9dad-11d1-80b4-00c04fd430c8",
                                   std::as_bytes(std::span("python.org", 10))),
            "886313e1-3b8a-5372-9b90-0c9aee199e5d");

  // Key and names are the same as before, so only the texture can make this UUID differ.
  auto other = builder.write(request(mage), (folder.path() / "c.mcpack").string());
  ASSERT_TRUE(other.ok());
  EXPECT_NE(other.value().uuid, first.value().uuid);
  // The same texture worn slim is another skin to the game.
  platform::SkinPackRequest slim = request(knight);
  // An explicit choice overrides the pixels, which the first test reads as classic for this same
  // skin.
  slim.arms = engine::SkinArms::Slim;
  auto forced = builder.write(slim, (folder.path() / "d.mcpack").string());
  ASSERT_TRUE(forced.ok());
  EXPECT_TRUE(forced.value().slim);
  EXPECT_NE(forced.value().uuid, first.value().uuid);
}

TEST(SkinPackBuilder, refuses_what_is_no_skin_and_leaves_an_earlier_pack_in_place) {
  tests::packs::TempFolder folder;
  packs::PackSkinPackBuilder builder;
  const fs::path file = folder.path() / "skin_knight.mcpack";
  const std::vector<std::byte> knight = skin_png(1, false, folder.path());
  ASSERT_TRUE(builder.write(request(knight), file.string()).ok());
  const auto earlier = tests::packs::read_bytes(file);

  const std::string not_png = "GIF89a not a picture";
  // A real PNG of the wrong size, so it gets past the format check and fails on its dimensions.
  const std::vector<std::byte> picture = file_bytes(ADDON_PACKAGE_DIR "/assets/addon1_1024.png");
  struct Case {
    const char* name;
    std::vector<std::byte> texture;
    std::string key;
    std::string english;
    const char* expected;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"not a PNG",
       std::vector<std::byte>(reinterpret_cast<const std::byte*>(not_png.data()),
                              reinterpret_cast<const std::byte*>(not_png.data()) + not_png.size()),
       "knight", "Knight", "is not a PNG picture"});
  cases.push_back({"not a skin's size", picture, "knight", "Knight", "a skin is 64x64"});
  cases.push_back({"a PNG cut short",
                   std::vector<std::byte>(knight.begin(), knight.begin() + knight.size() / 2),
                   "knight", "Knight", "is not a PNG picture (the file ends early"});
  cases.push_back({"a key with a space", knight, "the knight", "Knight", "the skin key"});
  // Written out unchecked, the line break would start a second entry, "skin.x=y", in the language
  // file.
  cases.push_back(
      {"a name over two lines", knight, "knight", "Knight\nskin.x=y", "must be one line"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SkinPackRequest r = request(c.texture);
    r.key = c.key;
    r.names.front().second = c.english;
    auto built = builder.write(r, file.string());
    ASSERT_FALSE(built.ok());
    EXPECT_NE(built.error().message.find(c.expected), std::string::npos) << built.error().message;
    EXPECT_EQ(tests::packs::read_bytes(file), earlier);
  }
  // A full disk: nothing half written, the earlier pack kept.
  engine::io::set_write_fault_folder(folder.path().string());
  // The request only views its texture: the bytes must outlive it.
  const std::vector<std::byte> mage_png = skin_png(3, false, folder.path());
  // Nothing is wrong with this request, so the failure below can come only from the write.
  platform::SkinPackRequest mage = request(mage_png);
  EXPECT_FALSE(builder.write(mage, file.string()).ok());
  // The check above is not a fatal one, so the fault is lifted even when it fails and does not
  // reach later tests.
  engine::io::set_write_fault_folder(std::nullopt);
  EXPECT_EQ(tests::packs::read_bytes(file), earlier);
  // A temporary file left behind by the failed write or by a refused case would make this 2 or
  // more.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 1)
      << "only the pack";
}

}  // namespace
