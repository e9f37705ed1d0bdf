// Laying out, fitting and painting texts with SDL_ttf: one shaped piece per run and font, set
// on the line's baseline.
#include "engine/render/text_painter.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/render/text_script.hpp"

namespace engine::render {
namespace fs = std::filesystem;

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
// Rows kept clear above and below the ink of a line's Arabic letters.
constexpr int kInkMargin = 2;

struct FontFiles {
  const char* regular;
  const char* bold;
  const char* system_folder;
};
constexpr FontFiles kMainFiles{kFontFile, kBoldFontFile, kSystemFontFolder};
constexpr FontFiles kArabicFiles{kArabicFontFile, kArabicBoldFontFile, kSystemArabicFontFolder};

bool is_arabic_letter(char32_t cp) {
  return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
         (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
         (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Whether the text fits its box (half a pixel of rounding allowed).
bool fits_box(const TextLines& t, int box_w, int box_h) {
  return t.width <= box_w && t.height <= box_h;
}

}  // namespace

std::optional<std::string> find_font(const std::string& assets_folder, bool bold, bool arabic) {
  const FontFiles& files = arabic ? kArabicFiles : kMainFiles;
  const char* file = bold ? files.bold : files.regular;
  const fs::path packaged = fs::path(assets_folder) / file;
  std::error_code ec;
  if (fs::exists(packaged, ec)) {
    return packaged.string();
  }
  const fs::path system = fs::path(files.system_folder) / fs::path(file).filename();
  if (fs::exists(system, ec)) {
    return system.string();
  }
  return std::nullopt;
}

TextPainter::TextPainter(std::string assets_folder) : assets_folder_(std::move(assets_folder)) {}

TextPainter::FontHandle TextPainter::font(int pixel_size, bool bold, Face face) {
  const auto key = std::make_tuple(pixel_size, bold, face);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.last_use = ++font_uses_;
    return it->second.font;
  }
  FontHandle opened = open_font(pixel_size, bold, face);
  if (!opened) {
    return nullptr;
  }
  if (fonts_.size() >= kFontCacheSize) {
    // Only the cache's share goes: a line being measured with that font keeps it open.
    const auto oldest = std::min_element(
        fonts_.begin(), fonts_.end(),
        [](const auto& a, const auto& b) { return a.second.last_use < b.second.last_use; });
    fonts_.erase(oldest);
  }
  fonts_[key] = CachedFont{opened, ++font_uses_};
  return opened;
}

TextPainter::FontHandle TextPainter::open_font(int pixel_size, bool bold, Face face) {
  const bool arabic = face == Face::Arabic;
  auto path = find_font(assets_folder_, bold, arabic);
  bool synthetic_bold = false;
  if (!path && bold) {
    path = find_font(assets_folder_, false, arabic);
    synthetic_bold = true;
  }
  if (!path && arabic) {
    return font(pixel_size, bold, Face::Main);  // DejaVu has Arabic letters too
  }
  FontHandle opened;
  // From memory: FreeType then reads each glyph with a copy, not a seek and a read of the file.
  if (const FontFile bytes = path ? font_file(*path) : nullptr) {
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))) {
      if (TTF_Font* f = TTF_OpenFontRW(rw, 1, pixel_size)) {
        opened.reset(f, [bytes](TTF_Font* open) { TTF_CloseFont(open); });
      }
    }
  }
  if (!opened) {
    if (!font_missing_logged_) {
      log::error("renderer: no font to draw texts with (looked for " +
                 (fs::path(assets_folder_) / kFontFile).string() + " and " + kSystemFontFolder +
                 "): " + TTF_GetError());
      font_missing_logged_ = true;
    }
    return nullptr;
  }
  if (synthetic_bold) {
    TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
  }
  // Unhinted, as Android draws text: at a screen's text sizes the outlines need no fitting to
  // the pixel grid, and running the fonts' TrueType hinting programs was most of the time spent
  // laying out Arabic (bench/README.md, "Text layout").
  TTF_SetFontHinting(opened.get(), TTF_HINTING_NONE);
  return opened;
}

