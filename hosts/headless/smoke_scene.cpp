// The smoke scene: a counter button, a delayed text, a fill that grows, a draggable marker, and
// a back-key check.
#include "hosts/headless/smoke_scene.hpp"

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen_object.hpp"

namespace headless {
namespace {

// Runs a small scene whose reactions to time, keys, drags and presses show up in the log and on
// its objects. The builder at the end of the file creates those objects and hands their pointers
// to the component, which changes them from then on. The timed fill and the button presses write
// the same label, so whichever ran last decides its text.
class Smoke : public engine::Component {
 public:
  static constexpr std::string_view kClassName = "Smoke";
  std::string_view class_name() const override { return kClassName; }

  // Static, so the count carries on when the scene is built again.
  static inline int presses = 0;

  // Not owned; null until the scene builder sets them, after the component has been added.
  engine::Text* label = nullptr;
  engine::Image* bar = nullptr;
  engine::ScreenObject* panel = nullptr;
  engine::ScreenObject* marker = nullptr;

  void on_create() override {
    engine::log::info("smoke created");
    start(fill());
  }
  void update() override {
    if (engine().input().key_down(engine::kKeyEscape)) {
      engine::log::info("smoke back");
      // The panel starts inactive, so the first Escape shows it and the second hides it.
      panel->set_active(!panel->active_self());
    }
  }
  void on_drag(engine::Vec2 delta) override {
    auto p = marker->local_position();
    // Only the sign counts: from y 100, a delta of 3 or 300 gives 110, while zero or less gives
    // 90.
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
    for (int step = 1; step <= 4; ++step) {
      // Waiting first keeps on_create from touching the pointers; the four steps then fill 0.25,
      // 0.5, 0.75 and 1.0.
      co_await engine::wait_seconds(0.25);
      bar->set_fill_amount(static_cast<float>(step) * 0.25f);
    }
    label->set_text("filled");
    engine::log::info("smoke filled");
  }
};

}  // namespace

void register_smoke_process_state(engine::ProcessState& state) {
  state.add("Smoke.presses", &Smoke::presses, 0);
}

void register_smoke_scene(engine::SceneRegistry& scenes, engine::OperationRegistry& operations) {
  operations.add("Smoke.Press", &Smoke::Press);
  operations.add("Smoke.Show", &Smoke::Show);
  operations.add("Smoke.Load", &Smoke::Load);
  // The registry is captured by reference, so it must outlive every build of this scene.
  scenes.add(kSmokeSceneIndex, [&operations](engine::Scene& scene) {
    auto& root = scene.add_root("smoke");
    auto& label = root.add_child("label");
    label.add_text("idle").set_color(engine::Color::rgb(0x20, 0x40, 0x60));
    auto& bar = root.add_child("bar");
    bar.add_image().set_fill_amount(0.0f);
    auto& panel = root.add_child("panel");
    panel.set_active(false);
    auto& marker = root.add_child("marker");
    marker.set_local_position({0.0f, 100.0f, 0.0f});
    auto& button = root.add_child("button");
    button.add_button();

    auto& smoke = root.add_component<Smoke>();
    smoke.label = label.text();
    smoke.bar = bar.image();
    smoke.panel = &panel;
    smoke.marker = &marker;
    button.button()->add_binding(operations.bind("Smoke.Press", smoke));
  });
}

}  // namespace headless
