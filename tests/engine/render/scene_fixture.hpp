// A scene built in place for geometry and drawing tests: one builder, an engine to hold it.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/scene.hpp"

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

}  // namespace render_test
