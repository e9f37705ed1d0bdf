// The SDL2 renderer: textures, fonts and text images cached per renderer; drawing in scene
// order inside the letterboxed canvas.
#include "engine/render/renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/png/png.hpp"
#include "engine/render/sdl_handles.hpp"
#include "engine/render/skin_model.hpp"
#include "engine/render/text_painter.hpp"
#include "engine/render/text_script.hpp"

namespace engine::render {
namespace fs = std::filesystem;

namespace {

std::uint8_t channel(float value) {
  if (!(value > 0.0f)) {  // also NaN
    return 0;
  }
  return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
}

Color darken(Color c, float factor) {
  return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

float clamp_fill(float amount) {
  if (!(amount > 0.0f)) {
    return 0.0f;
  }
  return std::min(amount, 1.0f);
}

SDL_FRect to_sdl(const Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

// A clip rectangle: the pixels whose centres lie inside.
SDL_Rect to_pixels(const Rect& r) {
  const int x0 = static_cast<int>(std::lround(r.x));
  const int y0 = static_cast<int>(std::lround(r.y));
  return SDL_Rect{x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0,
                  static_cast<int>(std::lround(r.y + r.h)) - y0};
}

// Every pixel a drawing inside the rectangle can touch: SDL's software renderer cuts float
// rectangles to whole pixels its own way, so a pixel more on each side.
SDL_Rect reach_of(const Rect& r) {
  const int x0 = static_cast<int>(std::floor(r.x)) - 1;
  const int y0 = static_cast<int>(std::floor(r.y)) - 1;
  return SDL_Rect{x0, y0, static_cast<int>(std::ceil(r.x + r.w)) + 1 - x0,
                  static_cast<int>(std::ceil(r.y + r.h)) + 1 - y0};
}

SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) {
    return {0, 0, 0, 0};
  }
  return out;
}

bool is_empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

// Whether the object draws a picture stretched over its rectangle.
bool stretches_picture(const ScreenObject& o) {
  return (o.image() && !o.image()->sprite().empty()) ||
         (o.raw_image() && !o.raw_image()->texture().empty());
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

// Whether the object's drawing starts with an opaque fill over every pixel of `clip`, so that
// nothing drawn before it shows. The fill's pixels as the software renderer cuts a float
// rectangle: each of x, y, width and height toward zero.
bool covers(const ScreenObject& o, const Viewport& vp, const SDL_Rect& clip) {
  const Image* image = o.image();
  if (image == nullptr || !image->sprite().empty() || clamp_fill(image->fill_amount()) < 1.0f ||
      to_rgba(image->color()).a != 255) {
    return false;
  }
  if (const auto inner = clip_rect(o, vp); inner && !contains(to_pixels(*inner), clip)) {
    return false;
  }
  const Rect r = screen_rect(o, vp);
  const SDL_Rect filled{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                        static_cast<int>(r.h)};
  return contains(filled, clip);
}

// The objects to draw, in order: from the last one whose opaque fill covers the whole canvas
// (what lies under it cannot show), else all of them.
std::vector<const ScreenObject*> objects_to_draw(const Scene& scene, const Viewport& vp) {
  const std::vector<ScreenObject*> order = draw_order(scene);
  const SDL_Rect canvas = to_pixels(vp.canvas());
  auto first = order.begin();
  for (auto it = order.begin(); it != order.end(); ++it) {
    if (covers(**it, vp, canvas)) {
      first = it;
    }
  }
  return {first, order.end()};
}

// A name from a scene names a file inside the packaged assets folder, never outside it.
bool is_safe_asset_name(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) {
    return false;
  }
  for (const auto& part : fs::path(name)) {
    if (part == "..") {
      return false;
    }
  }
  return true;
}

}  // namespace

Rgba to_rgba(Color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

struct Renderer::Impl {
  SDL_Renderer* target;
  std::string assets_folder;
  TtfLibrary ttf;

  struct Loaded {
    TexturePtr texture;  // null when the file could not be loaded (logged once)
    int width = 0;
    int height = 0;
  };
  std::map<std::string, Loaded> images;

  TextPainter painter;

  // A skin keeps its pixels too: the model needs them to leave out empty texels and to tell
  // slim arms from classic ones.
  struct Skin {
    TexturePtr texture;  // null when the file could not be loaded or is no skin (logged once)
    std::vector<std::uint8_t> pixels;  // RGBA, 4 bytes a pixel
    int width = 0;
    int height = 0;
    skin::Pixels view() const { return {pixels.data(), width, height, width * 4}; }
  };
  std::map<std::string, Skin> skins;
  std::vector<SDL_Vertex> skin_vertices;  // kept between frames: no allocation per frame
  // Set by draw_region, until the next whole draw: every drawing stays inside it.
  std::optional<SDL_Rect> region;

  struct TextImage {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    bool used = false;
  };
  using TextKey = std::tuple<std::string, int, bool, int, int, TextAlign, TextDirection>;
  std::map<TextKey, TextImage> texts;

  // What a picture's file was when it was loaded (images and skins), to tell when it changed.
  struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
  };
  std::map<std::string, FileStamp> stamps;

  FileStamp stamp_of(const std::string& name) const {
    FileStamp stamp;
    struct stat info {};
    const std::string path = (fs::path(assets_folder) / name).string();
    if (::stat(path.c_str(), &info) == 0) {
      stamp = {
          true, info.st_dev, info.st_ino, info.st_size,
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    }
    return stamp;
  }

  void drop_changed_files() {
    for (auto it = stamps.begin(); it != stamps.end();) {
      if (stamp_of(it->first) == it->second) {
        ++it;
        continue;
      }
      images.erase(it->first);
      skins.erase(it->first);
      it = stamps.erase(it);
    }
  }

  Impl(SDL_Renderer* r, std::string folder)
      : target(r), assets_folder(std::move(folder)), painter(assets_folder) {
    if (!ttf.ok()) {
      log::error(std::string("renderer: SDL_ttf did not start: ") + TTF_GetError());
    }
  }

  const Loaded& image(const std::string& name) {
    auto it = images.find(name);
    if (it != images.end()) {
      return it->second;
    }
    Loaded loaded;
    if (!is_safe_asset_name(name)) {
      log::error("renderer: image name " + name + " is not a file of the packaged assets folder");
    } else {
      stamps[name] = stamp_of(name);
      const std::string path = (fs::path(assets_folder) / name).string();
      auto file = read_png_surface(path);
      if (file) {
        loaded.texture.reset(SDL_CreateTextureFromSurface(target, file.value().get()));
      }
      if (!file) {
        log::error("renderer: cannot load image " + path + ": " + file.error().message);
      } else if (!loaded.texture) {
        log::error("renderer: cannot make a texture of image " + path + ": " + SDL_GetError());
      } else {
        SDL_QueryTexture(loaded.texture.get(), nullptr, nullptr, &loaded.width, &loaded.height);
        SDL_SetTextureBlendMode(loaded.texture.get(), SDL_BLENDMODE_BLEND);
      }
    }
    return images.emplace(name, std::move(loaded)).first->second;
  }

  const Skin& skin(const std::string& name) {
    if (auto it = skins.find(name); it != skins.end()) {
      return it->second;
    }
    Skin loaded;
    const std::string path = (fs::path(assets_folder) / name).string();
    if (is_safe_asset_name(name)) {
      stamps[name] = stamp_of(name);
    }
    std::optional<Result<png::Picture>> file;
    SurfacePtr rgba;
    if (!is_safe_asset_name(name)) {
      log::error("renderer: skin name " + name + " is not a file of the packaged assets folder");
    } else if (file = png::read_png(path); !*file) {
      log::error("renderer: cannot load skin " + path + ": " + file->error().message);
    } else if (const png::Picture& picture = file->value();
               !engine::skin::is_skin_size(picture.width, picture.height)) {
      log::error("renderer: skin " + path + " is " + std::to_string(picture.width) + "x" +
                 std::to_string(picture.height) + "; a skin is 64x64 (or 64x32)");
    } else if (rgba = surface_of(picture); !rgba) {
      log::error("renderer: cannot read skin " + path + ": " + SDL_GetError());
    } else {
      loaded.width = picture.width;
      loaded.height = picture.height;
      loaded.pixels = picture.pixels;
      loaded.texture.reset(SDL_CreateTextureFromSurface(target, rgba.get()));
      if (!loaded.texture) {
        log::error("renderer: cannot make a texture of skin " + path + ": " + SDL_GetError());
      } else {
        SDL_SetTextureBlendMode(loaded.texture.get(), SDL_BLENDMODE_BLEND);
        // Pixel art stays sharp however large the character is drawn.
        SDL_SetTextureScaleMode(loaded.texture.get(), SDL_ScaleModeNearest);
      }
    }
    return skins.emplace(name, std::move(loaded)).first->second;
  }

  void draw_skin_view(const SkinView& view, const Rect& r) {
    const Skin& loaded = skin(view.texture());
    if (!loaded.texture) {
      return;
    }
    const skin::Pixels pixels = loaded.view();
    skin::Options options;
    options.arms = engine::skin::resolve_arms(view.arms(), pixels);
    options.outer_layer = view.outer_layer();
    options.lighting = view.lit();
    const skin::Model model({view.yaw(), view.pitch()}, r, options);
    const skin::Mesh mesh = model.build(pixels);
    skin_vertices.clear();
    skin_vertices.reserve(mesh.vertices.size());
    for (const skin::Vertex& v : mesh.vertices) {
      skin_vertices.push_back({{v.x, v.y}, {v.shade, v.shade, v.shade, 255}, {v.u, v.v}});
    }
    if (!mesh.indices.empty()) {
      SDL_RenderGeometry(target, loaded.texture.get(), skin_vertices.data(),
                         static_cast<int>(skin_vertices.size()), mesh.indices.data(),
                         static_cast<int>(mesh.indices.size()));
    }
  }

  void fill(const Rect& r, Color c) {
    const Rgba rgba = to_rgba(c);
    SDL_SetRenderDrawColor(target, rgba.r, rgba.g, rgba.b, rgba.a);
    const SDL_FRect rect = to_sdl(r);
    // Blending an opaque colour gives that colour exactly (SDL blends as c * a / 255 plus the
    // background times 255 - a), so an opaque fill is a plain one: the software renderer has
    // no fast blended fill into an RGBA surface and paints a whole screen pixel by pixel.
    const bool opaque = rgba.a == 255;
    if (opaque) {
      SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    }
    SDL_RenderFillRectF(target, &rect);
    if (opaque) {
      SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    }
  }

  // Draws the `fill` fraction of the texture from its origin side over the same fraction of the
  // rectangle.
  void blit(const Loaded& image, const Rect& r, Color tint, float fill_amount,
            FillOrigin origin = FillOrigin::Left) {
    const Rgba rgba = to_rgba(tint);
    SDL_SetTextureColorMod(image.texture.get(), rgba.r, rgba.g, rgba.b);
    SDL_SetTextureAlphaMod(image.texture.get(), rgba.a);
    const int source_w =
        static_cast<int>(std::lround(static_cast<float>(image.width) * fill_amount));
    const bool right = origin == FillOrigin::Right;
    const SDL_Rect source{right ? image.width - source_w : 0, 0, source_w, image.height};
    const SDL_FRect dest{right ? r.x + r.w * (1.0f - fill_amount) : r.x, r.y, r.w * fill_amount,
                         r.h};
    if (source.w > 0 && dest.w > 0.0f) {
      SDL_RenderCopyF(target, image.texture.get(), &source, &dest);
    }
  }

  void draw_image(const Image& image, const Rect& r, float tint_factor) {
    const Color color = darken(image.color(), tint_factor);
    const float amount = clamp_fill(image.fill_amount());
    if (!image.sprite().empty()) {
      const Loaded& loaded = this->image(image.sprite());
      if (loaded.texture) {
        blit(loaded, r, color, amount, image.fill_origin());
        return;
      }
    }
    // A plain colour, or a sprite that could not be loaded: the rectangle keeps its place.
    const float x = image.fill_origin() == FillOrigin::Right ? r.x + r.w * (1.0f - amount) : r.x;
    fill({x, r.y, r.w * amount, r.h}, color);
  }

  void draw_raw_image(const RawImage& raw, const Rect& r) {
    if (!raw.texture().empty()) {
      const Loaded& loaded = image(raw.texture());
      if (loaded.texture) {
        blit(loaded, r, raw.color(), 1.0f);
        return;
      }
    }
    fill(r, raw.color());
  }

  // The text's size and box in target pixels.
  static std::tuple<int, int, int> text_box(const Text& text, const Rect& r, float scale) {
    return {std::max(1, static_cast<int>(std::lround(text.font_size() * scale))),
            std::max(1, static_cast<int>(std::floor(r.w))),
            std::max(1, static_cast<int>(std::floor(r.h)))};
  }

  void draw_text(const Text& text, const Rect& r, float scale) {
    if (text.text().empty() || r.w < 1.0f) {
      return;
    }
    const auto [pixel_size, box_w, box_h] = text_box(text, r, scale);
    const TextKey key{text.text(), pixel_size,   text.bold(),     box_w,
                      box_h,       text.align(), text.direction()};
    auto it = texts.find(key);
    if (it == texts.end()) {
      TextImage made = render_text(text, pixel_size, box_w, box_h);
      it = texts.emplace(key, std::move(made)).first;
    }
    TextImage& image = it->second;
    image.used = true;
    if (!image.texture) {
      return;
    }
    const Rgba rgba = to_rgba(text.color());
    SDL_SetTextureColorMod(image.texture.get(), rgba.r, rgba.g, rgba.b);
    SDL_SetTextureAlphaMod(image.texture.get(), rgba.a);
    const auto w = static_cast<float>(image.width);
    const auto h = static_cast<float>(image.height);
    float x = r.x;
    if (text.align() == TextAlign::Center) {
      x = r.x + (r.w - w) / 2.0f;
    } else if (text.align() == TextAlign::Right) {
      x = r.x + r.w - w;
    }
    const SDL_FRect dest{std::round(x), std::round(r.y + (r.h - h) / 2.0f), w, h};
    SDL_RenderCopyF(target, image.texture.get(), nullptr, &dest);
  }

  // The text in white, fitted to its box; the draw tints it with the text's colour, so a colour
  // change needs no new image.
  TextImage render_text(const Text& text, int pixel_size, int box_w, int box_h) {
    TextImage out;
    const SurfacePtr surface = painter.paint(text.text(), pixel_size, text.bold(), box_w, box_h,
                                             text.align(), text.direction());
    if (!surface) {
      log::error("renderer: cannot draw the text \"" + text.text() + "\": " + TTF_GetError());
      return out;
    }
    out.texture.reset(SDL_CreateTextureFromSurface(target, surface.get()));
    if (out.texture) {
      SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
      out.width = surface->w;
      out.height = surface->h;
    }
    return out;
  }

  // The objects in order, each inside the canvas, its card's clip and the region being drawn.
  void draw_objects(const std::vector<const ScreenObject*>& objects, const Viewport& vp,
                    const DrawState& state);

  void draw_object(const ScreenObject& o, const Viewport& viewport, const DrawState& state) {
    const Rect r = screen_rect(o, viewport);
    const float tint = (o.button() && state.pressed == &o) ? kPressedTint : 1.0f;
    if (const RawImage* raw = o.raw_image()) {
      draw_raw_image(*raw, r);
    }
    if (const Image* image = o.image()) {
      draw_image(*image, r, tint);
    } else if (o.button()) {
      fill(r, darken(kButtonFaceColor, tint));
    }
    if (const SkinView* view = o.skin_view()) {
      draw_skin_view(*view, r);
    }
    if (const Text* text = o.text()) {
      draw_text(*text, r, viewport.scale());
    }
    if (o.button() && o.scene().focus() == &o) {
      draw_focus_ring(r, viewport.scale());
    }
  }

  // Round the rectangle's edge, inside it: whatever is drawn later over the button covers it
  // too, and nothing outside the button is touched.
  void draw_focus_ring(const Rect& r, float scale) {
    const float outer = std::max(2.0f, std::round(kFocusRingWidth * scale));
    const float inner = std::max(1.0f, std::round(kFocusRingInnerWidth * scale));
    const auto frame = [&](const Rect& box, float width, Color colour) {
      fill({box.x, box.y, box.w, width}, colour);
      fill({box.x, box.y + box.h - width, box.w, width}, colour);
      fill({box.x, box.y + width, width, box.h - 2.0f * width}, colour);
      fill({box.x + box.w - width, box.y + width, width, box.h - 2.0f * width}, colour);
    };
    frame(r, outer, kFocusRingColor);
    frame({r.x + outer, r.y + outer, r.w - 2.0f * outer, r.h - 2.0f * outer}, inner,
          kFocusRingInnerColor);
  }
};

Renderer::Renderer(SDL_Renderer* target, std::string assets_folder)
    : impl_(std::make_unique<Impl>(target, std::move(assets_folder))) {}

Renderer::~Renderer() = default;

Viewport Renderer::viewport() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(impl_->target, &w, &h);
  return Viewport(w, h);
}

TextLines Renderer::text_lines(const ScreenObject& object) {
  const Text* text = object.text();
  if (!text || text->text().empty()) {
    return {};
  }
  const Viewport vp = viewport();
  const auto [pixel_size, box_w, box_h] =
      Impl::text_box(*text, screen_rect(object, vp), vp.scale());
  return impl_->painter.lay_out(text->text(), pixel_size, text->bold(), box_w, box_h,
                                text->direction());
}

void Renderer::draw(const Scene* scene, const DrawState& state) {
  SDL_Renderer* target = impl_->target;
  const Viewport vp = viewport();
  impl_->region.reset();
  SDL_RenderSetClipRect(target, nullptr);
  // The bars show where the canvas leaves the target's edges bare; a target of the canvas's own
  // shape is covered by the canvas alone (a whole screen's fill less for each picture).
  const Rect& canvas = vp.canvas();
  if (canvas.x > 0.0f || canvas.y > 0.0f) {
    const Rgba bars = to_rgba(kLetterboxColor);
    SDL_SetRenderDrawColor(target, bars.r, bars.g, bars.b, bars.a);
    SDL_RenderClear(target);
  }
  SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
  const std::vector<const ScreenObject*> objects =
      scene ? objects_to_draw(*scene, vp) : std::vector<const ScreenObject*>{};
  if (objects.empty() || !covers(*objects.front(), vp, to_pixels(canvas))) {
    impl_->fill(canvas, kCanvasColor);
  }

  // A picture's texts live from one clear to the next, so layers drawn over the scene keep
  // theirs cached too.
  std::erase_if(impl_->texts, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, text] : impl_->texts) {
    text.used = false;
  }
  impl_->draw_objects(objects, vp, state);
}