TextPainter::FontFile TextPainter::font_file(const std::string& path) {
  if (auto it = font_files_.find(path); it != font_files_.end()) {
    return it->second;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  std::vector<char> bytes;
  if (size > 0 && size <= INT_MAX) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
  }
  if (bytes.empty() || !in) {
    SDL_SetError("cannot read the font file %s", path.c_str());
    return nullptr;
  }
  auto file = std::make_shared<const std::vector<char>>(std::move(bytes));
  font_files_[path] = file;
  return file;
}

TextPainter::Line TextPainter::make_line(const std::u32string& paragraph, const BidiParagraph& bidi,
                                         std::size_t begin, std::size_t end, int pixel_size,
                                         bool bold) {
  Line line;
  line.logical = encode_utf8(std::u32string_view(paragraph).substr(begin, end - begin));
  const std::vector<TextRun> runs = bidi.visual_runs(begin, end);
  std::vector<bool> arabic_runs;
  bool may_hold_arabic = false;
  for (const TextRun& run : runs) {
    arabic_runs.push_back(std::string_view(script_of(encode_utf8(run.text)).iso15924) == "Arab");
    may_hold_arabic = may_hold_arabic || arabic_runs.back() ||
                      std::any_of(run.text.begin(), run.text.end(), is_arabic_letter);
  }
  // Held for the whole line: fetching one font may push another out of the cache. The Arabic
  // font only for a line that may need it.
  const FontHandle main_font = font(pixel_size, bold, Face::Main);
  const FontHandle arabic_font = may_hold_arabic ? font(pixel_size, bold, Face::Arabic) : nullptr;
  TTF_Font* main = main_font.get();
  TTF_Font* arabic = arabic_font ? arabic_font.get() : main;
  if (!main) {
    return line;
  }
  const auto provides = [](TTF_Font* f, char32_t cp) {
    return f != nullptr && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
  };
  int ascent = TTF_FontAscent(main);
  int descent = -TTF_FontDescent(main);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const bool arabic_run = arabic_runs[r];
    // Arabic letters, and the spaces and marks between them, take the Arabic font; anything it
    // lacks (or anything outside an Arabic run) the main one.
    std::vector<Piece> pieces;
    std::u32string segment;
    Face segment_face = Face::Main;
    const auto flush = [&] {
      if (segment.empty()) {
        return;
      }
      Piece piece;
      piece.utf8 = encode_utf8(segment);
      piece.right_to_left = run.right_to_left;
      piece.face = segment_face;
      piece.script = script_of(piece.utf8).iso15924;
      if (segment_face == Face::Arabic || (arabic_run && run.right_to_left)) {
        piece.script = "Arab";
      }
      pieces.push_back(std::move(piece));
      segment.clear();
    };
    for (const char32_t cp : run.text) {
      Face face = Face::Main;
      if (arabic != main && provides(arabic, cp) &&
          (is_arabic_letter(cp) || (arabic_run && !provides(main, cp)) ||
           (arabic_run && !segment.empty() && segment_face == Face::Arabic))) {
        face = Face::Arabic;
      }
      if (!segment.empty() && face != segment_face) {
        flush();
      }
      segment_face = face;
      segment.push_back(cp);
    }
    flush();
    if (run.right_to_left) {
      std::reverse(pieces.begin(), pieces.end());  // logically first is drawn rightmost
    }
    for (Piece& piece : pieces) {
      TTF_Font* f = piece.face == Face::Arabic ? arabic : main;
      // Fails harmlessly when SDL_ttf was built without HarfBuzz: the run is then drawn
      // unshaped, in logical order.
      TTF_SetFontDirection(f, piece.right_to_left ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(f, piece.script);
      int w = 0;
      TTF_SizeUTF8(f, piece.utf8.c_str(), &w, nullptr);
      piece.width = w;
      line.width += w;
      if (f != main) {
        // The Arabic font declares room for stacks of marks twice its size; a line makes room
        // for the ink of the letters it holds instead, so Arabic lines are spaced like others.
        for (const char32_t cp : decode_utf8(piece.utf8)) {
          int min_x = 0;
          int max_x = 0;
          int min_y = 0;
          int max_y = 0;
          int advance = 0;
          if (TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &min_x, &max_x, &min_y, &max_y,
                                 &advance) == 0) {
            ascent = std::max(ascent, max_y + kInkMargin);
            descent = std::max(descent, -min_y + kInkMargin);
          }
        }
      }
      line.pieces.push_back(std::move(piece));
    }
  }
  line.ascent = ascent;
  line.height = std::max(TTF_FontLineSkip(main), ascent + descent);
  return line;
}

