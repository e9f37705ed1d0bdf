// What the desktop draws over what, and who takes the pointer and the keys: one list of layers,
// top first (the host's own sheet, the share sheet, the SDKs' overlay, the scene), drawn bottom
// first and offered every event top first, as Dear ImGui's SDL backend translates SDL's events
// (a mouse, or a finger on a touch screen) and its core gives each to the top window that wants
// it. A press goes to the top layer that wants it at that point; its moves and its release go
// to that layer unless a layer above has since come to cover everything; every other layer's
// press is cancelled. A key goes to the top layer that takes it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/layout.hpp"
#include "engine/render/renderer.hpp"
#include "hosts/sdl/overlays.hpp"
#include "hosts/sdl/picture.hpp"

union SDL_Event;

namespace engine {
class Engine;
namespace render {
class Renderer;
struct PixelRect;
}  // namespace render
}  // namespace engine

namespace desktop {

class PointerInput;
class ShareSheet;

enum class PointerStep { Press, Move, Release };

// Where a pointer event came from, as Dear ImGui's SDL backend tags it.
enum class PointerSource { Mouse, TouchScreen };

struct PointerEvent {
  PointerStep step = PointerStep::Press;
  engine::Vec2 point;  // in the renderer's pixels
  PointerSource source = PointerSource::Mouse;
  std::int64_t finger = -1;  // a touch's finger
};

// The window in points and the renderer's pixels (more of them on a high-density display).
struct WindowGeometry {
  int window_width = 0;
  int window_height = 0;
  engine::render::Viewport viewport{1, 1};
};

// SDL's mouse and finger events as pointer events; none for any other event, for a button other
// than the left one, and for the mouse events SDL makes from a touch (their `which` is
// SDL_TOUCH_MOUSEID, the backend's sign of a touch screen): the finger's own events carry that
// touch.
std::optional<PointerEvent> pointer_event(const SDL_Event& event, const WindowGeometry& window);
// SDL's key presses the app answers (Escape and the Android back key are both Escape); a held
// key's repeats move the focus again but press nothing twice.
std::optional<engine::KeyPress> key_press(const SDL_Event& event);

// One layer: what it shows and whether it wants what the pointer and the keys do.
class InputLayer {
 public:
  virtual ~InputLayer() = default;
  // Shown over everything beneath, which gets nothing while it is (a sheet, a full-screen
  // advert, the consent dialog).
  virtual bool covers(const engine::render::Viewport& viewport) const = 0;
  // Wants a press at the point.
  virtual bool takes_press(const engine::render::Viewport& viewport, engine::Vec2 point) const = 0;
  // Holds a press.
  virtual bool held() const = 0;
  virtual void pointer(PointerStep step, const engine::render::Viewport& viewport,
                       engine::Vec2 point) = 0;
  virtual void cancel() = 0;
  // True when the layer took the key.
  virtual bool key(engine::KeyPress key, const engine::render::Viewport& viewport) = 0;
  // Draws what the layer shows over what the renderer drew last; `region`, when given, is all
  // of the scene that changed (the rest of the window still shows the last picture).
  virtual void draw(engine::render::Renderer& renderer,
                    const engine::render::PixelRect* region) = 0;
};

// A system sheet (the share chooser, an outcome, a download): over everything while open.
template <typename Sheet>
class SheetLayer : public InputLayer {
 public:
  SheetLayer(Sheet& sheet, engine::Engine& engine, const bool& right_to_left)
      : sheet_(sheet), engine_(engine), right_to_left_(right_to_left) {}
  bool covers(const engine::render::Viewport&) const override { return sheet_.is_open(); }
  bool takes_press(const engine::render::Viewport&, engine::Vec2) const override {
    return sheet_.is_open();
  }
  bool held() const override { return sheet_.held(); }
  void pointer(PointerStep step, const engine::render::Viewport& viewport,
               engine::Vec2 point) override {
    const engine::Vec2 canvas_point = viewport.to_canvas(point);
    switch (step) {
      case PointerStep::Press:
        sheet_.press(canvas_point);
        break;
      case PointerStep::Move:
        sheet_.move(canvas_point);
        break;
      case PointerStep::Release:
        sheet_.release(canvas_point);
        break;
    }
  }
  void cancel() override { sheet_.cancel(); }
  bool key(engine::KeyPress key, const engine::render::Viewport&) override {
    return sheet_.key(key, right_to_left_);
  }
  // The sheet over everything, its pressed control drawn pressed, its focus with its ring.
  void draw(engine::render::Renderer& renderer, const engine::render::PixelRect*) override {
    if (!sheet_.is_open()) {
      return;
    }
    const auto picture = sheet_.picture();
    engine::Scene layer(engine_, -1);  // never loaded: only drawn
    add_to_layer(picture, layer);
    engine::render::DrawState state;
    const auto pressed = sheet_.pressed();
    for (const auto& part : picture) {
      if (pressed != decltype(pressed)::None && part.control == pressed) {
        state.pressed = layer.find(part.name);
        break;
      }
    }
    focus_in_layer(picture, sheet_.focused(), layer);
    renderer.draw_over(layer, state);
  }