void Renderer::reload_changed_files() {
  impl_->drop_changed_files();
}

void Renderer::draw_over(const Scene& scene, const DrawState& state) {
  const Viewport vp = viewport();
  impl_->draw_objects(objects_to_draw(scene, vp), vp, state);
}

void Renderer::Impl::draw_objects(const std::vector<const ScreenObject*>& objects,
                                  const Viewport& vp, const DrawState& state) {
  if (region && is_empty(*region)) {
    return;  // an empty clip rectangle would mean no clipping to SDL
  }
  SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
  // What lies outside the canvas would land in the bars, which a phone of this shape has not.
  // A card that clips its children narrows it further for what lies inside the card, and a
  // region drawn again narrows it to the region.
  const SDL_Rect canvas_clip = to_pixels(vp.canvas());
  SDL_Rect current = region ? meet(canvas_clip, *region) : canvas_clip;
  SDL_RenderSetClipRect(target, &current);
  for (const ScreenObject* o : objects) {
    const auto inner = clip_rect(*o, vp);
    SDL_Rect wanted = inner ? to_pixels(intersect(*inner, vp.canvas())) : canvas_clip;
    if (region) {
      wanted = meet(wanted, *region);
      // Only a text can draw outside its rectangle (one too long for it runs over).
      if (!o->text() && is_empty(meet(reach_of(screen_rect(*o, vp)), *region))) {
        continue;
      }
    }
    if (is_empty(wanted)) {
      continue;  // wholly cut away; an empty clip rectangle would mean no clipping to SDL
    }
    if (!SDL_RectEquals(&wanted, &current)) {
      current = wanted;
      SDL_RenderSetClipRect(target, &current);
    }
    draw_object(*o, vp, state);
  }
  SDL_RenderSetClipRect(target, region ? &*region : nullptr);
}

