// An SDL host's layers: SDL's events translated, one routing loop, one drawing loop.
#include "hosts/sdl/input_layers.hpp"

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/keyboard_focus.hpp"
#include "engine/render/renderer.hpp"
#include "hosts/sdl/pointer_input.hpp"
#include "hosts/sdl/share_sheet.hpp"

namespace desktop {

using engine::render::Viewport;

// Turns SDL events into pointer events and key presses, and hands each to one of a fixed list of
// layers. SdlLayers::handle translates an event, route lets only one finger through, and
// route_pointer picks the topmost layer that wants the step and cancels the rest. A key travels
// down the same list until a layer takes it, while drawing walks the list from the bottom up. The
// layers hold references into SdlLayers and its collaborators: the scene's layer fills the
// engine's next input, and the overlay's layer stores the picture it last drew.
std::optional<PointerEvent> pointer_event(const SDL_Event& e, const WindowGeometry& window) {
  // With a high-density display the renderer has more pixels than the window has points.
  const auto to_target = [&](Sint32 x, Sint32 y) {
    const auto& vp = window.viewport;
    // A window 800 points wide over a viewport of 1600 pixels gives a scale of 2, so point 100
    // becomes pixel 200. A window size of 0 falls back to a scale of 1, which avoids dividing by
    // zero.
    const float sx = window.window_width > 0
                         ? static_cast<float>(vp.width()) / static_cast<float>(window.window_width)
                         : 1.0f;
    const float sy = window.window_height > 0 ? static_cast<float>(vp.height()) /
                                                    static_cast<float>(window.window_height)
                                              : 1.0f;
    return engine::Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
        return std::nullopt;
      }
      return PointerEvent{e.type == SDL_MOUSEBUTTONDOWN ? PointerStep::Press : PointerStep::Release,
                          to_target(e.button.x, e.button.y), PointerSource::Mouse};
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) {
        return std::nullopt;
      }
      return PointerEvent{PointerStep::Move, to_target(e.motion.x, e.motion.y),
                          PointerSource::Mouse};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      const engine::Vec2 p{e.tfinger.x * static_cast<float>(window.viewport.width()),
                           e.tfinger.y * static_cast<float>(window.viewport.height())};
      const PointerStep step = e.type == SDL_FINGERDOWN     ? PointerStep::Press
                               : e.type == SDL_FINGERMOTION ? PointerStep::Move
                                                            : PointerStep::Release;
      // The finger's id goes along so that route can follow one finger and drop the others; mouse
      // events keep the default of -1.
      return PointerEvent{step, p, PointerSource::TouchScreen,
                          static_cast<std::int64_t>(e.tfinger.fingerId)};
    }
    default:
      return std::nullopt;
  }
}

std::optional<engine::KeyPress> key_press(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN) {
    return std::nullopt;
  }
  const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
  std::optional<engine::Key> key;
  switch (e.key.keysym.sym) {
    case SDLK_TAB:
      key = engine::Key::Tab;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = engine::Key::Enter;
      break;
    case SDLK_SPACE:
      key = engine::Key::Space;
      break;
    case SDLK_LEFT:
      key = engine::Key::Left;
      break;
    case SDLK_RIGHT:
      key = engine::Key::Right;
      break;
    case SDLK_UP:
      key = engine::Key::Up;
      break;
    case SDLK_DOWN:
      key = engine::Key::Down;
      break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      key = engine::Key::Escape;
      break;
    default:
      return std::nullopt;
  }
  // Tab and the arrows are left out, so holding one of them keeps moving the focus, while a held
  // Enter gets through only on its first key-down.
  const bool presses =
      *key == engine::Key::Enter || *key == engine::Key::Space || *key == engine::Key::Escape;
  if (e.key.repeat != 0 && presses) {
    return std::nullopt;
  }
  // Shift is passed on for Tab alone, so Shift with Enter or an arrow reaches the layers as the
  // bare key.
  return engine::KeyPress{*key, shift && *key == engine::Key::Tab};
}

// --- the layers ------------------------------------------------------------------------------

