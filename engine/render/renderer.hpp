// Draws a scene's shown objects with SDL2, into a window's renderer or an offscreen surface:
// images (a packaged PNG or a plain colour, tinted, filled from the left), raw images, texts
// (fitted to their rectangle, see TextLines), skins on the game's 3D character (skin_model.hpp)
// and buttons with a pressed look. Geometry comes from layout.hpp, the same functions hit testing
// uses. Depends on engine_core, engine_png, SDL2 and SDL2_ttf; nothing in engine/core sees SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/result.hpp"
#include "engine/png/png.hpp"
#include "engine/render/layout.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
class Scene;
class ScreenObject;
}  // namespace engine

namespace engine::render {

using png::PngSpeed;

inline constexpr Color kLetterboxColor = Color::rgb(0, 0, 0);
inline constexpr Color kCanvasColor = Color::rgb(0x20, 0x20, 0x20);
// A button with no image of its own still needs a face to be seen and pressed.
inline constexpr Color kButtonFaceColor = Color::rgb(0xE0, 0xE0, 0xE0);
// A pressed button's colour is multiplied by this, as a finger darkens what it presses.
inline constexpr float kPressedTint = 0.78f;
// The keyboard focus: a bright ring round the focused button with a dark line inside it, so it
// shows on light and dark faces alike; its widths in canvas units.
inline constexpr Color kFocusRingColor = Color::rgb(0xFF, 0xC4, 0x00);
inline constexpr Color kFocusRingInnerColor = Color::rgb(0x10, 0x10, 0x10);
inline constexpr float kFocusRingWidth = 8.0f;
inline constexpr float kFocusRingInnerWidth = 3.0f;

// The fonts' file names in the packaged assets folder, and where Debian installs them: DejaVu
// Sans for Latin and Cyrillic, Noto Sans Arabic for Arabic letters.
inline constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "fonts/DejaVuSans-Bold.ttf";
inline constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kArabicFontFile = "fonts/NotoSansArabic-Regular.ttf";
inline constexpr const char* kArabicBoldFontFile = "fonts/NotoSansArabic-Bold.ttf";
inline constexpr const char* kSystemArabicFontFolder = "/usr/share/fonts/truetype/noto";

// A label or title too long for one line shrinks down to this fraction of its size before it
// wraps; any text too long for its box even wrapped shrinks down to the second fraction.
inline constexpr float kShrinkFloor = 0.7f;
inline constexpr float kLeastShrink = 0.4f;

// How a text is laid out in its rectangle. It is drawn at its own size when it fits there on
// one line; else a label or title (a rectangle of less than three lines) takes the largest size
// down to kShrinkFloor at which it fits on one line; else it wraps between words, by the
// Unicode line-breaking rules, at the largest size (down to kLeastShrink) at which all its lines
// fit. Each line is ordered by the Unicode bidirectional algorithm, in the direction of its
// paragraph's first strong letter.
struct TextLines {
  int pixel_size = 0;              // drawn at, in target pixels
  int asked_pixel_size = 0;        // the text's own size on this target
  std::vector<std::string> lines;  // each line's characters in logical order; a wrapped line
                                   // drops its trailing spaces, a text on one line keeps them
  int width = 0;
  int height = 0;
  bool fits = true;  // false: even at the least size it is larger than its rectangle
};

// What the host knows beyond the scene: the button under a held pointer draws pressed.
struct DrawState {
  const ScreenObject* pressed = nullptr;
};

// A rectangle of whole target pixels, y down.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};
Rgba to_rgba(Color color);

class Renderer {
 public:
  // Draws with `target`, which the caller owns and keeps alive longer than this renderer.
  // Sprites, raw images and fonts are read from `assets_folder`.
  Renderer(SDL_Renderer* target, std::string assets_folder);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The canvas placed on the target's current output size.
  Viewport viewport() const;
  // Clears the target and draws the scene (a null scene draws only the empty canvas). Does not
  // present: the owner of a window presents.
  void draw(const Scene* scene, const DrawState& state = {});
  // Draws the scene's objects over what the target already shows, without clearing it: a
  // layer over the scene (the desktop's advert and consent screens). After draw_region, only
  // inside that region.
  void draw_over(const Scene& scene, const DrawState& state = {});
  // Where the picture changes when only these shown objects' looks changed, each drawing inside
  // its rectangle (VisibleChange::inside): their rectangles as drawn, widened over every
  // picture that would otherwise be cut by the region's edge (a stretched picture cut short is
  // sampled from a shifted start), so that draw_region gives the pixels a whole draw gives.
  PixelRect changed_region(const Scene& scene, const std::vector<const ScreenObject*>& objects);
  // Draws the scene again inside `region` only, over the last picture: there the pixels a whole
  // draw gives, outside nothing touched, also by the layers draw_over adds until the next draw.
  // For a target that keeps its picture (a software window's surface, an offscreen one).
  void draw_region(const Scene& scene, const PixelRect& region, const DrawState& state = {});
  // Drops the pictures whose files changed (or appeared, or went) since they were loaded, so
  // the next draw loads them again.
  void reload_changed_files();
  // How the object's text is laid out on this target (empty when it has none).
  TextLines text_lines(const ScreenObject& object);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// An offscreen RGBA surface with a software renderer: draws without any display.
class OffscreenTarget {
 public:
  // Throws std::runtime_error when SDL cannot make the surface (a size of 0 or above 16384).
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* renderer() const;
  int width() const;
  int height() const;
  // The pixel at (x, y) after the renderer's drawing; transparent black outside the surface.
  Rgba pixel(int x, int y) const;
  // Every pixel after the renderer's drawing: R, G, B, A bytes, rows top first, width() * 4
  // bytes a row.
  const std::uint8_t* rgba() const;
  // Writes the surface as a PNG; the file appears whole or not at all.
  Result<void> save_png(const std::string& path, PngSpeed speed = PngSpeed::Fast) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The code points of the text that the renderer's font (regular or bold) has no glyph for, line
// breaks aside; every code point when no font is found. A text with any would show boxes.
std::u32string glyphs_missing_from_font(std::string_view utf8, const std::string& assets_folder,
                                        bool bold = false);

// Draws the scene offscreen at width x height and writes it to `path` as a PNG.
Result<void> save_screenshot(const Scene* scene, int width, int height,
                             const std::string& assets_folder, const std::string& path,
                             const DrawState& state = {});

// Screenshots one after another: keeps the offscreen surface and the renderer (its pictures,
// fonts and text images) while the size stays, and loads again only the pictures whose files
// changed, so each screenshot shows what a fresh renderer would.
class ScreenshotCamera {
 public:
  explicit ScreenshotCamera(std::string assets_folder, PngSpeed speed = PngSpeed::Fast);
  ~ScreenshotCamera();
  ScreenshotCamera(const ScreenshotCamera&) = delete;
  ScreenshotCamera& operator=(const ScreenshotCamera&) = delete;

  Result<void> take(const Scene* scene, int width, int height, const std::string& path,
                    const DrawState& state = {});

 private:
  struct Parts;
  std::string assets_folder_;
  PngSpeed speed_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace engine::render