PixelRect Renderer::changed_region(const Scene& scene,
                                   const std::vector<const ScreenObject*>& objects) {
  const Viewport vp = viewport();
  const SDL_Rect canvas = to_pixels(vp.canvas());
  // Where the object's drawing can land: its rectangle, inside its clip and the canvas.
  const auto reach = [&](const ScreenObject& o) {
    Rect r = screen_rect(o, vp);
    if (const auto clip = clip_rect(o, vp)) {
      r = intersect(r, *clip);
    }
    return meet(reach_of(r), canvas);
  };
  SDL_Rect region{0, 0, 0, 0};
  const auto unite = [&region](const SDL_Rect& r) {
    SDL_Rect both = r;
    if (!is_empty(region)) {
      SDL_UnionRect(&region, &r, &both);
    }
    const bool grew = !SDL_RectEquals(&both, &region);
    region = both;
    return grew;
  };
  for (const ScreenObject* o : objects) {
    if (const SDL_Rect r = reach(*o); !is_empty(r)) {
      unite(r);
    }
  }
  // A stretched picture cut by the region's edge would be sampled from another first texel
  // than when drawn whole, so the region takes in every such picture it meets.
  const std::vector<ScreenObject*> order = draw_order(scene);
  for (bool grown = !is_empty(region); grown;) {
    grown = false;
    for (const ScreenObject* o : order) {
      if (!stretches_picture(*o)) {
        continue;
      }
      if (const SDL_Rect r = reach(*o); !is_empty(meet(r, region))) {
        grown = unite(r) || grown;
      }
    }
  }
  return {region.x, region.y, region.w, region.h};
}

