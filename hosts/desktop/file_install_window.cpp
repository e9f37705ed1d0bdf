// The one-file install window: an SDL window, the outcome sheet centred in it, the hand-offs.
#include "hosts/desktop/file_install_window.hpp"

#include <SDL.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "app/catalogue/language.hpp"
#include "app/scenes/scene_texts.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_handles.hpp"
#include "hosts/core/records.hpp"
#include "hosts/desktop/desktop_host.hpp"
#include "hosts/desktop/install_outcomes.hpp"
#include "hosts/sdl/share_sheet.hpp"

namespace desktop {
namespace fs = std::filesystem;

namespace {

// The window's size when none is asked for: a third of the phone's canvas.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// The sheet sits at the foot of a phone's screen; here there is nothing above it, so it is
// raised to the middle of the canvas.
float raise_of(const OutcomeSheetPicture& picture) {
  // A picture without the panel is not raised at all.
  const OutcomeSheetPart* panel = find_part(picture, "outcomePanel");
  // Half the height the panel leaves free: on a canvas 1000 high, a panel of 400 goes up by 300.
  return panel ? (kPictureCanvasHeight - panel->size.y) / 2.0f : 0.0f;
}

}  // namespace

// Everything the window owns, filled in by the constructor and used by run(). It stays at one
// address behind the unique_ptr, which the callbacks capturing `this` or a reference to it depend
// on.
struct FileInstallWindow::Impl {
  Options options;
  std::string language;
  std::ostream& out;
  std::uint64_t start_ms = SDL_GetTicks64();
  // Records are timed from the creation of this object, with milliseconds turned into ticks: 250
  // ms is 250000.
  hosts::RecordWriter records{
      out, [this] { return static_cast<engine::Ticks>(SDL_GetTicks64() - start_ms) * 1000; },
      hosts::RecordWriter::Flush::EachLine};
  // Set once SDL's video has started, so that the destructor quits SDL only in that case.
  bool video = false;
  engine::render::WindowPtr window;
  engine::render::RendererPtr renderer;
  std::unique_ptr<engine::render::Renderer> drawer;
  // The sheet's layer is a scene of an engine that loads none.
  engine::SceneRegistry scenes;
  // Both registries are declared before the engine built from them, so they are destroyed after
  // it.
  engine::OperationRegistry operations;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<HandOffs> hand_offs;
  // The callback looks up hand_offs when it is called; while the sheet is being built that pointer
  // is still null.
  OutcomeSheet sheet{sdl_clipboard,
                     [this](const std::string& folder) { return hand_offs->open_folder(folder); }};
  // Whether the latest outcome was an import; it decides the exit code.
  bool in_game = false;
  bool redraw = true;
  bool closing = false;

  Impl(const Options& o, std::string l, std::ostream& s)
      : options(o), language(std::move(l)), out(s) {}

  // Also runs when the window's constructor throws halfway, where resetting what was never made
  // does nothing. The drawer goes before the renderer it draws with, the renderer before its
  // window, and all of them before SDL_Quit(); left to the members' own destruction, they would go
  // after it.
  ~Impl() {
    hand_offs.reset();  // an import under way finishes whole first
    drawer.reset();
    renderer.reset();
    window.reset();
    if (video) {
      SDL_Quit();
    }
  }

  void print(const std::string& kind, const std::string& text) { records.write(kind, text); }

  // Turns a mouse position into the sheet's own coordinates: window units to drawable pixels, then
  // to the canvas, then down by the raise. In a window 360 wide with 720 pixels across, x = 100
  // becomes pixel 200 before the viewport maps it. A window size of zero gives a scale of 1
  // instead of a division by zero.
  engine::Vec2 to_canvas(float window_x, float window_y) const {
    const auto vp = drawer->viewport();
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(vp.width()) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(vp.height()) / static_cast<float>(wh) : 1.0f;
    engine::Vec2 point = vp.to_canvas({window_x * sx, window_y * sy});
    // The sheet knows nothing of being raised, so the shift draw() adds is taken off here. The two
    // must change together, or presses would miss the buttons as drawn.
    point.y -= raise_of(sheet.picture());
    return point;
  }

