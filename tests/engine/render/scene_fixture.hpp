// A scene built in place for geometry and drawing tests: one builder, an engine to hold it; and
// a comparison of two drawn targets.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/renderer.hpp"

namespace render_test {

class SceneFixture {
 public:
  explicit SceneFixture(std::function<void(engine::Scene&)> build) {
    scenes_.add(1, std::move(build));
    engine_ = std::make_unique<engine::Engine>(scenes_, operations_);
    engine_->load_scene_now(1);
  }
  engine::Scene& scene() const { return *engine_->scene(); }
  engine::ScreenObject& get(const char* name) const { return scene().get(name); }
  engine::Engine& engine() const { return *engine_; }

 private:
  engine::SceneRegistry scenes_;
  engine::OperationRegistry operations_;
  std::unique_ptr<engine::Engine> engine_;
};

// How many pixels differ between two targets of one size.
inline int differing_pixels(const engine::render::OffscreenTarget& a,
                            const engine::render::OffscreenTarget& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      n += a.pixel(x, y) == b.pixel(x, y) ? 0 : 1;
    }
  }
  return n;
}

}  // namespace render_test
