// Component plumbing: engine access and sequence ownership.
#include "engine/core/component.hpp"

#include <cassert>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen_object.hpp"

namespace engine {

Component::~Component() = default;

// The engine is reached through the object's scene, so a component must be attached before it
// calls this or anything built on it.
Engine& Component::engine() const {
  assert(object_ && "a component with no screen object has no engine");
  return object_->scene().engine();
}

void Component::start(Sequence sequence) {
  assert(object_ && "sequence started on a component that is not attached to a screen object");
  engine().scheduler().start(std::move(sequence), this);
}

void Component::invoke_after(double seconds, std::function<void()> fn) {
  assert(object_ && "delayed call on a component that is not attached to a screen object");
  // The lambda captures nothing on purpose: captures would live in the closure, which is gone once
  // this function returns, while parameters are kept in the coroutine's own frame until the wait
  // is over.
  auto call = [](double s, std::function<void()> f) -> Sequence {
    co_await wait_seconds(s);
    f();
  };
  engine().scheduler().start(call(seconds, std::move(fn)), this,
                             Scheduler::Ownership::StopsWhenDestroyed);
}

}  // namespace engine