void Renderer::draw_region(const Scene& scene, const PixelRect& region, const DrawState& state) {
  SDL_Renderer* target = impl_->target;
  const Viewport vp = viewport();
  const SDL_Rect r{region.x, region.y, region.w, region.h};
  impl_->region = r;
  if (is_empty(r)) {
    return;
  }
  SDL_RenderSetClipRect(target, &r);
  // As draw clears: the bars' colour everywhere (here, only in the region), then the canvas.
  const Rgba bars = to_rgba(kLetterboxColor);
  SDL_SetRenderDrawColor(target, bars.r, bars.g, bars.b, bars.a);
  SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(target, &r);
  SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
  impl_->fill(vp.canvas(), kCanvasColor);
  draw_over(scene, state);
}

struct OffscreenTarget::Impl {
  std::unique_ptr<std::uint8_t[]> pixels;  // the surface's, which it does not own
  SurfacePtr surface;
  RendererPtr renderer;
};

OffscreenTarget::OffscreenTarget(int width, int height) : impl_(std::make_unique<Impl>()) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    throw std::runtime_error("offscreen size " + std::to_string(width) + "x" +
                             std::to_string(height) + " is outside 1..16384");
  }
  // Cleared here rather than by SDL's calloc: in a browser this is WebAssembly's memory.fill,
  // where the C library's memset is a loop.
  const int pitch = width * 4;
  impl_->pixels.reset(
      new (std::nothrow)
          std::uint8_t[static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height)]());
  if (impl_->pixels) {
    impl_->surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(impl_->pixels.get(), width, height, 32,
                                                            pitch, SDL_PIXELFORMAT_RGBA32));
  }
  if (!impl_->surface) {
    throw std::runtime_error(std::string("cannot make an offscreen surface of ") +
                             std::to_string(width) + "x" + std::to_string(height) + ": " +
                             (impl_->pixels ? SDL_GetError() : "out of memory"));
  }
  impl_->renderer.reset(SDL_CreateSoftwareRenderer(impl_->surface.get()));
  if (!impl_->renderer) {
    throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
  }
}