// The app's scene: the primary pointer's taps and drags, the keyboard focus, the back key.
class SdlLayers::SceneLayer : public InputLayer {
 public:
  // The reading direction is held by reference, so a later set_right_to_left reaches this layer
  // without building it again. What is referred to must outlive the layer.
  SceneLayer(engine::Engine& engine, PointerInput& pointer, engine::FrameInput& input,
             const bool& right_to_left)
      : engine_(engine), pointer_(pointer), input_(input), right_to_left_(right_to_left) {}
  bool covers(const Viewport&) const override { return false; }
  // As the last layer in the list, this takes whatever press the ones above did not want, so
  // route_pointer finds a target for every press.
  bool takes_press(const Viewport&, engine::Vec2) const override { return true; }
  bool held() const override { return pointer_.held(); }
  void pointer(PointerStep step, const Viewport& viewport, engine::Vec2 point) override {
    // Fetched afresh on each call, as the engine may have no scene; the step is then dropped.
    engine::Scene* scene = engine_.scene();
    if (!scene) {
      return;
    }
    switch (step) {
      case PointerStep::Press:
        pointer_.press(*scene, viewport, point, input_);
        break;
      case PointerStep::Move:
        pointer_.move(*scene, viewport, point, input_);
        break;
      case PointerStep::Release:
        pointer_.release(*scene, viewport, point, input_);
        break;
    }
  }
  void cancel() override { pointer_.cancel(); }
  bool key(engine::KeyPress key, const Viewport&) override {
    engine::render::press_key(engine_.scene(), key, right_to_left_, input_);
    return true;  // the bottom layer: a key nothing answers goes nowhere else
  }
  void draw(engine::render::Renderer& renderer, const engine::render::PixelRect* region) override {
    engine::Scene* scene = engine_.scene();
    engine::render::DrawState state;
    if (scene) {
      state.pressed = pointer_.pressed_button(*scene);
    }
    // A region is used only when there is a scene to draw it from; otherwise the renderer's full
    // draw is called, with a null scene if there is none.
    if (region && scene) {
      renderer.draw_region(*scene, *region, state);
    } else {
      renderer.draw(scene, state);
    }
  }

 private:
  engine::Engine& engine_;
  PointerInput& pointer_;
  engine::FrameInput& input_;
  const bool& right_to_left_;
};

// The SDKs' screens: the banner beside the scene, adverts and the consent dialog over it.
class SdlLayers::OverlayLayer : public InputLayer {
 public:
  OverlayLayer(Overlay& overlay, OverlayPicture& drawn, const bool& right_to_left)
      : overlay_(overlay), drawn_(drawn), right_to_left_(right_to_left) {}
  bool covers(const Viewport& viewport) const override { return overlay_.covers(viewport); }
  bool takes_press(const Viewport& viewport, engine::Vec2 point) const override {
    return overlay_.takes_press(viewport, point);
  }
  bool held() const override { return overlay_.held(); }
  void pointer(PointerStep step, const Viewport& viewport, engine::Vec2 point) override {
    switch (step) {
      case PointerStep::Press:
        overlay_.press(viewport, point);
        break;
      case PointerStep::Move:
        overlay_.move(viewport, point);
        break;
      case PointerStep::Release:
        overlay_.release(viewport, point);
        break;
    }
  }
  void cancel() override { overlay_.cancel(); }
  bool key(engine::KeyPress key, const Viewport& viewport) override {
    return overlay_.key(viewport, key, right_to_left_);
  }
  // The region is ignored and the overlay draws itself whole. The result lands in SdlLayers' own
  // picture, which drawn_overlay() hands out, so it is only as fresh as the last draw.
  void draw(engine::render::Renderer& renderer, const engine::render::PixelRect*) override {
    drawn_ = overlay_.draw(renderer);
  }

 private:
  Overlay& overlay_;
  OverlayPicture& drawn_;
  const bool& right_to_left_;
};

// --- the list and the loop -------------------------------------------------------------------

