// The desktop host's window, event handling and frame loop.
#include "hosts/desktop/desktop_host.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "app/catalogue/language.hpp"
#include "app/scenes/scene_texts.hpp"
#include "build_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"
#include "hosts/core/records.hpp"
#include "hosts/desktop/install_outcomes.hpp"
#include "hosts/desktop/services.hpp"
#include "platform/services.hpp"

namespace desktop {

namespace {

// The app's icon in the packaged assets, generated with the other pictures.
constexpr const char* kIconFile = "icon.png";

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

// The pointer's step to a sheet; whether the sheet took it (it takes all while open).
template <typename Sheet>
bool to_sheet(Sheet& sheet, DesktopHost::PointerStep step, engine::Vec2 canvas_point) {
  switch (step) {
    case DesktopHost::PointerStep::Press:
      return sheet.press(canvas_point);
    case DesktopHost::PointerStep::Move:
      sheet.move(canvas_point);
      return sheet.is_open();
    case DesktopHost::PointerStep::Release:
      return sheet.release(canvas_point);
  }
  return false;
}

// An open sheet over everything, its pressed control drawn pressed.
template <typename Sheet>
void draw_sheet(const Sheet& sheet, engine::Engine& engine, engine::render::Renderer& renderer) {
  if (!sheet.is_open()) {
    return;
  }
  const auto picture = sheet.picture();
  engine::Scene layer(engine, -1);  // never loaded: only drawn
  add_to_layer(picture, layer);
  engine::render::DrawState state;
  const auto pressed = sheet.pressed();
  for (const auto& part : picture) {
    if (pressed != decltype(pressed)::None && part.control == pressed) {
      state.pressed = layer.find(part.name);
      break;
    }
  }
  renderer.draw_over(layer, state);
}

}  // namespace

void wake_loop() {
  SDL_Event wake{};
  wake.type = wake_event_type();
  SDL_PushEvent(&wake);  // fails only when SDL is not running, when nobody waits either
}

// SDL's video subsystem, the window and its renderer, released in reverse order.
struct DesktopHost::Sdl {
  bool video = false;
  engine::render::WindowPtr window;
  engine::render::RendererPtr renderer;
  std::unique_ptr<engine::render::Renderer> scene_renderer;

  ~Sdl() {
    scene_renderer.reset();
    renderer.reset();
    window.reset();
    if (video) {
      SDL_Quit();  // also closes its D-Bus connection, which SDL_QuitSubSystem keeps
    }
  }
};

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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video (is there a display?): ") +
                             SDL_GetError());
  }
  sdl_->video = true;
  // The window is titled as the app's launcher label reads on a phone in this language.
  const std::string& title = app::pick_by_language(app::scene_texts::kAppName, language);
  sdl_->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options_.width, options_.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!sdl_->window) {
    throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  }
  const std::string icon_path = folders.assets + "/" + kIconFile;
  if (const engine::render::SurfacePtr icon(IMG_Load(icon_path.c_str())); icon) {
    SDL_SetWindowIcon(sdl_->window.get(), icon.get());
  } else {
    engine::log::error("desktop: no window icon: " + icon_path + ": " + IMG_GetError());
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
  outcome_sheet_.on_choose = [this](const std::string& file, const GameInstall& install) {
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
                    .preference_folder = folders.data});
  hosts::StandIns& stand_ins = *run_->stand_ins();
  overlay_ = std::make_unique<Overlay>(engine(), &stand_ins.ads(), &stand_ins.consent());
  overlay_->on_answer = [this](const std::string& answer) { print("ANSWER", answer); };
  start_ms_ = SDL_GetTicks64();
}

