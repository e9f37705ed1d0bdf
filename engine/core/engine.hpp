// The frame loop. Everything runs on one thread, the frame thread. One frame does, in order:
//
//   1. advance the clock; take this frame's input (and run the frame-start hooks, which hand
//      finished I/O to the frame thread);
//   2. dispatch input: button presses call their bound operations, drag events reach their
//      components, the back key becomes visible to per-frame checks;
//   3. per-frame checks of shown, created components, in scene order;
//   4. resume sequences whose wait is over, in the order they were started;
//   5. deliver events queued by the platform since the last frame, in arrival order;
//   6. apply a requested scene load: destroy the old scene (its sequences end, their requests
//      are released, destroy hooks run), build the new one, run the creation set-ups and
//      on-shown work of its shown components;
//   7. render: the host draws after frame() returns, if it wants to; take_visible_change()
//      tells whether the picture would differ from the last one.
//
// So an event that sets a flag is acted on by the per-frame check of the next frame, a scene
// load requested in a frame takes effect at the end of it, and a new wait is first tested in the
// next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/event_queue.hpp"
#include "engine/core/input.hpp"
#include "engine/core/operation_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Engine {
 public:
  Engine(const SceneRegistry& scenes, const OperationRegistry& operations);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Loads a scene at once, outside any frame (a host's first scene); inside a frame it is a
  // programming error. False when the index has no scene; the error is logged and nothing
  // changes.
  bool load_scene_now(int build_index);
  // Loads a scene at step 6 of the current frame (or of the next one, outside a frame).
  void request_scene_load(int build_index);

  void frame(Ticks now, FrameInput input);

  Ticks now() const { return scheduler_.now(); }
  std::uint64_t frame_count() const { return frame_count_; }
  Scene* scene() const { return scene_.get(); }
  Scheduler& scheduler() { return scheduler_; }
  const Input& input() const { return input_; }
  EventQueue& events() { return events_; }
  const OperationRegistry& operations() const { return operations_; }
  const SceneRegistry& scenes() const { return scenes_; }

  // Called at step 1 of every frame, in the order added.
  void add_frame_start_hook(std::function<void()> hook);
  // Whether anything visible of the current scene changed since the last call, a scene load
  // included; a host that draws only when the picture changes asks after each frame.
  bool take_visible_change() { return scene_ && scene_->take_visible_change(); }
  // The same, with what changed (Scene::take_visible_changes).
  VisibleChange take_visible_changes() {
    return scene_ ? scene_->take_visible_changes() : VisibleChange{};
  }
  // The earliest time something is due (a timed wait, a queued event, a pending scene load), if
  // anything is; lets a host sleep instead of spinning frames.
  std::optional<Ticks> next_wake();

 private:
  void dispatch(const InputEvent& event);
  void apply_scene_load();
  bool load(int build_index);

  const SceneRegistry& scenes_;
  const OperationRegistry& operations_;
  Scheduler scheduler_;
  EventQueue events_;
  Input input_;
  std::unique_ptr<Scene> scene_;
  std::optional<int> pending_load_;
  std::vector<std::function<void()>> frame_start_hooks_;
  std::uint64_t frame_count_ = 0;
  bool in_frame_ = false;  // steps 1-5, while the engine walks the scene
};

}  // namespace engine
