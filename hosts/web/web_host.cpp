// The web host's canvas, event handling and loop on the browser's animation frame.
#include "hosts/web/web_host.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "build_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "hosts/core/reading_direction.hpp"
#include "hosts/desktop/services.hpp"
#include "hosts/sdl/web_page.hpp"
#include "platform/services.hpp"
#include "sdk/gallery/gallery_stand_in.hpp"

namespace web {

namespace {

std::string js_string(char* owned) {
  std::string text = owned ? owned : "";
  std::free(owned);
  return text;
}

// The page's hand-offs (web_page.js); the texts they return are errors, empty when none.
EM_JS(char*, js_download, (const char* path, const char* name, const char* type), {
  return allocateUTF8(
      Module.addon.downloadFile(UTF8ToString(path), UTF8ToString(name), UTF8ToString(type)));
});
EM_JS(char*, js_save_picture, (const char* path, const char* name),
      { return allocateUTF8(Module.addon.savePicture(UTF8ToString(path), UTF8ToString(name))); });
EM_JS(char*, js_copy, (const char* text),
      { return allocateUTF8(Module.addon.copy(UTF8ToString(text))); });

std::string page_download(const std::string& path, const std::string& name,
                          const std::string& type) {
  return js_string(js_download(path.c_str(), name.c_str(), type.c_str()));
}

std::string page_save_picture(const std::string& path, const std::string& name) {
  return js_string(js_save_picture(path.c_str(), name.c_str()));
}

bool page_share(const std::string& title, const std::string& text) {
  return EM_ASM_INT({ return Module.addon.share(UTF8ToString($0), UTF8ToString($1)) ? 1 : 0; },
                    title.c_str(), text.c_str()) != 0;
}

engine::Result<void> page_clipboard(const std::string& text) {
  const std::string error = js_string(js_copy(text.c_str()));
  if (!error.empty()) {
    return engine::make_error(error);
  }
  return {};
}

void page_open_tab(const std::string& url) {
  EM_ASM({ Module.addon.openTab(UTF8ToString($0)); }, url.c_str());
}

// A downloaded add-on is opened by its name's extension (.mcpack, .mcaddon), which the game
// registers on phones and computers; the bytes go as they are.
constexpr const char* kDownloadType = "application/octet-stream";

}  // namespace

int wake_on_event(void* host, SDL_Event* /*event*/) {
  static_cast<WebHost*>(host)->wake();
  return 0;
}

WebHost::WebHost(std::unique_ptr<WebScreen> screen, WebSettings settings, std::ostream& out)
    : settings_(std::move(settings)),
      out_(out),
      screen_(std::move(screen)),
      share_sheet_(page_clipboard) {
  run_ = std::make_unique<hosts::AppRun>(hosts::RunParts{
      .executor = executor_,
      .clock = [this] { return clock_now(); },
      .scenes = hosts::SceneSet::AppAndSmoke,
      .records = &records_,
  });
  if (!run_->scenes().find(settings_.first_scene)) {
    throw std::runtime_error("scene " + std::to_string(settings_.first_scene) +
                             " is not registered");
  }
  device_ = std::make_unique<desktop::DesktopDevice>(desktop::DesktopDevice::Settings{
      settings_.language, build_settings::kPackageId, platform::RuntimePlatform::Android,
      settings_.assets, settings_.data});
  device_->resolution = [this] {
    const auto vp = viewport();
    return platform::Resolution{vp.width(), vp.height()};
  };
  device_->on_call = [this](const std::string& what, const std::string& details) {
    print("CALL", details.empty() ? what : what + " " + details);
  };
  // A store link opens as the store's web page, every link in a new tab.
  device_->url_opener = [](const std::string& url) { page_open_tab(desktop::web_page_for(url)); };

  share_sheet_.on_answer = [this](const std::string& answer) { print("ANSWER", answer); };
  download_sheet_.on_answer = [this](const std::string& answer) { print("ANSWER", answer); };
  // The desktop's services find the gallery as the XDG pictures folder.
  setenv("XDG_PICTURES_DIR", settings_.gallery.c_str(), 1);
  desktop::install_services(
      *run_, *device_, [this](const std::string& path) { return hand_off(path); },
      {.data_folder = settings_.data,
       .share_sheet = [this](const std::string& text,
                             const std::string& title) { share(text, title); },
       .consent_zone = platform::ConsentZone::GDPR,
       .preference_folder = settings_.data});
  hosts::StandIns& stand_ins = *run_->stand_ins();
  if (sdk::GalleryStandIn* gallery = stand_ins.gallery()) {
    gallery->on_call = [this](const sdk::GalleryCall& call) {
      if (call.status == platform::GalleryStatus::Granted && !call.path.empty()) {
        picture_saved(call.path);
      }
    };
  }
  overlay_ = std::make_unique<desktop::Overlay>(engine(), &stand_ins.ads(), &stand_ins.consent());
  overlay_->on_answer = [this](const std::string& answer) { print("ANSWER", answer); };
  layers_ = std::make_unique<desktop::SdlLayers>(engine(), pointer_, next_input_, *overlay_,
                                                 share_sheet_, download_sheet_);
  layers_->set_right_to_left(hosts::reads_right_to_left(device_->system_language()));
  start_ms_ = emscripten_get_now();
  SDL_AddEventWatch(wake_on_event, this);
}

WebHost::~WebHost() {
  SDL_DelEventWatch(wake_on_event, this);
  layers_.reset();
  overlay_.reset();
  run_.reset();
}

engine::Result<void> WebHost::hand_off(const std::string& path) {
  // The content opener's hand-off, as a browser makes it: the file downloaded under its
  // packaged name, which the phone or computer opens with the game.
  const std::string name = std::filesystem::path(path).filename().string();
  if (const std::string error = page_download(path, name, kDownloadType); !error.empty()) {
    return engine::make_error(error);
  }
  print("CALL", "download " + name);
  download_sheet_.show(device_->system_language(), name);
  redraw_ = true;
  wake();
  return {};
}

void WebHost::share(const std::string& text, const std::string& title) {
  print("CALL", "share \"" + title + "\" \"" + text + "\"");
  if (page_share(title, text)) {
    return;  // the browser's own share sheet
  }
  share_sheet_.open(text, title);
  redraw_ = true;
  wake();
}

void WebHost::picture_saved(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (const std::string error = page_save_picture(path, name); !error.empty()) {
    engine::log::error("web: " + error);
    return;
  }
  print("CALL", "picture " + name);
}

void WebHost::print(const std::string& kind, const std::string& text) {
  records_.write(kind, text);
}

engine::Ticks WebHost::clock_now() const {
  return static_cast<engine::Ticks>((emscripten_get_now() - start_ms_) * 1000.0);
}

engine::render::Viewport WebHost::viewport() const {
  return screen_->viewport();
}

desktop::FramePacer::State WebHost::pacer_state() {
  return {engine().next_wake(), input_pending_,
          engine().scheduler().has_conditional_waits() || executor_.pending() > 0, false};
}

desktop::WindowGeometry WebHost::window_geometry() const {
  // SDL gives mouse positions in the canvas's pixels, which are the renderer's.
  const auto vp = viewport();
  return {vp.width(), vp.height(), vp};
}

void WebHost::back() {
  // The browser's Back is the phone's back key, routed as Escape is.
  layers_->route(engine::KeyPress{engine::Key::Escape}, viewport());
  input_pending_ = true;
  redraw_ = true;
  wake();
}

void WebHost::handle(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      layers_->cancel();
    }
    redraw_ = true;
    return;
  }
  if (layers_->handle(e, window_geometry())) {
    input_pending_ = true;
    redraw_ = true;
  }
}

