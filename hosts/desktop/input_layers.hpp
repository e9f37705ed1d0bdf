// What the desktop draws over what, and who takes the pointer and the keys: one list of layers,
// top first (the outcome sheet, the share sheet, the SDKs' overlay, the scene), drawn bottom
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
#include "engine/render/layout.hpp"
#include "hosts/desktop/overlays.hpp"

union SDL_Event;

namespace engine {
class Engine;
namespace render {
class Renderer;
struct PixelRect;
}  // namespace render
}  // namespace engine

namespace desktop {

class OutcomeSheet;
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

// The desktop's layers over a running app, and the one loop that routes to them.
class DesktopLayers {
 public:
  // `next_input` is the engine's input for the next frame, which the scene's layer fills.
  DesktopLayers(engine::Engine& engine, PointerInput& pointer, engine::FrameInput& next_input,
                Overlay& overlay, ShareSheet& share_sheet, OutcomeSheet& outcome_sheet);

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
  template <typename Sheet>
  class SheetLayer;

  void route_pointer(PointerStep step, const engine::render::Viewport& viewport,
                     engine::Vec2 point);

  engine::Engine& engine_;
  PointerInput& pointer_;
  engine::FrameInput& next_input_;
  Overlay& overlay_;
  ShareSheet& share_sheet_;
  OutcomeSheet& outcome_sheet_;
  bool right_to_left_ = false;
  OverlayPicture drawn_overlay_;
  std::int64_t finger_ = -1;  // the finger that is the primary pointer, -1 when none is down
  std::array<std::unique_ptr<InputLayer>, 4> layers_;  // top first
};

}  // namespace desktop
