// Texts made into white images for the renderer: fonts chosen per script (DejaVu Sans, Noto
// Sans Arabic for Arabic letters), lines cut between words and ordered by the bidirectional
// algorithm (text_layout.hpp), each run shaped by HarfBuzz through SDL_ttf, and the size
// shrunk until the text fits its box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/elements.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"

namespace engine::render {

class BidiParagraph;

// The packaged font file, else the system's copy; the Arabic face or the main one.
std::optional<std::string> find_font(const std::string& assets_folder, bool bold, bool arabic);

class TextPainter {
 public:
  // How many opened fonts (a face at a size) the painter keeps; a window resized many times
  // leaves sizes nobody draws any more, and the least recently used of them are closed.
  static constexpr std::size_t kFontCacheSize = 64;

  // Fonts are read from `assets_folder`, else from the system's copies. Needs SDL_ttf started.
  explicit TextPainter(std::string assets_folder);

  // The text laid out at `pixel_size` to fit a box of box_w x box_h pixels (see TextLines), each
  // paragraph in `direction`.
  TextLines lay_out(std::string_view utf8, int pixel_size, bool bold, int box_w, int box_h,
                    TextDirection direction = TextDirection::FirstStrong);
  // The laid-out text in white on transparent, lines aligned by `align`; null when no font.
  SurfacePtr paint(std::string_view utf8, int pixel_size, bool bold, int box_w, int box_h,
                   TextAlign align, TextDirection direction = TextDirection::FirstStrong);

 private:
  enum class Face { Main, Arabic };
  struct Piece {
    std::string utf8;
    bool right_to_left = false;
    const char* script = "Latn";
    Face face = Face::Main;
    int width = 0;
  };
  struct Line {
    std::string logical;
    std::vector<Piece> pieces;  // leftmost first
    int width = 0;
    int height = 0;
    int ascent = 0;
  };
  struct Laid {
    TextLines summary;
    std::vector<Line> lines;
  };

  // A font shared with the cache: whoever holds the handle keeps the font open, so the cache
  // may drop its own share at any time, even while a line made with it is being measured.
  using FontHandle = std::shared_ptr<TTF_Font>;
  struct CachedFont {
    FontHandle font;
    std::uint64_t last_use = 0;
  };

  // A font file's bytes, read once and shared by every size opened from it (and kept by each
  // while it is open); null when the file cannot be read.
  using FontFile = std::shared_ptr<const std::vector<char>>;

  FontHandle font(int pixel_size, bool bold, Face face);
  FontHandle open_font(int pixel_size, bool bold, Face face);
  FontFile font_file(const std::string& path);
  Line make_line(const std::u32string& paragraph, const BidiParagraph& bidi, std::size_t begin,
                 std::size_t end, int pixel_size, bool bold);
  Laid lay_out_at(const std::u32string& text, int pixel_size, bool bold, int wrap_width,
                  TextDirection direction);
  Laid fit(std::string_view utf8, int pixel_size, bool bold, int box_w, int box_h,
           TextDirection direction);

  std::string assets_folder_;
  std::map<std::tuple<int, bool, Face>, CachedFont> fonts_;
  std::map<std::string, FontFile> font_files_;
  std::uint64_t font_uses_ = 0;
  bool font_missing_logged_ = false;
};

}  // namespace engine::render
