// The smoke scene: a counter button, a delayed text, a fill that grows, a draggable marker, and
// a back-key check.
#include "hosts/core/smoke_scene.hpp"

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen_object.hpp"

namespace hosts {
namespace {

// Drives a small test scene and logs a line for its creation, back key, presses and finished fill,
// which a test can look for. register_smoke_scene adds the operations and a builder that lays out
// the objects, attaches a Smoke to the root and hands it pointers to the parts it changes. The
// press count is static and is registered separately as process state, so it outlives any one
// scene.
class Smoke : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "Smoke";
  std::string_view class_name() const override { return kClassName; }

  static inline int presses = 0;

  // These four stay null until the scene builder sets them, just after it adds the component. They
  // point to objects of the scene and own nothing.
  engine::Text* label = nullptr;
  engine::Image* bar = nullptr;
  engine::ScreenObject* panel = nullptr;
  engine::ScreenObject* marker = nullptr;

  void on_create() override {
    engine::log::info("smoke created");
    // Until its first wait ends, fill() uses none of the pointers, so it can start before they are
    // set.
    start(fill());
  }
  void update() override {
    if (engine().input().key_down(engine::kKeyEscape)) {
      engine::log::info("smoke back");
      // The panel starts inactive, so the first press of the back key shows it and the next hides
      // it.
      panel->set_active(!panel->active_self());
    }
  }
  void on_drag(engine::Vec2 delta) override {
    auto p = marker->local_position();
    // Only the direction of the drag counts: each call moves the marker by 10 units, whether
    // delta.y is 2 or 200. A delta.y of zero moves it down, and x never changes.
    p.y += delta.y > 0 ? 10.0f : -10.0f;
    marker->set_local_position(p);
  }

  void Press() {
    ++presses;
    label->set_text("pressed " + std::to_string(presses));
    engine::log::info("smoke pressed " + std::to_string(presses));
  }
  void Show(engine::ScreenObject* target) { target->set_active(true); }
  void Load(int index) { engine().request_scene_load(index); }

 private:
  engine::Sequence fill() {
    // Fills the bar to 0.25, 0.5, 0.75 and 1.0, one step each quarter of a second, so it is full
    // after about a second. The label then reads "filled", replacing the text of any earlier
    // press.
    for (int step = 1; step <= 4; ++step) {
      co_await engine::wait_seconds(0.25);
      bar->set_fill_amount(static_cast<float>(step) * 0.25f);
    }
    label->set_text("filled");
    engine::log::info("smoke filled");
  }
};

}  // namespace

void register_smoke_process_state(engine::ProcessState& state) {
  // Both hosts register it; the state lives as long as the process, so once is enough.
  if (!state.contains("Smoke.presses")) {
    // Registers the address of the static counter, with 0 as its initial value.
    state.add("Smoke.presses", &Smoke::presses, 0);
  }
}

// The builder keeps a reference to `operations`, so that registry must live for as long as the
// scene can be built.
void register_smoke_scene(engine::SceneRegistry& scenes, engine::OperationRegistry& operations) {
  operations.add("Smoke.Press", &Smoke::Press);
  operations.add("Smoke.Show", &Smoke::Show);
  operations.add("Smoke.Load", &Smoke::Load);
  scenes.add(kSmokeSceneIndex, [&operations](engine::Scene& scene) {
    auto& root = scene.add_root("smoke");
    root.set_size({1080, 1920});
    root.add_image().set_color(engine::Color::rgb(0xF2, 0xF2, 0xEE));
    auto& label = root.add_child("label");
    label.set_local_position({0, 600, 0});
    label.set_size({900, 160});
    label.add_text("idle").set_color(engine::Color::rgb(0x20, 0x40, 0x60));
    label.text()->set_font_size(72);
    auto& russian = root.add_child("russian");
    russian.set_local_position({0, 440, 0});
    russian.set_size({900, 100});
    russian.add_text("Привет, мир!").set_font_size(56);
    auto& arabic = root.add_child("arabic");
    arabic.set_local_position({0, 330, 0});
    arabic.set_size({900, 100});
    arabic.add_text("مرحبا بالعالم").set_font_size(56);
    auto& track = root.add_child("track");
    track.set_local_position({0, 150, 0});
    track.set_size({800, 60});
    track.add_image().set_color(engine::Color::rgb(0xC8, 0xC8, 0xC8));
    // Has the track's position and size, so its fill amount reads as progress along the track.
    auto& bar = root.add_child("bar");
    bar.set_local_position({0, 150, 0});
    bar.set_size({800, 60});
    bar.add_image().set_fill_amount(0.0f);
    bar.image()->set_color(engine::Color::rgb(0x3C, 0xA0, 0x46));
    auto& panel = root.add_child("panel");
    panel.set_local_position({0, -550, 0});
    panel.set_size({900, 240});
    panel.add_image().set_color(engine::Color::rgb(0x30, 0x30, 0x48));
    panel.add_text("back key").set_color(engine::Color::white());
    panel.set_active(false);
    auto& marker = root.add_child("marker");
    marker.set_local_position({-440, 100, 0});
    marker.set_size({60, 60});
    marker.add_image().set_color(engine::Color::rgb(0xD0, 0x30, 0x30));
    auto& button = root.add_child("button");
    button.set_local_position({0, -200, 0});
    button.set_size({520, 160});
    button.add_image().set_color(engine::Color::rgb(0x28, 0x5A, 0xB4));
    button.add_button();
    auto& caption = button.add_child("caption");
    caption.set_size({520, 160});
    caption.add_text("Press").set_color(engine::Color::white());
    caption.text()->set_font_size(64);

    // Added after the children, since its fields need their addresses.
    auto& smoke = root.add_component<Smoke>();
    smoke.label = label.text();
    smoke.bar = bar.image();
    smoke.panel = &panel;
    smoke.marker = &marker;
    // The name must match the one registered above. The binding needs the component it calls, so
    // it comes last.
    button.button()->add_binding(operations.bind("Smoke.Press", smoke));
  });
}

}  // namespace hosts
