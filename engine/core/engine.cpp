// The frame loop; the order of a frame is written down in engine.hpp.
#include "engine/core/engine.hpp"

#include <cassert>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

Engine::Engine(const SceneRegistry& scenes, const OperationRegistry& operations)
    : scenes_(scenes), operations_(operations) {}

// The scene goes first, while the scheduler and event queue its teardown may use still exist.
// Sequences still left after that are stopped last.
Engine::~Engine() {
  if (scene_) {
    scene_->destroy();
  }
  scene_.reset();
  scheduler_.stop_all();
}

bool Engine::load_scene_now(int build_index) {
  assert(!in_frame_ &&
         "load_scene_now inside a frame frees the scene under the walk; use request_scene_load");
  return load(build_index);
}

// The index is looked up before anything is torn down, so an unknown one leaves the current scene
// running. The old scene is gone before the new one is built; the two never exist together.
bool Engine::load(int build_index) {
  const SceneBuilder* builder = scenes_.find(build_index);
  if (!builder) {
    std::string known;
    for (int index : scenes_.indexes()) {
      known += (known.empty() ? "" : ", ") + std::to_string(index);
    }
    log::error("scene " + std::to_string(build_index) + " is not registered (known: " + known +
               ")");
    return false;
  }
  if (scene_) {
    scene_->destroy();
    scene_.reset();
  }
  auto scene = std::make_unique<Scene>(*this, build_index);
  (*builder)(*scene);
  // Set before start(), so creation hooks that ask the engine for its scene get the new one. While
  // the builder runs, scene() is still null.
  scene_ = std::move(scene);
  scene_->start();
  return true;
}

// Keeps one index only, so the last request wins: asking for 2 and then 5 loads just 5. An
// unregistered index is noticed only when the load is applied.
void Engine::request_scene_load(int build_index) {
  pending_load_ = build_index;
}

void Engine::add_frame_start_hook(std::function<void()> hook) {
  frame_start_hooks_.push_back(std::move(hook));
}

void Engine::frame(Ticks now, FrameInput input) {
  ++frame_count_;
  {
    // Steps 1-5 walk the scene; the flag clears however they end.
    struct InFrame {
      bool& flag;
      explicit InFrame(bool& f) : flag(f) { flag = true; }
      ~InFrame() { flag = false; }
    } in_frame(in_frame_);

    // 1. clock and input
    scheduler_.set_now(now);
    for (const auto& hook : frame_start_hooks_) {
      hook();
    }
    input_.back_key_down_ = input.back_key_down;
    input_.pointer_down_ = input.pointer_down;

    // 2. dispatch input
    for (const InputEvent& event : input.events) {
      dispatch(event);
    }

    // 3. per-frame checks; the scene cannot change before step 6, so the snapshot stays valid
    if (scene_) {
      for (Component* c : scene_->components()) {
        // Tested at each component's turn, so one hidden by an earlier update in the same frame is
        // skipped.
        if (c->created() && c->object()->shown()) {
          c->update();
        }
      }
    }

    // 4. sequences
    scheduler_.resume_due();

    // 5. platform events
    events_.deliver_due(now);
  }

  // 6. scene load
  apply_scene_load();

  // Cleared after the scene load, so hooks run by a new scene still see this frame's input, but
  // nothing carries over to the next frame.
  input_.back_key_down_ = false;
  input_.pointer_down_ = false;
}

// Whether the object is shown is checked as each event arrives, so a tap on something an earlier
// event of the frame has hidden does nothing.
void Engine::dispatch(const InputEvent& event) {
  if (const auto* tap = std::get_if<TapEvent>(&event)) {
    ScreenObject* o = tap->object;
    if (o && o->shown() && o->button()) {
      o->button()->press();
    }
  } else if (const auto* drag = std::get_if<DragEvent>(&event)) {
    ScreenObject* o = drag->object;
    if (!o || !o->shown()) {
      return;
    }
    // The count is fixed beforehand so components added by a handler don't receive this event; the
    // second test ends the loop if the list shrinks. Indexing, unlike iterators, survives the list
    // being reallocated.
    const auto count = o->components().size();
    for (std::size_t i = 0; i < count && i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (drag->begin) {
        c->on_begin_drag(drag->delta);
      }
      c->on_drag(drag->delta);
    }
  } else if (const auto* call = std::get_if<CallEvent>(&event)) {
    call->binding.fire();
  }
}

void Engine::apply_scene_load() {
  if (!pending_load_) {
    return;
  }
  const int index = *pending_load_;
  // Cleared before loading, so a request made by the new scene's own hooks is kept for the next
  // frame.
  pending_load_.reset();
  load(index);
}

// A pending load is due at once. Otherwise the earlier of the two queues counts: a wait due at 500
// and an event at 300 give 300. Empty means nothing is scheduled.
std::optional<Ticks> Engine::next_wake() {
  if (pending_load_) {
    return now();
  }
  std::optional<Ticks> wake = scheduler_.next_due();
  Ticks due = 0;
  if (events_.next_due(due) && (!wake || due < *wake)) {
    wake = due;
  }
  return wake;
}

}  // namespace engine
