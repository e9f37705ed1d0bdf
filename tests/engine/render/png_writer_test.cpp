// The PNG writer: what it writes reads back as the same pixels at both speeds and in both byte
// orders; a failure says what and where and leaves the earlier file as it was.
#include "engine/render/png_writer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/render/sdl_handles.hpp"

namespace {
namespace fs = std::filesystem;
using engine::render::ByteOrder;
using engine::render::PngSpeed;
using engine::render::write_png;

// Writes pictures with write_png and reads them back through SDL_image, so a decoder other than
// the engine's own judges the result. The fixture supplies an empty folder for each test and the
// helper that turns a file into tight RGBA rows. The round trip runs once for each pairing of
// speed and byte order, filling the source buffer and the expected pixels side by side. The
// failure test works on files alone: it keeps the bytes of one good picture and compares them
// after several writes that must fail.
class PngWriter : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs at the same time apart; tests within one process share the
    // name, so each clears the folder before it starts.
    folder_ = fs::temp_directory_path() / ("png_writer_test_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Reads a PNG back as R, G, B, A bytes, row after row.
  static std::vector<std::uint8_t> read_rgba(const fs::path& path, int& w, int& h) {
    engine::render::SurfacePtr file(IMG_Load(path.c_str()));
    // An unreadable file gives an empty list and leaves w and h alone, so the caller's comparisons
    // fail instead of this helper reading through null.
    if (!file) {
      return {};
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, whatever format the file
    // was loaded in.
    engine::render::SurfacePtr rgba(
        SDL_ConvertSurfaceFormat(file.get(), SDL_PIXELFORMAT_RGBA32, 0));
    w = rgba->w;
    h = rgba->h;
    std::vector<std::uint8_t> out;
    for (int y = 0; y < h; ++y) {
      // Rows are copied one by one because a surface's pitch may be larger than w * 4; the padding
      // must not get into the result.
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      out.insert(out.end(), row, row + w * 4);
    }
    return out;
  }

  fs::path folder_;
};

// gtest takes the name into the test's own name, so two cases may not share one.
struct Case {
  const char* name;
  PngSpeed speed;
  ByteOrder order;
};

class PngRoundTrip : public PngWriter, public testing::WithParamInterface<Case> {};

TEST_P(PngRoundTrip, reads_back_as_the_same_pixels) {
  // Flat areas, noise and every alpha, on rows with padding at the end (pitch > width * 4).
  constexpr int kW = 37, kH = 23, kPitch = kW * 4 + 12;
  // Each row is 148 bytes of pixels and 12 of padding. The last pixel, (36, 22), starts at 22 *
  // 160 + 144 = 3664 of 3680, and the 0xEE after it must not show up in the picture.
  std::vector<std::uint8_t> memory(kPitch * kH, 0xEE);
  std::vector<std::uint8_t> expected;
  std::mt19937 rng(7);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The upper 11 rows are one colour and the lower 12 random, so the encoder meets both runs
      // that compress well and data that hardly does.
      const bool flat = y < kH / 2;
      const std::uint8_t r = flat ? 10 : static_cast<std::uint8_t>(rng());
      const std::uint8_t g = flat ? 200 : static_cast<std::uint8_t>(rng());
      const std::uint8_t b = flat ? 30 : static_cast<std::uint8_t>(rng());
      const auto a = static_cast<std::uint8_t>((x * 7 + y) % 256);
      // The expected pixels are R, G, B, A in each case; only the source buffer follows the order
      // under test.
      expected.insert(expected.end(), {r, g, b, a});
      std::uint8_t* p = &memory[y * kPitch + x * 4];
      if (GetParam().order == ByteOrder::Rgba) {
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
      } else {
        // The two orders differ in red and blue alone, so a writer that mixed them up would still
        // get green and alpha right.
        p[0] = b, p[1] = g, p[2] = r, p[3] = a;
      }
    }
  }
  const fs::path path = folder_ / "out.png";
  const auto written =
      write_png(path.string(), memory.data(), GetParam().order, kW, kH, kPitch, GetParam().speed);
  ASSERT_TRUE(written) << written.error().message;
  int w = 0, h = 0;
  EXPECT_EQ(read_rgba(path, w, h), expected);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
}

INSTANTIATE_TEST_SUITE_P(Settings, PngRoundTrip,
                         testing::Values(Case{"fast_rgba", PngSpeed::Fast, ByteOrder::Rgba},
                                         Case{"fast_bgra", PngSpeed::Fast, ByteOrder::Bgra},
                                         Case{"small_rgba", PngSpeed::Small, ByteOrder::Rgba},
                                         Case{"small_bgra", PngSpeed::Small, ByteOrder::Bgra}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PngWriter, a_failure_names_the_file_and_leaves_the_earlier_one_and_no_partial_file) {
  const std::vector<std::uint8_t> pixel{1, 2, 3, 4};
  const fs::path path = folder_ / "shot.png";
  // This is the earlier file that the later failures must leave alone; its bytes are read before
  // any of them.
  ASSERT_TRUE(write_png(path.string(), pixel.data(), ByteOrder::Rgba, 1, 1, 4));
  std::ifstream in(path, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), {});

  const fs::path nowhere = folder_ / "no-such-folder" / "shot.png";
  const auto missing_folder =
      write_png(nowhere.string(), pixel.data(), ByteOrder::Rgba, 1, 1, 4, PngSpeed::Fast, "shot");
  ASSERT_FALSE(missing_folder);
  // The last argument, "shot", is the word the message uses for the picture, followed by the whole
  // path.
  EXPECT_NE(missing_folder.error().message.find("cannot write the shot " + nowhere.string()),
            std::string::npos)
      << missing_folder.error().message;

  // A target that is a folder: the encoding succeeds, putting it in place fails.
  fs::create_directories(folder_ / "taken.png" / "inside");
  // The encoder has no reason to fail here, so this reaches the last step, where a partial file
  // would be left behind if it were not cleaned up.
  const auto taken =
      write_png((folder_ / "taken.png").string(), pixel.data(), ByteOrder::Rgba, 1, 1, 4);
  EXPECT_FALSE(taken);

  // A width of 0 leaves nothing to encode. The path is the good file's, so a write that emptied it
  // first would show in the comparison below.
  const auto empty = write_png(path.string(), pixel.data(), ByteOrder::Rgba, 0, 1, 4);
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().message.find("no pixels"), std::string::npos);

  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
  // The walk goes into subfolders too, so a partial file inside "taken.png" would also be found.
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
  }
}

}  // namespace