TextPainter::Laid TextPainter::lay_out_at(const std::u32string& text, int pixel_size, bool bold,
                                          int wrap_width, TextDirection direction) {
  Laid laid;
  laid.summary.pixel_size = pixel_size;
  for (const std::u32string& paragraph : split_paragraphs(text)) {
    const BidiParagraph bidi(paragraph, direction);
    std::vector<LineRange> ranges;
    if (wrap_width == INT_MAX) {
      // A line that does not wrap keeps its trailing spaces, so texts padded to one width
      // ("Loading.  ", "Loading.. ") stand still where they are centred.
      ranges.push_back({0, paragraph.size()});
    } else {
      ranges = wrap_paragraph(paragraph, static_cast<float>(wrap_width),
                              [&](std::size_t begin, std::size_t end) {
                                return static_cast<float>(
                                    make_line(paragraph, bidi, begin, end, pixel_size, bold).width);
                              });
    }
    for (const LineRange& range : ranges) {
      Line line = make_line(paragraph, bidi, range.begin, range.end, pixel_size, bold);
      laid.summary.width = std::max(laid.summary.width, line.width);
      laid.summary.height += line.height;
      laid.summary.lines.push_back(line.logical);
      laid.lines.push_back(std::move(line));
    }
  }
  return laid;
}

TextPainter::Laid TextPainter::fit(std::string_view utf8, int pixel_size, bool bold, int box_w,
                                   int box_h, TextDirection direction) {
  const std::u32string text = decode_utf8(utf8);
  const auto finish = [&](Laid laid) {
    laid.summary.asked_pixel_size = pixel_size;
    laid.summary.fits = fits_box(laid.summary, box_w, box_h);
    return laid;
  };
  // The largest size in [low, high] whose layout fits, given that `low` fits and `high` does
  // not; the sizes are few, so halving finds it in a handful of layouts.
  const auto largest_fitting = [&](int low, int high, int wrap) {
    Laid best = lay_out_at(text, low, bold, wrap, direction);
    while (high - low > 1) {
      const int middle = low + (high - low) / 2;
      Laid tried = lay_out_at(text, middle, bold, wrap, direction);
      if (fits_box(tried.summary, box_w, box_h)) {
        low = middle;
        best = std::move(tried);
      } else {
        high = middle;
      }
    }
    return best;
  };

  Laid one_line = lay_out_at(text, pixel_size, bold, INT_MAX, direction);
  if (fits_box(one_line.summary, box_w, box_h)) {
    return finish(std::move(one_line));
  }
  // A label or a title (a box for a line or two) shrinks to stay on one line before it wraps;
  // a paragraph's box is made for many lines and wraps at its own size.
  const int line_height = one_line.lines.empty() ? pixel_size : one_line.lines.front().height;
  if (box_h < 3 * line_height) {
    const int floor_size = std::max(1, static_cast<int>(std::lround(pixel_size * kShrinkFloor)));
    if (floor_size < pixel_size &&
        fits_box(lay_out_at(text, floor_size, bold, INT_MAX, direction).summary, box_w, box_h)) {
      return finish(largest_fitting(floor_size, pixel_size, INT_MAX));
    }
  }
  Laid wrapped = lay_out_at(text, pixel_size, bold, box_w, direction);
  if (fits_box(wrapped.summary, box_w, box_h)) {
    return finish(std::move(wrapped));
  }
  // Too long for its box even wrapped: smaller, rather than running out of the box.
  const int least = std::max(1, static_cast<int>(std::lround(pixel_size * kLeastShrink)));
  Laid smallest = lay_out_at(text, least, bold, box_w, direction);
  if (least >= pixel_size || !fits_box(smallest.summary, box_w, box_h)) {
    return finish(std::move(smallest));
  }
  return finish(largest_fitting(least, pixel_size, box_w));
}

