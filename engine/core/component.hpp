// Component: a behaviour attached to a screen object. The engine calls its hooks:
//   on_create()      creation set-up, the first time its object is shown (once per scene life)
//   on_shown()       every time its object goes from hidden to shown, the first time included
//                    (right after on_create)
//   on_hidden()      every time its object goes from shown to hidden; its sequences end first
//   update()         the per-frame check, step 3 of every frame while its object is shown
//   on_begin_drag(), on_drag(delta)   drag events over its object, delta in screen pixels, y up
//   on_destroy()     when its scene is destroyed (after all sequences of the scene ended), if it
//                    was ever created
// Showing and hiding run the hooks at once, from inside set_active; the engine's own walks
// over the tree work on snapshots, so a hook may show or hide anything.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/sequence.hpp"

namespace engine {

class Engine;
class ScreenObject;
class Scene;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // The class name operations and flows use ("MainMenu").
  virtual std::string_view class_name() const = 0;

  virtual void on_create() {}
  virtual void on_shown() {}
  virtual void on_hidden() {}
  virtual void update() {}
  virtual void on_begin_drag(Vec2 /*delta*/) {}
  virtual void on_drag(Vec2 /*delta*/) {}
  virtual void on_destroy() {}

  // Null for a component that is not attached to any screen object.
  ScreenObject* object() const { return object_; }
  bool attached() const { return object_ != nullptr; }
  bool created() const { return created_; }
  Engine& engine() const;

  // Runs the sequence at once to its first wait; it then belongs to this component.
  void start(Sequence sequence);
  // Calls fn after `seconds`, unless the component is destroyed first (hiding does not cancel).
  void invoke_after(double seconds, std::function<void()> fn);

 private:
  friend class ScreenObject;
  friend class Scene;
  ScreenObject* object_ = nullptr;
  bool created_ = false;
  bool shown_notified_ = false;
};

}  // namespace engine
