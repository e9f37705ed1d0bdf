// The web host: the app in a browser page's canvas. The browser's animation frame is the clock
// and the loop (emscripten_set_main_loop); the loop stops while nothing is due and starts again
// at the next input, resize or timed wait, and a picture is drawn only when it changed, as on the
// desktop. Mouse and touch are the primary pointer; Escape and the browser's Back are the back
// key; the canvas's CSS size times devicePixelRatio is the screen. The SDKs' screens (adverts,
// the consent form, the share sheet) are the desktop's, drawn over the scene; the hand-offs are
// the browser's: downloads, the Web Share API, the clipboard, new tabs (web_hand_offs.hpp).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "hosts/core/app_run.hpp"
#include "hosts/core/records.hpp"
#include "hosts/desktop/desktop_device.hpp"
#include "hosts/sdl/frame_pacer.hpp"
#include "hosts/sdl/input_layers.hpp"
#include "hosts/sdl/overlays.hpp"
#include "hosts/sdl/pointer_input.hpp"
#include "hosts/sdl/share_sheet.hpp"
#include "hosts/web/download_sheet.hpp"
#include "hosts/web/web_executor.hpp"
#include "hosts/web/web_screen.hpp"

union SDL_Event;

namespace web {

struct WebSettings {
  std::string language;  // the phone's system language, from navigator.languages
  std::string assets;    // the packaged assets folder (preloaded)
  std::string data;      // the private data folder (IndexedDB)
  std::string gallery;   // where saved pictures go before the page hands them on
  int first_scene = 0;
};

class WebHost {
 public:
  // Draws on `screen`, made before the private data folder was read.
  WebHost(std::unique_ptr<WebScreen> screen, WebSettings settings, std::ostream& out);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Loads the first scene and hands the loop to the browser; returns at once.
  void start();
  // One turn of the browser's loop: events, a frame when one is due, a picture when it changed.
  void tick();
  // The browser's Back.
  void back();
  // Draws the picture again at the next animation frame, changed or not.
  void redraw() {
    redraw_ = true;
    wake();
  }
  // A picture saved into the gallery folder: the page shares or downloads it.
  void picture_saved(const std::string& path);

  // For the page's tests: the object's rectangle in CSS pixels ("x y w h"), empty when the
  // scene has no shown object of that name.
  std::string object_rect(const std::string& name) const;
  std::uint64_t frames() const { return frames_; }
  std::uint64_t pictures() const { return pictures_; }

 private:
  engine::Ticks clock_now() const;
  desktop::FramePacer::State pacer_state();
  void handle(const SDL_Event& event);
  desktop::WindowGeometry window_geometry() const;
  engine::render::Viewport viewport() const;
  void run_frame(engine::Ticks now, const desktop::FramePacer::State& state);
  void draw();
  // After a turn: keep the animation frames coming, or stop them until something is due.
  void schedule();
  void wake();
  void print(const std::string& kind, const std::string& text);
  engine::Result<void> hand_off(const std::string& path);
  void share(const std::string& text, const std::string& title);

  engine::Engine& engine() { return run_->engine(); }

  WebSettings settings_;
  std::ostream& out_;
  hosts::RecordWriter records_{out_, [this] { return clock_now(); },
                               hosts::RecordWriter::Flush::EachLine};
  std::unique_ptr<WebScreen> screen_;
  std::unique_ptr<desktop::DesktopDevice> device_;
  WebExecutor executor_;
  std::unique_ptr<hosts::AppRun> run_;
  std::unique_ptr<desktop::Overlay> overlay_;
  std::optional<engine::Ticks> overlay_redraw_at_;
  desktop::FramePacer pacer_;
  desktop::PointerInput pointer_;
  desktop::ShareSheet share_sheet_;
  DownloadSheet download_sheet_;
  std::unique_ptr<desktop::SdlLayers> layers_;  // over the overlay and the sheets above
  engine::FrameInput next_input_;
  bool input_pending_ = false;
  bool redraw_ = true;
  bool paused_ = false;
  int timer_ = 0;  // the browser's timeout that ends a pause, 0 when none
  double start_ms_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t pictures_ = 0;

  friend int wake_on_event(void* host, SDL_Event* event);
};

}  // namespace web
