// The desktop host's window, event handling and frame loop.
#include "hosts/desktop/desktop_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "app/catalogue/language.hpp"
#include "app/scenes/scene_texts.hpp"
#include "build_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"
#include "hosts/core/game_folder.hpp"
#include "hosts/core/reading_direction.hpp"
#include "hosts/core/records.hpp"
#include "hosts/desktop/install_outcomes.hpp"
#include "hosts/desktop/services.hpp"
#include "hosts/sdl/sdl_screen.hpp"
#include "platform/services.hpp"

namespace desktop {

namespace {

// The app's icon in the packaged assets, generated with the other pictures.
constexpr const char* kIconFile = "icon.png";

// The game folder whose packs the app's pages say are in the game: the install the person
// chose, else the first one found.
std::optional<std::filesystem::path> badge_folder(const HandOffs& hand_offs) {
  if (const auto chosen = hand_offs.remembered_choice()) {
    return chosen->folder;
  }
  if (!hand_offs.installs().empty()) {
    return hand_offs.installs().front().folder;
  }
  return std::nullopt;
}

// The event type of wake_loop, registered once.
Uint32 wake_event_type() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// A wait in SDL_WaitEventTimeout's milliseconds: rounded up, so the loop never wakes before what
// it waits for is due, and capped well inside an int.
int wait_milliseconds(engine::Ticks ticks) {
  constexpr engine::Ticks kLongest = engine::Ticks{1'000'000} * 1000 * 1000;  // 11.5 days
  return static_cast<int>((std::min(ticks, kLongest) + 999) / 1000);
}

}  // namespace

void wake_loop() {
  SDL_Event wake{};
  wake.type = wake_event_type();
  SDL_PushEvent(&wake);  // fails only when SDL is not running, when nobody waits either
}

struct DesktopHost::Sdl : SdlScreen {};

DesktopHost::DesktopHost(const Options& options, const Folders& folders, std::string language,
                         std::ostream& out)
    : options_(options), out_(out), sdl_(std::make_unique<Sdl>()) {
  run_ = std::make_unique<hosts::AppRun>(hosts::RunParts{
      .executor = executor_,
      .clock = [this] { return clock_now(); },
      .scenes = hosts::SceneSet::AppAndSmoke,
      .records = &records_,
  });
  if (!run_->scenes().find(options_.scene)) {
    std::string known;
    for (int index : run_->scenes().indexes()) {
      known += (known.empty() ? "" : ", ") + std::to_string(index);
    }
    throw UnknownScene("--scene " + std::to_string(options_.scene) + ": scene " +
                       std::to_string(options_.scene) + " is not registered (known: " + known +
                       ")");
  }

  // Before any window exists: SDL_OpenURL and the Android back key need these set early.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  sdl_->start_video("cannot start SDL video (is there a display?): ");
  // A software renderer draws into the window's surface. On X11 SDL would hand that surface on
  // through an OpenGL texture, which a machine without a GPU copies and draws whole in software
  // at every picture; given to the X server as it is (shared memory), only the rectangles
  // presented travel. The environment's SDL_FRAMEBUFFER_ACCELERATION still decides.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
  // The window is titled as the app's launcher label reads on a phone in this language.
  const std::string& title = app::pick_by_language(app::scene_texts::kAppName, language);
  sdl_->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options_.width, options_.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!sdl_->window) {
    throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  }
  const std::string icon_path = folders.assets + "/" + kIconFile;
  if (const auto icon = engine::render::read_png_surface(icon_path); icon) {
    SDL_SetWindowIcon(sdl_->window.get(), icon.value().get());
  } else {
    engine::log::error("desktop: no window icon: " + icon.error().message);
  }
  sdl_->renderer.reset(SDL_CreateRenderer(sdl_->window.get(), -1, 0));
  if (!sdl_->renderer) {
    sdl_->renderer.reset(SDL_CreateRenderer(sdl_->window.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!sdl_->renderer) {
    throw std::runtime_error(std::string("cannot make a renderer for the window: ") +
                             SDL_GetError());
  }
  sdl_->scene_renderer =
      std::make_unique<engine::render::Renderer>(sdl_->renderer.get(), folders.assets);
  SDL_RendererInfo info{};
  software_window_ = SDL_GetRendererInfo(sdl_->renderer.get(), &info) == 0 &&
                     (info.flags & SDL_RENDERER_SOFTWARE) != 0;

  device_ = std::make_unique<DesktopDevice>(
      DesktopDevice::Settings{std::move(language), build_settings::kPackageId, options_.platform,
                              folders.assets, folders.data});
  device_->resolution = [this] {
    const auto vp = viewport();
    return platform::Resolution{vp.width(), vp.height()};
  };
  device_->on_call = [this](const std::string& what, const std::string& details) {
    print("CALL", details.empty() ? what : what + " " + details);
  };

  hand_offs_ = make_hand_offs(
      options_.game_dir, folders.data,
      [this](const std::string& kind, const std::string& text) { print(kind, text); }, wake_loop);
  outcome_sheet_.on_choose = [this](const std::string& file, const hosts::GameInstall& install) {
    if (auto chosen = hand_offs_->choose(file, install); !chosen) {
      print("INFO", "desktop: " + chosen.error().message);
    }
  };
  device_->url_opener = [this](const std::string& url) { hand_offs_->open_url(url); };
  outcome_sheet_.on_answer = [this](const std::string& answer) { print("ANSWER", answer); };

  share_sheet_.on_answer = [this](const std::string& answer) { print("ANSWER", answer); };
  install_services(*run_, *device_,
                   [this](const std::string& path) { return hand_offs_->open_file(path); },
                   {.data_folder = folders.data,
                    .state_folder = folders.state,
                    .share_sheet =
                        [this](const std::string& text, const std::string& title) {
                          print("CALL", "share \"" + title + "\" \"" + text + "\"");
                          share_sheet_.open(text, title);
                          redraw_ = true;
                        },
                    .consent_zone = options_.consent_zone,
                    .preference_folder = folders.data,
                    .game_folder = badge_folder(*hand_offs_),
                    .assets_folder = folders.assets});
  hosts::StandIns& stand_ins = *run_->stand_ins();
  overlay_ = std::make_unique<Overlay>(engine(), &stand_ins.ads(), &stand_ins.consent());
  overlay_->on_answer = [this](const std::string& answer) { print("ANSWER", answer); };
  layers_ = std::make_unique<SdlLayers>(engine(), pointer_, next_input_, *overlay_, share_sheet_,
                                        outcome_sheet_);
  layers_->set_right_to_left(hosts::reads_right_to_left(device_->system_language()));
  start_ms_ = SDL_GetTicks64();
}

DesktopHost::~DesktopHost() {
  layers_.reset();
  overlay_.reset();
  run_.reset();        // the scene's destroy hooks may still use the services and the log
  hand_offs_.reset();  // an import under way finishes whole first
}

void DesktopHost::show_outcome(const HandOffOutcome& outcome) {
  desktop::show_outcome(
      outcome_sheet_, device_->system_language(), outcome,
      [this](const std::string& kind, const std::string& text) { print(kind, text); });
  redraw_ = true;
}

void DesktopHost::print(const std::string& kind, const std::string& text) {
  records_.write(kind, text);
}

engine::Ticks DesktopHost::clock_now() const {
  return static_cast<engine::Ticks>(SDL_GetTicks64() - start_ms_) * 1000;
}

engine::render::Viewport DesktopHost::viewport() const {
  return sdl_->scene_renderer->viewport();
}

WindowGeometry DesktopHost::window_geometry() const {
  WindowGeometry window;
  SDL_GetWindowSize(sdl_->window.get(), &window.window_width, &window.window_height);
  window.viewport = viewport();
  return window;
}

FramePacer::State DesktopHost::pacer_state() {
  // A request in flight is waited on by a predicate too; counting it keeps frames coming even
  // if the sequence waiting on it was written some other way.
  return {engine().next_wake(), input_pending_,
          engine().scheduler().has_conditional_waits() || executor_.pending() > 0, hidden_};
}

bool DesktopHost::window_hidden() const {
  return (SDL_GetWindowFlags(sdl_->window.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void DesktopHost::note_changes() {
  const engine::VisibleChange change = engine().take_visible_changes();
  if (change.whole || overlay_->picture(viewport()) != layers_->drawn_overlay()) {
    redraw_ = true;
    changed_inside_.clear();
    return;
  }
  for (const engine::ScreenObject* object : change.inside) {
    if (std::find(changed_inside_.begin(), changed_inside_.end(), object) ==
        changed_inside_.end()) {
      changed_inside_.push_back(object);
    }
  }
}

void DesktopHost::handle(const SDL_Event& e) {
  if (e.type == wake_event_type()) {
    input_pending_ = true;  // a transfer or a hand-off ended: the next frame takes it
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      closing_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        layers_->cancel();
      }
      redraw_ = true;  // exposed, resized, restored: repaint what is there
      break;
    default:
      if (layers_->handle(e, window_geometry())) {
        input_pending_ = true;
        redraw_ = true;
      }
      break;
  }
}

void DesktopHost::run_frame(engine::Ticks now, const FramePacer::State& state) {
  const bool eventful = FramePacer::eventful(now, state);
  engine().frame(now, std::exchange(next_input_, {}));
  input_pending_ = false;
  pacer_.frame_ran(now, eventful);
  ++frames_;
  note_changes();
  if (options_.quit_after_frames && frames_ >= *options_.quit_after_frames && !quit_pushed_) {
    // Closes the way a person closing the window would: through the event queue.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    quit_pushed_ = true;
  }
}

void DesktopHost::draw() {
  engine::Scene* scene = engine().scene();
  // Only some objects' looks changed: a software window's surface still holds the last picture,
  // so their region alone is drawn (the overlay and the sheets over it too) and presented.
  std::optional<engine::render::PixelRect> region;
  if (!redraw_ && software_window_ && scene && !changed_inside_.empty()) {
    region = sdl_->scene_renderer->changed_region(*scene, changed_inside_);
  }
  layers_->draw(*sdl_->scene_renderer, region ? &*region : nullptr);
  if (region) {
    SDL_RenderFlush(sdl_->renderer.get());
    const SDL_Rect r{region->x, region->y, region->w, region->h};
    if (r.w > 0 && r.h > 0) {
      SDL_UpdateWindowSurfaceRects(sdl_->window.get(), &r, 1);
    }
    ++regions_;
  } else {
    SDL_RenderPresent(sdl_->renderer.get());
  }
  ++pictures_;
  redraw_ = false;
  changed_inside_.clear();
  overlay_redraw_at_ = timed_redraw_at(overlay_->state(viewport()), clock_now());
}

int DesktopHost::run() {
  engine().load_scene_now(options_.scene);
  SDL_Event event;
  while (!closing_ && !device_->quit_requested()) {
    std::optional<engine::Ticks> wait = pacer_.wait_before_frame(clock_now(), pacer_state());
    if (!hidden_) {
      if (wants_picture()) {
        wait = 0;
      } else {
        wait = wait_with_timed_redraw(wait, overlay_redraw_at_, clock_now());
      }
    }
    // Asleep until an event, the next thing due, or a wake-up from another thread.
    if (!wait) {
      if (SDL_WaitEvent(&event) != 0) {
        handle(event);
      }
    } else if (*wait > 0) {
      if (SDL_WaitEventTimeout(&event, wait_milliseconds(*wait)) != 0) {
        handle(event);
      }
    }
    while (SDL_PollEvent(&event) != 0) {
      handle(event);
    }
    if (closing_) {
      break;
    }
    if (const bool hidden = window_hidden(); hidden != hidden_) {
      hidden_ = hidden;
      print("INFO", std::string("desktop: window ") + (hidden ? "hidden" : "shown") + " after " +
                        std::to_string(pictures_) + " pictures");
    }
    const engine::Ticks now = clock_now();
    const FramePacer::State state = pacer_state();
    if (pacer_.wait_before_frame(now, state) == 0) {
      run_frame(now, state);
    }
    hand_offs_->poll([this](const HandOffOutcome& outcome) { show_outcome(outcome); });
    if (overlay_redraw_at_ && *overlay_redraw_at_ <= now) {
      redraw_ = true;  // a countdown or a progress bar moved on
    }
    if (wants_picture() && !hidden_) {
      draw();
    }
  }
  print("INFO", "desktop: closing after " + std::to_string(frames_) + " frames, " +
                    std::to_string(pictures_) + " pictures (" + std::to_string(regions_) +
                    " of them only a changed region)");
  return 0;
}

}  // namespace desktop
