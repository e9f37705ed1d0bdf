// The preview's cost per frame: the 3D skin view drawn offscreen (the headless renderer, in
// software) at phone size, against the flat front picture the skin screens showed before, in
// the same run. The ratio in the counters says how much dearer a turning character is.
//
//   ./bench/skin_view_bench [--benchmark_min_time=2s]
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/render/renderer.hpp"

namespace {

const std::string kAssets = ADDON_PACKAGE_DIR "/assets";

// A card on the canvas with either the turning character or the flat picture on it, as s13
// lays them out.
struct Stage {
  engine::SceneRegistry scenes;
  engine::OperationRegistry operations;
  std::unique_ptr<engine::Engine> engine;
  engine::render::OffscreenTarget target{1080, 1920};
  std::unique_ptr<engine::render::Renderer> renderer;

  explicit Stage(bool model) {
    scenes.add(1, [model](engine::Scene& s) {
      auto& card = s.add_root("card");
      card.set_local_position({0, 235, 0});
      card.set_size({440, 740});
      card.add_image().set_color(engine::Color::rgb(0x2E, 0x46, 0x3B));
      auto& picture = card.add_child("picture");
      picture.set_size({400, 700});
      if (model) {
        picture.add_skin_view().set_texture("skin1.png");
      } else {
        picture.add_image().set_sprite("skin1_preview.png");
      }
    });
    engine = std::make_unique<engine::Engine>(scenes, operations);
    engine->load_scene_now(1);
    renderer = std::make_unique<engine::render::Renderer>(target.renderer(), kAssets);
  }
  engine::ScreenObject& picture() { return engine->scene()->get("picture"); }
  void draw() {
    renderer->draw(engine->scene());
    (void)target.pixel(0, 0);  // flushes the software renderer's queue: the frame is drawn
  }
};

void BM_FlatPicture(benchmark::State& state) {
  Stage stage(false);
  for (auto _ : state) {
    stage.draw();
  }
}
BENCHMARK(BM_FlatPicture)->Unit(benchmark::kMillisecond);

void BM_TurningCharacter(benchmark::State& state) {
  Stage stage(true);
  float yaw = 0.0f;
  for (auto _ : state) {
    yaw += 0.5f;  // a frame of a slow turn
    stage.picture().skin_view()->set_yaw(yaw);
    stage.draw();
  }
}
BENCHMARK(BM_TurningCharacter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
