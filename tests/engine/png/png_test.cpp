// PNG through libpng: what is written reads back as the same pixels at both speeds and in both
// byte orders; a failure says what and where and leaves the earlier file as it was; any PNG reads
// as RGBA and a damaged one is refused with a reason.
#include "engine/png/png.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/png_bytes.hpp"

namespace {
namespace fs = std::filesystem;
using engine::png::ByteOrder;
using engine::png::PngSpeed;
using engine::png::write_png;

// Writes pictures with write_png and checks what comes back, either as pixels through read_png or
// as the bytes left on disk. The fixture gives each test an empty folder under the system's
// temporary one, named by process id, and removes it afterwards. The round trip builds the picture
// twice in parallel: once in the byte order and pitch under test, once as tight RGBA to compare
// with. The reading test at the end needs no folder: it hands bytes in memory to decode_png, first
// whole and then damaged in one way at a time.
class PngWriter : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("png_writer_test_" + std::to_string(::getpid()));
    // A run that was killed may have left a folder under the same process id; without this its
    // files would be taken for this test's own.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Reads a PNG back as R, G, B, A bytes, row after row.
  static std::vector<std::uint8_t> read_rgba(const fs::path& path, int& w, int& h) {
    auto picture = engine::png::read_png(path.string());
    if (!picture) {
      // A fatal assertion cannot be used in a function that returns a value. The failure is
      // recorded, w and h stay as they were, and the empty result makes the caller's comparison
      // fail too.
      ADD_FAILURE() << picture.error().message;
      return {};
    }
    w = picture.value().width;
    h = picture.value().height;
    return picture.value().pixels;
  }

  fs::path folder_;
};

// The name becomes the end of the test's name, so it must be unique in the list and hold only
// letters, digits and underscores.
struct Case {
  const char* name;
  PngSpeed speed;
  ByteOrder order;
};

class PngRoundTrip : public PngWriter, public testing::WithParamInterface<Case> {};

TEST_P(PngRoundTrip, reads_back_as_the_same_pixels) {
  // Flat areas, noise and every alpha, on rows with padding at the end (pitch > width * 4).
  constexpr int kW = 37, kH = 23, kPitch = kW * 4 + 12;
  // The pitch is 37 * 4 + 12 = 160 bytes, so row 1 starts at byte 160 and not at 148. A writer
  // that ignored the pitch would take the 0xEE padding for pixels.
  std::vector<std::uint8_t> memory(kPitch * kH, 0xEE);
  std::vector<std::uint8_t> expected;
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // 23 / 2 is 11: rows 0 to 10 are flat and rows 11 to 22 are noise.
      const bool flat = y < kH / 2;
      const std::uint8_t r = flat ? 10 : static_cast<std::uint8_t>(rng());
      const std::uint8_t g = flat ? 200 : static_cast<std::uint8_t>(rng());
      const std::uint8_t b = flat ? 30 : static_cast<std::uint8_t>(rng());
      // The sum runs from 0 to 36 * 7 + 22 = 274 without a gap, so each of the 256 values occurs;
      // 274 wraps to 18.
      const auto a = static_cast<std::uint8_t>((x * 7 + y) % 256);
      expected.insert(expected.end(), {r, g, b, a});
      std::uint8_t* p = &memory[y * kPitch + x * 4];
      if (GetParam().order == ByteOrder::Rgba) {
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
      } else {
        p[0] = b, p[1] = g, p[2] = r, p[3] = a;
      }
    }
  }
  const fs::path path = folder_ / "out.png";
  const auto written =
      write_png(path.string(), memory.data(), GetParam().order, kW, kH, kPitch, GetParam().speed);
  ASSERT_TRUE(written) << written.error().message;
  int w = 0, h = 0;
  // The call inside the comparison fills w and h, so it must come before the two size checks.
  EXPECT_EQ(read_rgba(path, w, h), expected);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
}