OffscreenTarget::~OffscreenTarget() {
  impl_->renderer.reset();  // the renderer draws into the surface: it goes first
}

SDL_Renderer* OffscreenTarget::renderer() const {
  return impl_->renderer.get();
}

int OffscreenTarget::width() const {
  return impl_->surface->w;
}

int OffscreenTarget::height() const {
  return impl_->surface->h;
}

Rgba OffscreenTarget::pixel(int x, int y) const {
  SDL_Surface* s = impl_->surface.get();
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
    return {};
  }
  SDL_RenderFlush(impl_->renderer.get());
  Uint32 value = 0;
  std::memcpy(&value,
              static_cast<const std::uint8_t*>(s->pixels) +
                  static_cast<std::ptrdiff_t>(y) * s->pitch + static_cast<std::ptrdiff_t>(x) * 4,
              sizeof value);
  Rgba out;
  SDL_GetRGBA(value, s->format, &out.r, &out.g, &out.b, &out.a);
  return out;
}

const std::uint8_t* OffscreenTarget::rgba() const {
  SDL_RenderFlush(impl_->renderer.get());
  // Rows width * 4 bytes apart: the pitch the surface was made with.
  return static_cast<const std::uint8_t*>(impl_->surface->pixels);
}

Result<void> OffscreenTarget::save_png(const std::string& path, PngSpeed speed) const {
  SDL_RenderFlush(impl_->renderer.get());
  const SDL_Surface* s = impl_->surface.get();
  // The surface is RGBA32: its bytes are in the PNG's order on every machine.
  return png::write_png(path, static_cast<const std::uint8_t*>(s->pixels), png::ByteOrder::Rgba,
                        s->w, s->h, s->pitch, speed, "screenshot");
}

