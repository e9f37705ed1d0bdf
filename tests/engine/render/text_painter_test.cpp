// The text painter's font cache: past its bound it lets fonts go, never one a line being laid
// out still uses (under the sanitizer build a closed font in use is a use after free).
#include "engine/render/text_painter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/sdl_handles.hpp"

namespace {

using engine::render::TextPainter;

const std::string kAssets = ADDON_PACKAGE_DIR "/assets";

TEST(TextPainter, keeps_every_font_a_layout_uses_open_while_the_cache_fills_past_its_bound) {
  const engine::render::TtfLibrary ttf;
  ASSERT_TRUE(ttf.ok());
  // Latin and Arabic in one line: each layout fetches the main font, then the Arabic one,
  // and either fetch may be the one that finds the cache full.
  const std::string text = "Dragon Mounts موجودة في Minecraft";
  TextPainter painter(kAssets);
  const int sizes = static_cast<int>(3 * TextPainter::kFontCacheSize);
  for (int size = 8; size < 8 + sizes; ++size) {
    SCOPED_TRACE(size);
    const auto laid = painter.lay_out(text, size, false, 100'000, 100'000);
    ASSERT_EQ(laid.pixel_size, size);
    // The same text laid out by a painter whose cache never filled.
    TextPainter fresh(kAssets);
    const auto expected = fresh.lay_out(text, size, false, 100'000, 100'000);
    EXPECT_EQ(laid.width, expected.width);
    EXPECT_EQ(laid.height, expected.height);
    EXPECT_NE(painter.paint(text, size, false, 100'000, 100'000, engine::TextAlign::Left), nullptr);
  }
}

}  // namespace