void WebHost::run_frame(engine::Ticks now, const desktop::FramePacer::State& state) {
  const bool eventful = desktop::FramePacer::eventful(now, state);
  engine().frame(now, std::exchange(next_input_, {}));
  input_pending_ = false;
  pacer_.frame_ran(now, eventful);
  ++frames_;
  if (engine().take_visible_change() || overlay_->picture(viewport()) != layers_->drawn_overlay()) {
    redraw_ = true;
  }
}

void WebHost::draw() {
  const double started = emscripten_get_now();
  layers_->draw(screen_->renderer());
  screen_->present();
  ++pictures_;
  // What the page and its benchmarks read: the pictures drawn and the time spent drawing them.
  EM_ASM(
      {
        Module.addon.pictures = $0;
        Module.addon.drawMs = (Module.addon.drawMs || 0) + $1;
        if (Module.addon.onPicture)
          Module.addon.onPicture($0);
      },
      static_cast<double>(pictures_), emscripten_get_now() - started);
  redraw_ = false;
  overlay_redraw_at_ = desktop::timed_redraw_at(overlay_->state(viewport()), clock_now());
}

void WebHost::start() {
  engine().load_scene_now(settings_.first_scene);
  EM_ASM({ performance.mark('app scene loaded'); });
  emscripten_set_main_loop_arg([](void* host) { static_cast<WebHost*>(host)->tick(); }, this, 0, 0);
}

