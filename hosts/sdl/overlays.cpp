// The desktop overlay's picture, hit testing, pointer routing and drawing.
#include "hosts/sdl/overlays.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_script.hpp"
#include "hosts/sdl/pointer_input.hpp"
#include "hosts/sdl/sheet_texts.hpp"

namespace desktop {
namespace {

using engine::Color;
using engine::Vec2;
using engine::render::kCanvasHeight;
using engine::render::kCanvasWidth;
using Place = sdk::AdvertisingStandIn::BannerPlace;

// The banner's short side: the height of a lying banner and the width of an upright one. It is
// also the lowest top edge add_banner accepts, since a lower one would push the banner past the
// canvas bottom.
constexpr float kBannerThickness = 170.0f;
constexpr float kCloseButtonSide = 120.0f;

constexpr Color kBannerColor = Color::rgb(0xF5, 0xF5, 0xF5);
constexpr Color kBannerTextColor = Color::rgb(0x42, 0x42, 0x42);
constexpr Color kBadgeColor = Color::rgb(0xF2, 0xB7, 0x05);
constexpr Color kBadgeTextColor = Color::rgb(0x21, 0x21, 0x21);
constexpr Color kInterstitialColor = Color::rgb(0x1E, 0x2A, 0x44);
constexpr Color kRewardedColor = Color::rgb(0x2D, 0x1E, 0x44);
constexpr Color kAdvertTextColor = Color::white();
constexpr Color kAdvertQuietTextColor = Color::rgb(0xB0, 0xBE, 0xC5);
constexpr Color kCloseButtonColor = Color::rgb(0xFA, 0xFA, 0xFA);
constexpr Color kProgressTrackColor = Color::rgb(0x55, 0x4A, 0x66);
constexpr Color kProgressColor = Color::rgb(0x4C, 0xAF, 0x50);
// Translucent, so the scene stays visible, darkened, around the consent dialog.
constexpr Color kVeilColor = {0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kDialogColor = Color::white();
constexpr Color kDialogTextColor = Color::rgb(0x21, 0x21, 0x21);
constexpr Color kDialogBodyColor = Color::rgb(0x42, 0x42, 0x42);
constexpr Color kAcceptColor = Color::rgb(0x15, 0x65, 0xC0);
constexpr Color kRejectColor = Color::rgb(0xE0, 0xE0, 0xE0);

// Rounds up, so 2.1 gives 3 and 0.01 still gives 1, while exactly 3.0 stays 3. Zero and negative
// times give 0.
int whole_seconds(double seconds) {
  return seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
}

// A filled part without text. The callers that need a button add the word, its colour and its size
// to the returned part. With the default control the part only draws, and a press falls through to
// whatever lies beneath.
OverlayPart box(std::string name, Vec2 centre, Vec2 size, Color fill,
                OverlayControl control = OverlayControl::None) {
  OverlayPart part;
  part.name = std::move(name);
  part.centre = centre;
  part.size = size;
  part.fill = fill;
  part.control = control;
  return part;
}

// Text without a fill or a control. control_at() skips it, so a tap on the words reaches the box
// under them; the order of a label and its box matters for drawing only.
OverlayPart label(std::string name, Vec2 centre, Vec2 size, std::string text, Color color,
                  float font_size, bool bold = false) {
  OverlayPart part;
  part.name = std::move(name);
  part.centre = centre;
  part.size = size;
  part.text = std::move(text);
  part.text_color = color;
  part.font_size = font_size;
  part.bold = bold;
  return part;
}

// Adds the box, then the word, then the badge, so that each is drawn over the one before. The box
// and the badge both carry the Banner control, so a tap on the badge counts as a tap on the
// banner.
void add_banner(const OverlayState::Banner& banner, const std::string& language,
                OverlayPicture& out) {
  Vec2 centre;
  Vec2 size{kCanvasWidth, kBannerThickness};
  switch (banner.place) {
    case Place::Top:
      centre = {kCanvasWidth / 2, kCanvasHeight - kBannerThickness / 2};
      break;
    // The top edge is held between the banner's own thickness and the canvas top. An asked-for top
    // of 100 becomes 170, which puts the centre at 85 and the lower edge at 0; a top of 2000
    // becomes 1920.
    case Place::View: {
      // Kept whole on the canvas, wherever the app asked for it.
      const float top = std::clamp(banner.top, kBannerThickness, kCanvasHeight);
      centre = {kCanvasWidth / 2, top - kBannerThickness / 2};
      break;
    }
    case Place::Left:
    case Place::Right:
      // An upright banner is as long as a lying one, the canvas width, and is centred vertically:
      // on the 1080 x 1920 canvas it runs from y 420 to 1500.
      size = {kBannerThickness, kCanvasWidth};
      centre = {
          banner.place == Place::Left ? kBannerThickness / 2 : kCanvasWidth - kBannerThickness / 2,
          kCanvasHeight / 2};
      break;
  }
  const bool upright = banner.place == Place::Left || banner.place == Place::Right;
  out.push_back(box("banner", centre, size, kBannerColor, OverlayControl::Banner));
  // An upright banner is too narrow for the word on one line.
  out.push_back(label(
      "banner_text", centre, {size.x - 20, size.y},
      sheet_text(upright ? SheetText::AdvertisementUpright : SheetText::Advertisement, language),
      kBannerTextColor, upright ? 30.0f : 48.0f));
  // The badge sits in the banner's top-left corner, as wide as its word needs at its own size
  // ("Ad", "Реклама", "Anúncio"), within the banner.
  const std::string& badge_word = sheet_text(SheetText::AdvertBadge, language);
  // Counts decoded characters, not bytes: "Реклама" is 7 letters but 14 bytes in UTF-8, and the
  // byte count would make its badge far too wide.
  const auto letters = static_cast<float>(engine::render::decode_utf8(badge_word).size());
  // "Ad" gives 36 + 44 = 80 and "Реклама" 36 + 154 = 190. In an upright banner, 170 wide, the
  // second is cut to 146, which leaves 12 free on both sides.
  const Vec2 badge_size{std::min(size.x - 24, 36 + 22 * letters), 52};
  // Turns a 12-unit inset from the left and top edges into a centre. With y up, going down from
  // the top edge subtracts: a banner at the canvas top with an 80-wide badge has the badge centred
  // at x 52, y 1882.
  const Vec2 badge_centre{centre.x - size.x / 2 + 12 + badge_size.x / 2,
                          centre.y + size.y / 2 - 12 - badge_size.y / 2};
  OverlayPart badge =
      box("banner_badge", badge_centre, badge_size, kBadgeColor, OverlayControl::Banner);
  badge.text = badge_word;
  badge.text_color = kBadgeTextColor;
  badge.font_size = 28;
  badge.bold = true;
  out.push_back(std::move(badge));
}

// `on` is the colour of the advert behind, reused for the cross. The button has to be added after
// the full-canvas advert part: control_at() searches from the top down, and under that part the
// button would never be hit and a tap on it would be a click on the advert.
void add_close_button(Color on, OverlayPicture& out) {
  OverlayPart close =
      box("advert_close",
          {kCanvasWidth - 30 - kCloseButtonSide / 2, kCanvasHeight - 30 - kCloseButtonSide / 2},
          {kCloseButtonSide, kCloseButtonSide}, kCloseButtonColor, OverlayControl::CloseAdvert);
  close.text = "\u2715";
  close.text_color = on;
  close.font_size = 64;
  close.bold = true;
  out.push_back(std::move(close));
}

// The first part covers the whole canvas with the Advert control, so a tap anywhere off the close
// button is a click. A kind other than the interstitial is drawn as a rewarded video.
void add_advert(const OverlayState::Advert& advert, const std::string& language,
                OverlayPicture& out) {
  const Vec2 middle{kCanvasWidth / 2, kCanvasHeight / 2};
  const Vec2 full{kCanvasWidth, kCanvasHeight};
  const Vec2 text_box{kCanvasWidth - 80, 160};
  if (advert.kind == platform::kAdInterstitial) {
    out.push_back(box("advert", middle, full, kInterstitialColor, OverlayControl::Advert));
    out.push_back(label("advert_title", {middle.x, middle.y + 60}, text_box,
                        sheet_text(SheetText::InterstitialTitle, language), kAdvertTextColor, 80,
                        true));
    out.push_back(label("advert_body", {middle.x, middle.y - 80}, text_box,
                        sheet_text(SheetText::InterstitialBody, language), kAdvertQuietTextColor,
                        40));
    // The countdown and the close button exclude each other. While time is left the picture has no
    // CloseAdvert part, so neither a tap nor the keyboard focus can find one, and a tap on the
    // countdown lands on the advert.
    if (advert.seconds_until_closable > 0) {
      OverlayPart countdown = label(
          "advert_countdown", {middle.x, kCanvasHeight - 90}, {kCanvasWidth - 80, 100},
          close_countdown_text(advert.seconds_until_closable, language), kAdvertQuietTextColor, 40);
      // Puts the words at the right, near the corner where the close button will appear.
      countdown.align = engine::TextAlign::Right;
      out.push_back(std::move(countdown));
    } else {
      add_close_button(kInterstitialColor, out);
    }
    return;
  }
  out.push_back(box("advert", middle, full, kRewardedColor, OverlayControl::Advert));
  out.push_back(label("advert_title", {middle.x, middle.y + 60}, text_box,
                      sheet_text(SheetText::RewardedTitle, language), kAdvertTextColor, 80, true));
  out.push_back(label("advert_body", {middle.x, middle.y - 80}, text_box,
                      sheet_text(SheetText::RewardedBody, language), kAdvertQuietTextColor, 40));
  const Vec2 bar_centre{middle.x, 420};
  const Vec2 bar_size{900, 36};
  out.push_back(box("advert_progress_track", bar_centre, bar_size, kProgressTrackColor));
  // Has the same rectangle as the track and lies over it; only fill_amount tells them apart. The
  // clamp keeps a progress outside 0 to 1 from reaching the image.
  OverlayPart bar = box("advert_progress", bar_centre, bar_size, kProgressColor);
  bar.fill_amount = static_cast<float>(std::clamp(advert.play_progress, 0.0, 1.0));
  out.push_back(std::move(bar));
  if (advert.seconds_until_finished > 0) {
    out.push_back(label("advert_reward_countdown", {middle.x, 520}, {kCanvasWidth - 80, 100},
                        reward_countdown_text(advert.seconds_until_finished, language),
                        kAdvertTextColor, 44));
  }
  // Unlike the interstitial's, this button is there from the start, whatever time is left.
  add_close_button(kRewardedColor, out);
}

// The same contents serve both styles, placed from the canvas middle: a dialog is a 940 x 820
// panel over a veil, another style fills the canvas. Veil and panel are blockers, so a tap beside
// the two buttons neither answers nor reaches what lies below.
void add_consent_form(sdk::FormStyle style, const std::string& language, OverlayPicture& out) {
  const Vec2 middle{kCanvasWidth / 2, kCanvasHeight / 2};
  const bool dialog = style == sdk::FormStyle::Dialog;
  if (dialog) {
    out.push_back(box("consent_veil", middle, {kCanvasWidth, kCanvasHeight}, kVeilColor,
                      OverlayControl::Blocker));
  }
  out.push_back(box("consent_dialog", middle,
                    dialog ? Vec2{940, 820} : Vec2{kCanvasWidth, kCanvasHeight}, kDialogColor,
                    OverlayControl::Blocker));
  out.push_back(label("consent_title", {middle.x, middle.y + 300}, {840, 90},
                      sheet_text(SheetText::ConsentTitle, language), kDialogTextColor, 60, true));
  OverlayPart text = label("consent_text", {middle.x, middle.y + 60}, {840, 340},
                           sheet_text(SheetText::ConsentBody, language), kDialogBodyColor, 38);
  // A paragraph starts on the side its script reads from.
  text.align = engine::render::script_of(text.text).right_to_left ? engine::TextAlign::Right
                                                                  : engine::TextAlign::Left;
  out.push_back(std::move(text));
  // Rejecting is as easy to find as accepting: the same size, side by side.
  const Vec2 button{400, 130};
  OverlayPart reject = box("consent_reject", {middle.x - 215, middle.y - 290}, button, kRejectColor,
                           OverlayControl::RejectAll);
  reject.text = sheet_text(SheetText::RejectAll, language);
  reject.text_color = kDialogTextColor;
  reject.font_size = 42;
  reject.bold = true;
  out.push_back(std::move(reject));
  OverlayPart accept = box("consent_accept", {middle.x + 215, middle.y - 290}, button, kAcceptColor,
                           OverlayControl::AcceptAll);
  accept.text = sheet_text(SheetText::AcceptAll, language);
  accept.text_color = Color::white();
  accept.font_size = 42;
  accept.bold = true;
  out.push_back(std::move(accept));
}

}  // namespace

OverlayState read_overlay_state(const sdk::AdvertisingStandIn* ads,
                                const sdk::ConsentStandIn* consent,
                                const engine::render::Viewport& viewport) {
  OverlayState state;
  state.language = phone_language();
  if (ads) {
    if (const auto& banner = ads->banner_on_screen()) {
      // Only the y of the converted point is used, so the x passed in is arbitrary. The top is
      // filled in for every place, though add_banner uses it for Place::View alone.
      state.banner = OverlayState::Banner{
          banner->place, viewport.to_canvas({0.0f, static_cast<float>(banner->y)}).y};
    }
    if (const auto& advert = ads->advert_on_screen()) {
      state.advert = OverlayState::Advert{advert->kind, ads->seconds_until_closable(),
                                          ads->play_progress(), ads->seconds_until_finished()};
    }
  }
  if (consent && consent->form_on_screen()) {
    state.consent_form = consent->form_on_screen()->style;
  }
  return state;
}

// The order of the three calls decides both what is drawn on top and what a tap hits, because
// control_at() starts from the last part. With an advert up, its full-canvas part takes the taps
// from a banner or form beneath.
OverlayPicture overlay_picture(const OverlayState& state) {
  OverlayPicture out;
  if (state.banner) {
    add_banner(*state.banner, state.language, out);
  }
  if (state.consent_form) {
    add_consent_form(*state.consent_form, state.language, out);
  }
  if (state.advert) {
    add_advert(*state.advert, state.language, out);
  }
  // Set here in one pass over the finished picture, so the functions that build the parts need not
  // pass a direction along. It replaces the FirstStrong default on every part.
  for (OverlayPart& part : out) {
    part.direction = sheet_direction(state.language);
  }
  return out;
}

std::string close_countdown_text(double seconds, const std::string& language) {
  return sheet_text(SheetText::CloseCountdown, language, std::to_string(whole_seconds(seconds)));
}

std::string reward_countdown_text(double seconds, const std::string& language) {
  return sheet_text(SheetText::RewardCountdown, language, std::to_string(whole_seconds(seconds)));
}

// A banner alone does not cover the scene: the app stays usable around it.
bool covers_scene(const OverlayState& state) {
  return state.advert.has_value() || state.consent_form.has_value();
}

// Turns false once the advert's remaining time is 0. The last timed redraw was arranged while time
// was still left, so the picture that swaps the countdown for the close button is still drawn.
bool changes_with_time(const OverlayState& state) {
  if (!state.advert) {
    return false;
  }
  return state.advert->kind == platform::kAdInterstitial ? state.advert->seconds_until_closable > 0
                                                         : state.advert->seconds_until_finished > 0;
}

// Meant to be called again after each drawn picture: every call arranges one more redraw a tenth
// of a second after `now`, until changes_with_time() ends the chain.
std::optional<engine::Ticks> timed_redraw_at(const OverlayState& state, engine::Ticks now) {
  if (!changes_with_time(state)) {
    return std::nullopt;
  }
  return now + kTimedRedrawInterval;
}

// Takes the shorter of the two waits. At now = 1000 with a redraw due at 1060, a wait of 200
// becomes 60, and so does an empty wait. A redraw already overdue gives 0, never a negative wait.
std::optional<engine::Ticks> wait_with_timed_redraw(std::optional<engine::Ticks> wait,
                                                    std::optional<engine::Ticks> redraw_at,
                                                    engine::Ticks now) {
  if (!redraw_at) {
    return wait;
  }
  const engine::Ticks until = std::max(*redraw_at - now, engine::Ticks{0});
  return wait ? std::min(*wait, until) : until;
}

// --- the overlay over a running app --------------------------------------------------------

Overlay::Overlay(engine::Engine& engine, sdk::AdvertisingStandIn* ads, sdk::ConsentStandIn* consent)
    : engine_(engine), ads_(ads), consent_(consent) {}

OverlayState Overlay::state(const engine::render::Viewport& viewport) const {
  return read_overlay_state(ads_, consent_, viewport);
}

// One snapshot serves both tests. While the scene is covered the point does not matter, so even a
// press that hits no part is kept from the app.
bool Overlay::takes_press(const engine::render::Viewport& viewport, Vec2 point) const {
  const OverlayState now = state(viewport);
  return covers_scene(now) ||
         control_at(overlay_picture(now), viewport.to_canvas(point)) != OverlayControl::None;
}

// A press on no control must cancel, not be held: PressHold would otherwise count None as a held
// control. A blocker is held like any other control, and answer() later does nothing with it.
void Overlay::press(const engine::render::Viewport& viewport, Vec2 point) {
  const OverlayControl control =
      control_at(overlay_picture(state(viewport)), viewport.to_canvas(point));
  if (control != OverlayControl::None) {
    press_.press(control);
  } else {
    press_.cancel();
  }
}

// Updates only whether the pointer is still over the held control; the held control itself stays,
// so sliding off and back shows it pressed again.
void Overlay::move(const engine::render::Viewport& viewport, Vec2 point) {
  press_.move(control_at(overlay_picture(state(viewport)), viewport.to_canvas(point)));
}

// Tests against the picture as it is now, which may have changed since the press. If the press
// began on the advert's face and the close button appeared under the pointer meanwhile, Advert and
// CloseAdvert differ and nothing is answered.
void Overlay::release(const engine::render::Viewport& viewport, Vec2 point) {
  const OverlayControl control =
      control_at(overlay_picture(state(viewport)), viewport.to_canvas(point));
  if (const auto pressed = press_.release(control)) {
    answer(*pressed);
  }
}

// Escape is handled before the covering test, and back_key() makes that test itself. Once the
// scene is covered every other key is reported as taken, including those that do nothing here, so
// none leaks to the app.
bool Overlay::key(const engine::render::Viewport& viewport, engine::KeyPress key,
                  bool right_to_left) {
  if (key.key == engine::Key::Escape) {
    return back_key(viewport);
  }
  const OverlayState now = state(viewport);
  if (!covers_scene(now)) {
    return false;
  }
  // The buttons take the focus; the advert's face and the blocker round a dialog do not.
  const auto focusable = [](OverlayControl c) {
    // Captures nothing, which lets it convert to the plain function pointer that
    // PictureFocus::key() expects.
    return c == OverlayControl::CloseAdvert || c == OverlayControl::AcceptAll ||
           c == OverlayControl::RejectAll;
  };
  // A control comes back only for Enter or Space on a focused button. Tab and the arrows change
  // focus_ and return nothing.
  if (const auto control = focus_.key(overlay_picture(now), key, right_to_left, focusable)) {
    answer(*control);
  }
  return true;
}

bool Overlay::back_key(const engine::render::Viewport& viewport) {
  const OverlayState now = state(viewport);
  if (now.advert && now.advert->kind == platform::kAdInterstitial && ads_ &&
      ads_->person_may_close()) {
    answer(OverlayControl::CloseAdvert);
  }
  return covers_scene(now);
}

void Overlay::answer(OverlayControl control) {
  auto tell = [this](const char* what, bool done) {
    // on_answer is optional, and calling an empty std::function would throw.
    if (done && on_answer) {
      on_answer(what);
    }
  };
  switch (control) {
    case OverlayControl::Banner:
    case OverlayControl::Advert:
      tell("ads.click", ads_ && ads_->click());
      break;
    case OverlayControl::CloseAdvert:
      tell("ads.close", ads_ && ads_->close());
      break;
    case OverlayControl::AcceptAll:
      tell("consent.accept_all", consent_ && consent_->accept_all());
      break;
    case OverlayControl::RejectAll:
      tell("consent.reject_all", consent_ && consent_->reject_all());
      break;
    // A tap on the veil or the dialog's panel ends here as a Blocker.
    case OverlayControl::None:
    case OverlayControl::Blocker:
      break;
  }
}

// Call it after the scene has been drawn, since the picture goes over the renderer's last output.
// The returned picture is a plain value, independent of the temporary layer.
OverlayPicture Overlay::draw(engine::render::Renderer& renderer) {
  const engine::render::Viewport viewport = renderer.viewport();
  OverlayPicture picture = this->picture(viewport);
  // With nothing on screen no layer is built and the renderer is not asked to draw.
  if (picture.empty()) {
    return picture;
  }
  // A scene of its own, never loaded into the engine: the renderer draws any scene, and the
  // pressed control gets the same pressed look as the app's buttons.
  engine::Scene layer(engine_, -1);
  // Will point at an object owned by `layer`, so it is good only until this function returns.
  engine::render::DrawState draw_state;
  for (const OverlayPart& part : picture) {
    engine::ScreenObject& o = add_part(part, layer);
    // Buttons look pressed; a whole advert darkening under the finger would only flicker.
    if (part.control != OverlayControl::None && part.control != OverlayControl::Blocker &&
        part.control != OverlayControl::Advert) {
      o.add_button();
      // The first matching part wins. The banner's box comes before its badge and both carry
      // Banner, so the whole banner looks pressed, not just the badge. A shown() of None cannot
      // match, as parts without a control never get here.
      if (press_.shown() == part.control && !draw_state.pressed) {
        draw_state.pressed = &o;
      }
      // The focus is remembered by control and outlives the picture it was set on; it is marked
      // only if this picture has a part with that control.
      if (focus_.focused() == part.control) {
        layer.set_focus(&o);
      }
    }
  }
  renderer.draw_over(layer, draw_state);
  return picture;
}

}  // namespace desktop