SdlLayers::SdlLayers(engine::Engine& engine, PointerInput& pointer, engine::FrameInput& next_input,
                     Overlay& overlay, ShareSheet& share_sheet,
                     std::unique_ptr<InputLayer> top_sheet)
    : engine_(engine),
      pointer_(pointer),
      next_input_(next_input),
      overlay_(overlay),
      share_sheet_(share_sheet),
      // The one place the order is written: top first.
      layers_{std::move(top_sheet),
              std::make_unique<SheetLayer<ShareSheet>>(share_sheet_, engine_, right_to_left_),
              std::make_unique<OverlayLayer>(overlay_, drawn_overlay_, right_to_left_),
              std::make_unique<SceneLayer>(engine_, pointer_, next_input_, right_to_left_)} {}

bool SdlLayers::handle(const SDL_Event& event, const WindowGeometry& window) {
  if (const auto key = key_press(event)) {
    route(*key, window.viewport);
    return true;
  }
  if (const auto pointer = pointer_event(event, window)) {
    // Read before routing, because a move can end a hold: when a layer above has come to cover the
    // one that was pressed, route_pointer cancels the press, and that move still has to count as a
    // change.
    const bool was_held = held();
    route(*pointer, window.viewport);
    // A bare mouse moving over the app changes nothing.
    return pointer->step != PointerStep::Move || was_held || held();
  }
  return false;
}

// Only touches are filtered here; mouse events go straight on. If finger 7 presses first, finger_
// becomes 7, and a press by finger 8 is dropped, as are its moves and its release, since 8 does
// not match.
void SdlLayers::route(const PointerEvent& event, const Viewport& viewport) {
  if (event.source == PointerSource::TouchScreen) {
    if (event.step == PointerStep::Press) {
      // held() also turns away a finger that comes down while the mouse holds a press. finger_ is
      // then left at -1, so the rest of that touch is dropped too.
      if (finger_ >= 0 || held()) {
        return;  // only the first finger is the primary pointer
      }
      finger_ = event.finger;
    } else if (event.finger != finger_) {
      return;
    }
  }
  route_pointer(event.step, viewport, event.point);
  // Cleared only after the release has been routed, which makes room for the next finger to become
  // the primary one.
  if (event.source == PointerSource::TouchScreen && event.step == PointerStep::Release) {
    finger_ = -1;
  }
}

// The target is chosen anew at each step; nothing remembers who got the press. A layer that covers
// everything wins even if it holds nothing. Failing that, a press asks takes_press and a move or
// release asks held(). So if the scene is pressed and an advert then covers it, the release goes
// to the overlay and the scene's press is cancelled.
void SdlLayers::route_pointer(PointerStep step, const Viewport& viewport, engine::Vec2 point) {
  InputLayer* target = nullptr;
  for (const auto& layer : layers_) {
    const bool wants =
        layer->covers(viewport) ||
        (step == PointerStep::Press ? layer->takes_press(viewport, point) : layer->held());
    if (wants) {
      target = layer.get();
      break;
    }
  }
  // A press that went to one layer is no press of any other: one made before a sheet or an
  // advert came up does not tap what lies under it now.
  for (const auto& layer : layers_) {
    if (layer.get() != target) {
      layer->cancel();
    }
  }
  // A move or release that no layer holds or covers has no target: every layer has been cancelled
  // by now, and nothing more happens. Cancel must therefore be harmless on a layer that holds
  // nothing.
  if (target) {
    target->pointer(step, viewport, point);
  }
}

// The walk ends at the scene's layer at the latest, since its key() returns true for every key.
void SdlLayers::route(engine::KeyPress key, const Viewport& viewport) {
  for (const auto& layer : layers_) {
    if (layer->key(key, viewport)) {
      return;
    }
  }
}

bool SdlLayers::held() const {
  for (const auto& layer : layers_) {
    if (layer->held()) {
      return true;
    }
  }
  return false;
}

void SdlLayers::cancel() {
  for (const auto& layer : layers_) {
    layer->cancel();
  }
  // Forgetting the finger means that one still on the screen no longer matches, so its moves and
  // release are dropped until a new press comes.
  finger_ = -1;
}

// Each layer is given the region, but only the scene's layer acts on it; the sheets and the
// overlay paint themselves whole on top.
void SdlLayers::draw(engine::render::Renderer& renderer, const engine::render::PixelRect* region) {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    (*it)->draw(renderer, region);
  }
}

}  // namespace desktop
