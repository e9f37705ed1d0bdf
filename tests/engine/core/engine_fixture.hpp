// A small fixture for the engine's own tests: three scene slots a test lays out, an engine driven
// at a chosen frame step in integer ticks, a probe component that records its hooks, and a
// counting probe for sequence locals.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"
#include "engine/core/sequence.hpp"

namespace engine_testing {

using Record = std::vector<std::string>;

// Records "name:hook" for every lifecycle hook; the per-frame check only runs `updated`.
class Probe : public engine::Component {
 public:
  Probe(std::string name, Record* record) : name_(std::move(name)), record_(record) {}

  std::string_view class_name() const override { return "Probe"; }
  void on_create() override { hook("create", created); }
  void on_shown() override { hook("shown", shown); }
  void on_hidden() override { hook("hidden", hidden); }
  void on_destroy() override { hook("destroy", destroyed); }
  void update() override {
    if (updated) {
      updated(*this);
    }
  }
  void press() { hook("press", pressed); }

  void note(const std::string& what) const { record_->push_back(name_ + ":" + what); }
  const std::string& name() const { return name_; }

  std::function<void(Probe&)> created, shown, hidden, destroyed, updated, pressed;

 private:
  void hook(const char* what, const std::function<void(Probe&)>& fn) {
    note(what);
    if (fn) {
      fn(*this);
    }
  }
  std::string name_;
  Record* record_;
};

// Another class, for binding checks.
class Other : public engine::Component {
 public:
  std::string_view class_name() const override { return "Other"; }
};

// A sequence local that counts its constructions and destructions.
struct Counts {
  int made = 0;
  int released = 0;
};
class Counted {
 public:
  explicit Counted(Counts& counts) : counts_(&counts) { ++counts_->made; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { ++counts_->released; }

 private:
  Counts* counts_;
};

class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    for (int index : {0, 1, 2}) {
      scenes_.add(index, [this, index](engine::Scene& scene) {
        if (auto it = layouts_.find(index); it != layouts_.end()) {
          it->second(scene);
        }
      });
    }
    operations_.add<Probe>("Probe.press", &Probe::press);
    engine_ = std::make_unique<engine::Engine>(scenes_, operations_);
  }

  // Destroy hooks run here, while the derived fixture's members still live.
  void TearDown() override { engine_.reset(); }

  Probe& add_probe(engine::ScreenObject& object, std::string name) {
    return object.add_component<Probe>(std::move(name), &record_);
  }
  // A root object with a button bound to Probe.press of its own probe.
  Probe& add_button(engine::Scene& scene, const std::string& name) {
    engine::ScreenObject& object = scene.add_root(name);
    Probe& probe = add_probe(object, name);
    object.add_button().add_binding(operations_.bind("Probe.press", probe));
    return probe;
  }

  void load(int index) { ASSERT_TRUE(engine_->load_scene_now(index)); }
  engine::Scene& scene() { return *engine_->scene(); }
  engine::ScreenObject& object(const std::string& name) { return scene().get(name); }
  engine::Scheduler& scheduler() { return engine_->scheduler(); }
  std::uint64_t frame_count() const { return engine_->frame_count(); }

  void frame(engine::FrameInput input = {}) {
    now_ += step_;
    engine_->frame(now_, std::move(input));
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      frame();
    }
  }
  void tap(const std::string& name) {
    engine::FrameInput input;
    input.events.push_back(engine::TapEvent{&object(name)});
    frame(std::move(input));
  }

  engine::log::Capture log_;
  Record record_;
  std::map<int, engine::SceneBuilder> layouts_;
  engine::SceneRegistry scenes_;
  engine::OperationRegistry operations_;
  engine::Ticks step_ = 16'667;
  engine::Ticks now_ = 0;
  std::unique_ptr<engine::Engine> engine_;  // last: its destroy hooks write into record_
};

}  // namespace engine_testing