void WebHost::wake() {
  if (timer_ != 0) {
    emscripten_clear_timeout(timer_);
    timer_ = 0;
  }
  if (paused_) {
    paused_ = false;
    emscripten_resume_main_loop();
  }
}

void WebHost::tick() {
  // The canvas follows the page's layout: a resize or a rotation is a new screen size.
  if (screen_->follow_canvas()) {
    redraw_ = true;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    handle(event);
  }
  const engine::Ticks now = clock_now();
  const desktop::FramePacer::State state = pacer_state();
  if (pacer_.wait_before_frame(now, state) == 0) {
    run_frame(now, state);
  }
  if (overlay_redraw_at_ && *overlay_redraw_at_ <= now) {
    redraw_ = true;  // a countdown or a progress bar moved on
  }
  if (redraw_) {
    draw();
  }
  schedule();
}

void WebHost::schedule() {
  if (redraw_ || input_pending_) {
    return;
  }
  const engine::Ticks now = clock_now();
  std::optional<engine::Ticks> wait = pacer_.wait_before_frame(now, pacer_state());
  wait = desktop::wait_with_timed_redraw(wait, overlay_redraw_at_, now);
  // Within the next animation frame anyway: keep them coming.
  constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;
  if (wait && *wait <= kFrame) {
    return;
  }
  // Nothing due before a later frame: no frames until then, or until input arrives.
  emscripten_pause_main_loop();
  paused_ = true;
  if (wait) {
    const double ms = static_cast<double>(*wait) / 1000.0;
    timer_ = emscripten_set_timeout(
        [](void* host) {
          auto* self = static_cast<WebHost*>(host);
          self->timer_ = 0;
          self->wake();
        },
        ms, this);
  }
}

namespace {

// A rectangle on the target in CSS pixels, "x y w h".
std::string css_rect(float x, float y, float w, float h) {
  const double ratio = emscripten_get_device_pixel_ratio();
  return std::to_string(x / ratio) + " " + std::to_string(y / ratio) + " " +
         std::to_string(w / ratio) + " " + std::to_string(h / ratio);
}

template <typename Control>
std::optional<std::string> part_rect(const desktop::Picture<Control>& picture,
                                     const std::string& name,
                                     const engine::render::Viewport& viewport) {
  for (const auto& part : picture) {
    if (part.name == name) {
      const engine::Vec2 top_left = viewport.to_target(
          {part.centre.x - part.size.x / 2.0f, part.centre.y + part.size.y / 2.0f});
      return css_rect(top_left.x, top_left.y, part.size.x * viewport.scale(),
                      part.size.y * viewport.scale());
    }
  }
  return std::nullopt;
}

}  // namespace

std::string WebHost::object_rect(const std::string& name) const {
  const engine::render::Viewport vp = viewport();
  // What is drawn over the scene first: the sheets, the SDKs' screens.
  if (auto r = part_rect(download_sheet_.picture(), name, vp)) {
    return *r;
  }
  if (auto r = part_rect(share_sheet_.picture(), name, vp)) {
    return *r;
  }
  if (auto r = part_rect(overlay_->picture(vp), name, vp)) {
    return *r;
  }
  const engine::Scene* scene = run_->running() ? run_->engine().scene() : nullptr;
  const engine::ScreenObject* object = scene ? scene->find(name) : nullptr;
  if (!object || !object->shown()) {
    return "";
  }
  const engine::render::Rect r = engine::render::screen_rect(*object, vp);
  return css_rect(r.x, r.y, r.w, r.h);
}

}  // namespace web
