// The desktop host: an SDL2 window shaped like a phone running the app on the real clock.
// Mouse and touch are the primary pointer, Escape and the Android back key are key 27, the
// window is the screen. The loop waits for events while nothing is due (frame_pacer.hpp); the
// worker threads of web requests and hand-offs wake it with an event of their own. It draws only
// when the picture changed (the scene said so, an overlay or sheet changed, the window needs
// repainting), and never while the window is hidden or minimised.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/io/executor.hpp"
#include "hosts/core/app_run.hpp"
#include "hosts/core/records.hpp"
#include "hosts/desktop/desktop_device.hpp"
#include "hosts/desktop/file_opener.hpp"
#include "hosts/desktop/folders.hpp"
#include "hosts/desktop/hand_offs.hpp"
#include "hosts/desktop/options.hpp"
#include "hosts/sdl/frame_pacer.hpp"
#include "hosts/sdl/input_layers.hpp"
#include "hosts/sdl/outcome_sheet.hpp"
#include "hosts/sdl/overlays.hpp"
#include "hosts/sdl/pointer_input.hpp"
#include "hosts/sdl/share_sheet.hpp"

union SDL_Event;

namespace desktop {

// The first scene asked for is not registered: a bad --scene, reported as such.
class UnknownScene : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Wakes the desktop loop from any thread: an event that only ends its wait.
void wake_loop();

class DesktopHost {
 public:
  // Registers the app (and the hosts' smoke scene) and opens the window. Throws UnknownScene
  // when the first scene is not registered (before any window opens), std::runtime_error
  // saying what failed when SDL or the window cannot start.
  DesktopHost(const Options& options, const Folders& folders, std::string language,
              std::ostream& out);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Runs until the window is closed or the app quits; the process's exit code.
  int run();

  std::uint64_t frames() const { return frames_; }

 private:
  struct Sdl;

  engine::Ticks clock_now() const;
  FramePacer::State pacer_state();
  // Hidden or minimised: nothing is drawn.
  bool window_hidden() const;
  // After each frame: whether the scene or the SDKs' screens now look different.
  void note_changes();
  void handle(const SDL_Event& event);
  WindowGeometry window_geometry() const;
  engine::render::Viewport viewport() const;
  void run_frame(engine::Ticks now, const FramePacer::State& state);
  void draw();
  void print(const std::string& kind, const std::string& text);

  engine::Engine& engine() { return run_->engine(); }

  Options options_;
  std::ostream& out_;
  hosts::RecordWriter records_{out_, [this] { return clock_now(); },
                               hosts::RecordWriter::Flush::EachLine};
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<DesktopDevice> device_;
  // The app's hand-offs (add-ons into the game, links), each telling how it ended.
  std::unique_ptr<HandOffs> hand_offs_;
  // Web requests run on worker threads; their completions reach the frame thread at frame start.
  engine::io::ThreadedExecutor executor_{3, wake_loop};
  std::unique_ptr<hosts::AppRun> run_;
  // The SDKs' screens over the scene; it takes the pointer and the back key first.
  std::unique_ptr<Overlay> overlay_;
  // While a countdown or a progress bar is on screen: when to draw it again.
  std::optional<engine::Ticks> overlay_redraw_at_;
  FramePacer pacer_;
  PointerInput pointer_;
  // Opened by the app's share chooser; drawn over everything, it takes the pointer and the back
  // key first while open.
  ShareSheet share_sheet_{sdl_clipboard};
  // How a hand-off ended; drawn over everything and the first to take the pointer.
  OutcomeSheet outcome_sheet_{
      sdl_clipboard, [this](const std::string& folder) { return hand_offs_->open_folder(folder); }};
  void show_outcome(const HandOffOutcome& outcome);
  engine::FrameInput next_input_;
  // The outcome sheet, the share sheet, the overlay and the scene: drawn in that order from the
  // bottom, offered the pointer and the keys from the top.
  std::unique_ptr<SdlLayers> layers_;
  bool input_pending_ = false;
  bool redraw_ = true;  // the whole picture is to be drawn again
  // Shown objects whose look alone changed since the last picture (the preview's turning skin):
  // on a software window, whose surface keeps the last picture, only their region is drawn and
  // presented again, unless redraw_ asks for the whole.
  std::vector<const engine::ScreenObject*> changed_inside_;
  bool software_window_ = false;
  bool wants_picture() const { return redraw_ || !changed_inside_.empty(); }
  bool hidden_ = false;  // the window is hidden or minimised: nothing is drawn
  bool closing_ = false;
  bool quit_pushed_ = false;
  std::uint64_t start_ms_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t pictures_ = 0;  // drawn and presented
  std::uint64_t regions_ = 0;   // of those, only a changed region
};

}  // namespace desktop