std::u32string glyphs_missing_from_font(std::string_view utf8, const std::string& assets_folder,
                                        bool bold) {
  const std::u32string code_points = decode_utf8(utf8);
  std::u32string missing;
  const TtfLibrary ttf;
  const auto open = [&](bool arabic) {
    const auto path = find_font(assets_folder, bold, arabic);
    return FontPtr(ttf.ok() && path ? TTF_OpenFont(path->c_str(), 16) : nullptr);
  };
  const FontPtr main = open(false);
  const FontPtr arabic = open(true);
  const auto provides = [](const FontPtr& f, char32_t cp) {
    return f && TTF_GlyphIsProvided32(f.get(), static_cast<Uint32>(cp)) != 0;
  };
  for (const char32_t cp : code_points) {
    if (cp == U'\n' || cp == U'\r') {
      continue;
    }
    if (!main || (!provides(main, cp) && !provides(arabic, cp))) {
      missing.push_back(cp);
    }
  }
  return missing;
}

Result<void> save_screenshot(const Scene* scene, int width, int height,
                             const std::string& assets_folder, const std::string& path,
                             const DrawState& state) {
  try {
    OffscreenTarget target(width, height);
    Renderer renderer(target.renderer(), assets_folder);
    renderer.draw(scene, state);
    return target.save_png(path);
  } catch (const std::exception& e) {
    return make_error("cannot take the screenshot " + path + ": " + e.what());
  }
}

struct ScreenshotCamera::Parts {
  int width = 0;
  int height = 0;
  OffscreenTarget target;
  Renderer renderer;
  Parts(int w, int h, const std::string& assets_folder)
      : width(w), height(h), target(w, h), renderer(target.renderer(), assets_folder) {}
};

ScreenshotCamera::ScreenshotCamera(std::string assets_folder, PngSpeed speed)
    : assets_folder_(std::move(assets_folder)), speed_(speed) {}

ScreenshotCamera::~ScreenshotCamera() = default;

Result<void> ScreenshotCamera::take(const Scene* scene, int width, int height,
                                    const std::string& path, const DrawState& state) {
  try {
    if (!parts_ || parts_->width != width || parts_->height != height) {
      parts_.reset();
      parts_ = std::make_unique<Parts>(width, height, assets_folder_);
    }
    parts_->renderer.reload_changed_files();
    parts_->renderer.draw(scene, state);
    return parts_->target.save_png(path, speed_);
  } catch (const std::exception& e) {
    return make_error("cannot take the screenshot " + path + ": " + e.what());
  }
}

}  // namespace engine::render