  void draw() {
    drawer->draw(nullptr);
    if (sheet.is_open()) {
      // A copy, so moving its parts leaves the sheet's own layout as it was.
      OutcomeSheetPicture picture = sheet.picture();
      const float raise = raise_of(picture);
      for (OutcomeSheetPart& part : picture) {
        if (part.name != "outcomeDim") {
          part.centre.y += raise;
        }
      }
      engine::Scene layer(*engine, -1);  // never loaded: only drawn
      add_to_layer(picture, layer);
      engine::render::DrawState state;
      // The held control is shown pressed through the first part that carries it, found by name in
      // the layer; add_to_layer() must therefore have run.
      const OutcomeControl pressed = sheet.pressed();
      for (const auto& part : picture) {
        if (pressed != OutcomeControl::None && part.control == pressed) {
          state.pressed = layer.find(part.name);
          break;
        }
      }
      drawer->draw_over(layer, state);
    }
    SDL_RenderPresent(renderer.get());
    redraw = false;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        closing = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The button's release may never arrive once the focus is gone, so the sheet is told to
          // cancel.
          sheet.cancel();
        }
        redraw = true;
        break;
      case SDL_KEYDOWN:
        // Repeats of a held key are ignored, so holding Escape counts as one press.
        if (!e.key.repeat &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
          sheet.back_key();
          redraw = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          sheet.press(to_canvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          redraw = true;
        }
        break;
      case SDL_MOUSEMOTION:
        // Movement matters only while the left button is down.
        if ((e.motion.state & SDL_BUTTON_LMASK) != 0) {
          sheet.move(to_canvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
          redraw = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          sheet.release(to_canvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          redraw = true;
        }
        break;
      // The event pushed by wake_loop() ends up here: it has done its work by ending the wait in
      // run().
      default:
        break;
    }
  }
};

// Opens the window and starts the import, whose result run() picks up later. Any step that fails
// throws, and the already built Impl then cleans up after itself.
FileInstallWindow::FileInstallWindow(const Options& options, const Folders& folders,
                                     std::string language, std::ostream& out)
    : impl_(std::make_unique<Impl>(options, std::move(language), out)) {
  Impl& w = *impl_;
  w.engine = std::make_unique<engine::Engine>(w.scenes, w.operations);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video (is there a display?): ") +
                             SDL_GetError());
  }
  w.video = true;
  // A size counts as asked for when either side differs from the default, and then both sides come
  // from the options.
  const bool sized = options.width != Options{}.width || options.height != Options{}.height;
  const std::string& title = app::pick_by_language(app::scene_texts::kAppName, w.language);
  w.window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  sized ? options.width : kWidth, sized ? options.height : kHeight,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!w.window) {
    throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  }
  // SDL picks the driver first; the software renderer is the fallback when that fails.
  w.renderer.reset(SDL_CreateRenderer(w.window.get(), -1, 0));
  if (!w.renderer) {
    w.renderer.reset(SDL_CreateRenderer(w.window.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!w.renderer) {
    throw std::runtime_error(std::string("cannot make a renderer for the window: ") +
                             SDL_GetError());
  }
  w.drawer = std::make_unique<engine::render::Renderer>(w.renderer.get(), folders.assets);

  const auto print = [&w](const std::string& kind, const std::string& text) {
    w.print(kind, text);
  };
  // run() sleeps without a timeout, so wake_loop is what lets it notice that a hand-off has ended.
  w.hand_offs = make_hand_offs(options.game_dir, folders.data, print, wake_loop);
  w.sheet.on_answer = [&w](const std::string& answer) { w.print("ANSWER", answer); };
  w.sheet.on_choose = [&w](const std::string& file, const hosts::GameInstall& install) {
    if (auto chosen = w.hand_offs->choose(file, install); !chosen) {
      w.print("INFO", "desktop: " + chosen.error().message);
    }
  };
  std::error_code ec;
  // Made absolute and tidied by text alone: "/a/packs/../b" becomes "/a/b".
  const fs::path file = fs::absolute(options.file, ec).lexically_normal();
  w.print("INFO", "desktop: installing " + file.string());
  // Only a failure to start is thrown; how the import ends arrives through poll().
  if (auto started = w.hand_offs->open_file(file.string()); !started) {
    throw std::runtime_error(started.error().message);
  }
}

// Defined here, where Impl is complete, because the unique_ptr has to delete it.
FileInstallWindow::~FileInstallWindow() = default;

// Handles events, collects finished hand-offs and then draws, in that order, so an outcome is on
// screen in the same turn that received it. Returns 0 when the latest outcome was an import,
// otherwise 1.
int FileInstallWindow::run() {
  Impl& w = *impl_;
  bool shown = false;  // the sheet has been open: its closing ends the run
  SDL_Event event;
  while (!w.closing) {
    if (SDL_WaitEvent(&event) != 0) {
      w.handle(event);
    }
    while (SDL_PollEvent(&event) != 0) {
      w.handle(event);
    }
    w.hand_offs->poll([&w](const HandOffOutcome& outcome) {
      // Assigned afresh for each outcome, so an import that follows the choice of an install
      // replaces the earlier result.
      w.in_game = outcome.kind == HandOffOutcome::Kind::Imported;
      show_outcome(w.sheet, w.language, outcome,
                   [&w](const std::string& kind, const std::string& text) { w.print(kind, text); });
      w.redraw = true;
    });
    // Stays true once set; without it the loop would end before the first outcome had opened the
    // sheet.
    shown = shown || w.sheet.is_open();
    if (shown && !w.sheet.is_open() && !w.hand_offs->busy()) {
      break;  // closed: done, unless the person chose an install and its import is under way
    }
    if (w.redraw && !w.closing) {
      w.draw();
    }
  }
  w.print("INFO", std::string("desktop: closing; the pack is ") + (w.in_game ? "" : "not ") +
                      "in the game");
  return w.in_game ? 0 : 1;
}

}  // namespace desktop