 private:
  Sheet& sheet_;
  engine::Engine& engine_;
  const bool& right_to_left_;
};

// An SDL host's layers over a running app, and the one loop that routes to them: top first,
// the host's own sheet (the desktop's outcome sheet, the browser's download sheet), the share
// sheet, the SDKs' overlay, the scene.
class SdlLayers {
 public:
  // `next_input` is the engine's input for the next frame, which the scene's layer fills.
  template <typename TopSheet>
  SdlLayers(engine::Engine& engine, PointerInput& pointer, engine::FrameInput& next_input,
            Overlay& overlay, ShareSheet& share_sheet, TopSheet& top_sheet)
      : SdlLayers(engine, pointer, next_input, overlay, share_sheet,
                  std::make_unique<SheetLayer<TopSheet>>(top_sheet, engine, right_to_left_)) {}

  // Rows and the focus order run right to left (the phone's language reads so).
  void set_right_to_left(bool right_to_left) { right_to_left_ = right_to_left; }

  // An SDL event for the pointer or the keys, routed; false for any other event.
  bool handle(const SDL_Event& event, const WindowGeometry& window);
  void route(const PointerEvent& event, const engine::render::Viewport& viewport);
  void route(engine::KeyPress key, const engine::render::Viewport& viewport);
  // Some layer holds a press: a finger that comes down now is not the primary pointer.
  bool held() const;
  // The pointer left the app (the window lost the focus): no tap comes of what it held.
  void cancel();
  // Every layer, bottom first; of the scene only `region` when it is given.
  void draw(engine::render::Renderer& renderer, const engine::render::PixelRect* region = nullptr);
  // What the overlay showed when last drawn.
  const OverlayPicture& drawn_overlay() const { return drawn_overlay_; }

 private:
  class SceneLayer;
  class OverlayLayer;

  SdlLayers(engine::Engine& engine, PointerInput& pointer, engine::FrameInput& next_input,
            Overlay& overlay, ShareSheet& share_sheet, std::unique_ptr<InputLayer> top_sheet);

  void route_pointer(PointerStep step, const engine::render::Viewport& viewport,
                     engine::Vec2 point);

  engine::Engine& engine_;
  PointerInput& pointer_;
  engine::FrameInput& next_input_;
  Overlay& overlay_;
  ShareSheet& share_sheet_;
  bool right_to_left_ = false;
  OverlayPicture drawn_overlay_;
  std::int64_t finger_ = -1;  // the finger that is the primary pointer, -1 when none is down
  std::array<std::unique_ptr<InputLayer>, 4> layers_;  // top first
};

}  // namespace desktop
