// The SDK stand-ins' own screens, drawn by the desktop host over the scene: the banner, the
// full-screen interstitial and rewarded video, and the consent dialog, and the person's answers
// to them. On a phone the SDKs draw these in their own views and activities above the app; on
// the desktop the host plays that part. The picture is a pure function of what is on screen, so
// its layout, hit testing and texts are tested without a window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/elements.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/render/layout.hpp"
#include "hosts/sdl/picture.hpp"
#include "sdk/ads/advertising_stand_in.hpp"
#include "sdk/consent/consent_stand_in.hpp"

namespace engine {
class Engine;
class Scene;
namespace render {
class Renderer;
}
}  // namespace engine

namespace desktop {

// What a point on the overlay does when tapped.
enum class OverlayControl {
  None,         // not on the overlay: the scene gets the pointer
  Blocker,      // on the overlay, and nothing happens (around a modal dialog)
  Banner,       // the banner: click
  Advert,       // the full-screen advert away from its close button: click
  CloseAdvert,  // the close button: close (a rewarded video so closed is not finished)
  AcceptAll,    // the consent dialog's two answers
  RejectAll,
};

// What the SDKs have on screen right now, in the overlay's terms.
struct OverlayState {
  struct Banner {
    sdk::AdvertisingStandIn::BannerPlace place = sdk::AdvertisingStandIn::BannerPlace::Top;
    float top = engine::render::kCanvasHeight;  // a banner view's top edge on the canvas, y up
  };
  struct Advert {
    int kind = platform::kAdInterstitial;
    double seconds_until_closable = 0;  // an interstitial's countdown
    double play_progress = 0;           // a rewarded video's, 0 to 1
    double seconds_until_finished = 0;  // a rewarded video's; 0 without a play time
  };
  std::optional<Banner> banner;
  std::optional<Advert> advert;
  std::optional<sdk::FormStyle> consent_form;
  // The phone's system language, which the sheets speak (sheet_texts.hpp).
  std::string language;
};

// Reads the stand-ins (either may be null) and the device's language. A banner view's screen-pixel
// y becomes canvas units through the viewport, the screen the app measured it on.
OverlayState read_overlay_state(const sdk::AdvertisingStandIn* ads,
                                const sdk::ConsentStandIn* consent,
                                const engine::render::Viewport& viewport);

using OverlayPart = PicturePart<OverlayControl>;
using OverlayPicture = Picture<OverlayControl>;

// The banner under the consent dialog under the full-screen advert, as on a phone, where the
// advert's activity covers everything of the app.
OverlayPicture overlay_picture(const OverlayState& state);
// Hit tests: control_at and find_part of picture.hpp.

// "You can close this in 3 s", "Reward in 8 s": whole seconds, rounded up, so 0 s is never
// shown while the person still waits.
std::string close_countdown_text(double seconds, const std::string& language = "en");
std::string reward_countdown_text(double seconds, const std::string& language = "en");

// A full-screen advert or the consent form: every tap and the back key stay with the overlay.
bool covers_scene(const OverlayState& state);
// A countdown or a progress bar is on screen, which the host redraws as time passes.
bool changes_with_time(const OverlayState& state);
inline constexpr engine::Ticks kTimedRedrawInterval = engine::kTicksPerSecond / 10;
// After a picture drawn at `now`: when to draw the next one for the overlay's countdown or
// progress bar; nothing when the overlay shows none.
std::optional<engine::Ticks> timed_redraw_at(const OverlayState& state, engine::Ticks now);
// A loop's wait for events at `now`, cut short to a timed redraw due at `redraw_at`.
std::optional<engine::Ticks> wait_with_timed_redraw(std::optional<engine::Ticks> wait,
                                                    std::optional<engine::Ticks> redraw_at,
                                                    engine::Ticks now);

// The overlay over a running app: reads the stand-ins, takes the pointer before the scene,
// answers the stand-ins for the person, draws.
class Overlay {
 public:
  Overlay(engine::Engine& engine, sdk::AdvertisingStandIn* ads, sdk::ConsentStandIn* consent);

  // Told of every answer the person gives ("ads.close", "consent.accept_all"), for the log.
  std::function<void(const std::string& answer)> on_answer;

  OverlayState state(const engine::render::Viewport& viewport) const;
  // What draw() would draw now.
  OverlayPicture picture(const engine::render::Viewport& viewport) const {
    return overlay_picture(state(viewport));
  }

  // A full-screen advert or the consent dialog is up: the overlay takes every press and key.
  bool covers(const engine::render::Viewport& viewport) const {
    return covers_scene(state(viewport));
  }
  // Whether a press at the point (target pixels) is the overlay's: on one of its controls, or
  // anywhere while it covers the scene. What the overlay takes never reaches the scene (the
  // host's layers cancel the scene's press instead).
  bool takes_press(const engine::render::Viewport& viewport, engine::Vec2 point) const;
  // The primary pointer on the overlay, in the target's pixels: a press and a release on the
  // same control answers the stand-in.
  void press(const engine::render::Viewport& viewport, engine::Vec2 point);
  void move(const engine::render::Viewport& viewport, engine::Vec2 point);
  void release(const engine::render::Viewport& viewport, engine::Vec2 point);
  void cancel() { press_.cancel(); }
  // The overlay holds a press, so the pointer's moves and release are its own.
  bool held() const { return press_.held(); }

  // While it covers the scene the overlay takes every key: Escape as back_key() says, Tab,
  // Shift-Tab and the arrows move the focus over its buttons, Enter and Space press the focused
  // one. True when taken.
  bool key(const engine::render::Viewport& viewport, engine::KeyPress key, bool right_to_left);
  // The focused control, None when none is.
  OverlayControl focused() const { return focus_.focused(); }

  // The back key, true when the overlay took it. Adverts and the consent dialog ignore it, as
  // on a phone, except an interstitial the person may already close, which it closes.
  bool back_key(const engine::render::Viewport& viewport);

  // Draws the picture over what the renderer drew last (the scene); returns what it drew.
  OverlayPicture draw(engine::render::Renderer& renderer);

 private:
  void answer(OverlayControl control);

  engine::Engine& engine_;
  sdk::AdvertisingStandIn* ads_;
  sdk::ConsentStandIn* consent_;
  PressHold<OverlayControl> press_;  // a press the overlay holds, not the scene
  PictureFocus<OverlayControl> focus_;
};

}  // namespace desktop