DesktopHost::~DesktopHost() {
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

engine::Vec2 DesktopHost::to_target(float window_x, float window_y) const {
  // With a high-density display the renderer has more pixels than the window has points.
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(sdl_->window.get(), &ww, &wh);
  const auto vp = viewport();
  const float sx = ww > 0 ? static_cast<float>(vp.width()) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(vp.height()) / static_cast<float>(wh) : 1.0f;
  return {window_x * sx, window_y * sy};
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
  if (engine().take_visible_change() || overlay_->picture(viewport()) != drawn_overlay_) {
    redraw_ = true;
  }
}

void DesktopHost::pointer(PointerStep step, engine::Vec2 point) {
  engine::Scene* scene = engine().scene();
  const auto vp = viewport();
  // The share sheet, a chooser over the whole app, takes the pointer while it is open; then the
  // overlay, which passes on to the scene what is not its own.
  const engine::Vec2 canvas_point = vp.to_canvas(point);
  const bool sheet = outcome_sheet_.is_open() ? to_sheet(outcome_sheet_, step, canvas_point)
                                              : to_sheet(share_sheet_, step, canvas_point);
  input_pending_ = true;
  redraw_ = true;
  if (sheet) {
    pointer_.cancel();
    overlay_->cancel();
    return;
  }
  switch (step) {
    case PointerStep::Press:
      overlay_->press(pointer_, scene, vp, point, next_input_);
      break;
    case PointerStep::Move:
      overlay_->move(pointer_, scene, vp, point, next_input_);
      break;
    case PointerStep::Release:
      overlay_->release(pointer_, scene, vp, point, next_input_);
      break;
  }
}

bool DesktopHost::pointer_held() const {
  return pointer_.held() || overlay_->held() || share_sheet_.is_open() || outcome_sheet_.is_open();
}

void DesktopHost::handle(const SDL_Event& e) {
  const auto vp = viewport();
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
        pointer_.cancel();
        overlay_->cancel();
        share_sheet_.cancel();
        outcome_sheet_.cancel();
        finger_ = -1;
      }
      redraw_ = true;  // exposed, resized, restored: repaint what is there
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
        if (!outcome_sheet_.back_key() && !share_sheet_.back_key() && !overlay_->back_key(vp)) {
          next_input_.back_key_down = true;
        }
        input_pending_ = true;
        redraw_ = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // A touch also arrives as a mouse event; the finger events below already handled it.
      if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) {
        break;
      }
      if (e.type == SDL_MOUSEMOTION) {
        if (pointer_held()) {
          pointer(PointerStep::Move,
                  to_target(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerStep::Press : PointerStep::Release,
                to_target(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN && finger_ < 0 && !pointer_held()) {
        finger_ = id;
      } else if (id != finger_) {
        break;  // only the first finger is the primary pointer
      }
      // Finger positions are fractions of the window.
      const engine::Vec2 p{e.tfinger.x * static_cast<float>(vp.width()),
                           e.tfinger.y * static_cast<float>(vp.height())};
      if (e.type == SDL_FINGERDOWN) {
        pointer(PointerStep::Press, p);
      } else if (e.type == SDL_FINGERMOTION) {
        pointer(PointerStep::Move, p);
      } else {
        pointer(PointerStep::Release, p);
        finger_ = -1;
      }
      break;
    }
    default:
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
  engine::render::DrawState state;
  if (scene) {
    state.pressed = pointer_.pressed_button(*scene);
  }
  sdl_->scene_renderer->draw(scene, state);
  drawn_overlay_ = overlay_->draw(*sdl_->scene_renderer);
  draw_sheet(share_sheet_, engine(), *sdl_->scene_renderer);
  draw_sheet(outcome_sheet_, engine(), *sdl_->scene_renderer);
  SDL_RenderPresent(sdl_->renderer.get());
  ++pictures_;
  redraw_ = false;
  overlay_redraw_at_.reset();
  if (changes_with_time(overlay_->state(viewport()))) {
    overlay_redraw_at_ = clock_now() + kTimedRedrawInterval;
  }
}

int DesktopHost::run() {
  engine().load_scene_now(options_.scene);
  SDL_Event event;
  while (!closing_ && !device_->quit_requested()) {
    std::optional<engine::Ticks> wait = pacer_.wait_before_frame(clock_now(), pacer_state());
    if (!hidden_) {
      if (redraw_) {
        wait = 0;
      } else if (overlay_redraw_at_) {
        const engine::Ticks until = std::max(*overlay_redraw_at_ - clock_now(), engine::Ticks{0});
        wait = wait ? std::min(*wait, until) : until;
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
    if (redraw_ && !hidden_) {
      draw();
    }
  }
  print("INFO", "desktop: closing after " + std::to_string(frames_) + " frames, " +
                    std::to_string(pictures_) + " pictures");
  return 0;
}

}  // namespace desktop