TextLines TextPainter::lay_out(std::string_view utf8, int pixel_size, bool bold, int box_w,
                               int box_h, TextDirection direction) {
  return fit(utf8, pixel_size, bold, box_w, box_h, direction).summary;
}

SurfacePtr TextPainter::paint(std::string_view utf8, int pixel_size, bool bold, int box_w,
                              int box_h, TextAlign align, TextDirection direction) {
  Laid laid = fit(utf8, pixel_size, bold, box_w, box_h, direction);
  const bool holds_arabic = std::any_of(laid.lines.begin(), laid.lines.end(), [](const Line& l) {
    return std::any_of(l.pieces.begin(), l.pieces.end(),
                       [](const Piece& p) { return p.face == Face::Arabic; });
  });
  const FontHandle main = font(laid.summary.pixel_size, bold, Face::Main);
  const FontHandle arabic =
      holds_arabic ? font(laid.summary.pixel_size, bold, Face::Arabic) : nullptr;
  if (!main) {
    return nullptr;
  }
  // SDL_ttf makes a piece taller than the font where marks rise above it (the shadda over a
  // letter, say) and sets its baseline lower by as much; every piece goes on its line's
  // baseline.
  struct Painted {
    SurfacePtr surface;
    int baseline = 0;  // rows from the piece's top
  };
  std::vector<std::vector<Painted>> painted(laid.lines.size());
  int height = 0;
  for (std::size_t i = 0; i < laid.lines.size(); ++i) {
    const Line& line = laid.lines[i];
    for (const Piece& piece : line.pieces) {
      TTF_Font* f = piece.face == Face::Arabic && arabic ? arabic.get() : main.get();
      TTF_SetFontDirection(f, piece.right_to_left ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(f, piece.script);
      SurfacePtr surface(TTF_RenderUTF8_Blended(f, piece.utf8.c_str(), kWhite));
      if (!surface) {
        painted[i].push_back({});  // a piece of spaces alone has nothing to draw
        continue;
      }
      const int baseline = TTF_FontAscent(f) + std::max(0, surface->h - TTF_FontHeight(f));
      painted[i].push_back({std::move(surface), baseline});
    }
    height += line.height;
  }
  const int width = std::max(1, laid.summary.width);
  SurfacePtr out(
      SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) {
    return nullptr;
  }
  SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  int top = 0;
  for (std::size_t i = 0; i < laid.lines.size(); ++i) {
    const Line& line = laid.lines[i];
    int x = 0;
    if (align == TextAlign::Center) {
      x = (width - line.width) / 2;
    } else if (align == TextAlign::Right) {
      x = width - line.width;
    }
    const int baseline = top + line.ascent;
    for (std::size_t p = 0; p < line.pieces.size(); ++p) {
      // Pieces without a surface (spaces only) still take their width.
      if (Painted& at = painted[i][p]; at.surface) {
        SDL_Rect where{x, baseline - at.baseline, at.surface->w, at.surface->h};
        // Blended, so a piece's transparent margin never erases a neighbour's glyphs.
        SDL_SetSurfaceBlendMode(at.surface.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(at.surface.get(), nullptr, out.get(), &where);
      }
      x += line.pieces[p].width;
    }
    top += line.height;
  }
  return out;
}

}  // namespace engine::render