INSTANTIATE_TEST_SUITE_P(Settings, PngRoundTrip,
                         testing::Values(Case{"fast_rgba", PngSpeed::Fast, ByteOrder::Rgba},
                                         Case{"fast_bgra", PngSpeed::Fast, ByteOrder::Bgra},
                                         Case{"default_rgba", PngSpeed::Default, ByteOrder::Rgba},
                                         Case{"small_rgba", PngSpeed::Small, ByteOrder::Rgba},
                                         Case{"small_bgra", PngSpeed::Small, ByteOrder::Bgra}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PngWriter, a_failure_names_the_file_and_leaves_the_earlier_one_and_no_partial_file) {
  const std::vector<std::uint8_t> pixel{1, 2, 3, 4};
  const fs::path path = folder_ / "shot.png";
  // The good file comes first: its bytes are kept in `before` and compared after the three failed
  // writes.
  ASSERT_TRUE(write_png(path.string(), pixel.data(), ByteOrder::Rgba, 1, 1, 4));
  std::ifstream in(path, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), {});

  const fs::path nowhere = folder_ / "no-such-folder" / "shot.png";
  const auto missing_folder =
      write_png(nowhere.string(), pixel.data(), ByteOrder::Rgba, 1, 1, 4, PngSpeed::Fast, "shot");
  ASSERT_FALSE(missing_folder);
  EXPECT_NE(missing_folder.error().message.find("cannot write the shot " + nowhere.string()),
            std::string::npos)
      << missing_folder.error().message;

  // A target that is a folder: the encoding succeeds, putting it in place fails.
  fs::create_directories(folder_ / "taken.png" / "inside");
  // The folder has another one in it, so a call that can remove or replace only an empty folder
  // would not clear the way either.
  const auto taken =
      write_png((folder_ / "taken.png").string(), pixel.data(), ByteOrder::Rgba, 1, 1, 4);
  EXPECT_FALSE(taken);

  // This failure aims at the good file itself, so the comparison below also shows that the refusal
  // came before the file was touched.
  const auto empty = write_png(path.string(), pixel.data(), ByteOrder::Rgba, 0, 1, 4);
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().message.find("no pixels"), std::string::npos);

  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
  }
}

TEST(PngRead, an_rgb_file_reads_as_opaque_rgba_and_damage_is_refused_with_a_reason) {
  const auto png = testing_support::make_png(5, 3, 9);  // pixel (x, y) is (9, x, y)
  const auto picture = engine::png::decode_png(png);
  ASSERT_TRUE(picture) << picture.error().message;
  ASSERT_EQ(picture.value().width, 5);
  ASSERT_EQ(picture.value().height, 3);
  // Pixel (4, 2) is the last of the 5 x 3: it starts at byte (2 * 5 + 4) * 4 = 56 of 60. Its alpha
  // of 255 has to come from the decoder, as an RGB file holds none.
  const std::uint8_t* p = &picture.value().pixels[(2 * 5 + 4) * 4];
  EXPECT_EQ((std::vector<std::uint8_t>(p, p + 4)), (std::vector<std::uint8_t>{9, 4, 2, 255}));

  auto bad_data = png;
  // Counted from the end: 12 bytes of IEND, 4 of the data chunk's CRC, then the 4 that close the
  // zlib stream, the first of which is at size - 20.
  bad_data[bad_data.size() - 20] ^= std::byte{0x01};  // the image data's checksum
  auto without_iend = png;
  // An IEND chunk has no data: 4 bytes of length, 4 of type and 4 of CRC make the 12 cut off.
  without_iend.resize(png.size() - 12);
  auto bad_ihdr = png;
  // The signature takes 8 bytes, the IHDR length and type 8 more and its data 13, so its CRC
  // starts at byte 29.
  bad_ihdr[29] ^= std::byte{0x01};  // a byte of the IHDR checksum
  const struct {
    const char* what;
    std::vector<std::byte> bytes;
  } damaged[] = {
      {"nothing", {}},
      {"text", testing_support::bytes_of("not a picture")},
      {"only the signature", {png.begin(), png.begin() + 8}},
      {"damaged image data", bad_data},
      {"no IEND", without_iend},
      {"a damaged IHDR", bad_ihdr},
      {"zero width", testing_support::make_png(0, 2)},
  };
  for (const auto& row : damaged) {
    SCOPED_TRACE(row.what);
    const auto refused = engine::png::decode_png(row.bytes);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().message.empty());
  }
  // Only read_png knows a path, so only its message can name the file.
  const auto missing = engine::png::read_png("/nonexistent/picture.png");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("/nonexistent/picture.png"), std::string::npos);
}

}  // namespace
