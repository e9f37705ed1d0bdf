// The asset generator's pictures: each encodes to a PNG that decodes to exactly the pixels drawn,
// and each packaged picture in the package is that file, so an encoder fault or a stale picture
// fails here rather than on a player's screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/png/png.hpp"
#include "tools/asset_gen/pictures.hpp"

namespace {

namespace fs = std::filesystem;

// The first pixel where the decoded picture differs from the drawn one, or "" when none does.
std::string first_difference(const asset_gen::Image& drawn, const engine::png::Picture& read) {
  if (read.width != drawn.width() || read.height != drawn.height()) {
    return "size " + std::to_string(read.width) + "x" + std::to_string(read.height) +
           " instead of " + std::to_string(drawn.width()) + "x" + std::to_string(drawn.height());
  }
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const asset_gen::Rgba want = drawn.at(x, y);
      const std::uint8_t* got =
          read.pixels.data() + (static_cast<std::size_t>(y) * read.width + x) * 4;
      if (got[0] != want.r || got[1] != want.g || got[2] != want.b || got[3] != want.a) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return "";
}

TEST(AssetGen, every_picture_decodes_to_what_was_drawn_and_the_package_holds_it) {
  const std::vector<asset_gen::Picture> pictures = asset_gen::draw_pictures();
  ASSERT_FALSE(pictures.empty());
  int packaged = 0;
  for (const asset_gen::Picture& picture : pictures) {
    SCOPED_TRACE(picture.name);
    const std::vector<std::uint8_t> encoded = asset_gen::encode_picture(picture.image);
    const auto decoded = engine::png::decode_png(encoded);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(first_difference(picture.image, decoded.value()), "");
    if (picture.packaged) {
      ++packaged;
      const fs::path file = fs::path(ADDON_PACKAGE_DIR) / "assets" / picture.name;
      const auto on_disk = engine::png::read_png(file.string());
      ASSERT_TRUE(on_disk) << on_disk.error().message;
      EXPECT_EQ(first_difference(picture.image, on_disk.value()), "") << file;
    }
  }
  EXPECT_GT(packaged, 0);
}

}  // namespace
