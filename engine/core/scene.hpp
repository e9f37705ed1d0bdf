// Scenes: a tree of screen objects with their components, built by build index from a registry
// of builders, loaded and replaced as a whole. Static (process) state survives a load.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/screen_object.hpp"

namespace engine {

class Engine;

// What of a scene's picture changed: the whole of it, or only the objects in `inside`, each of
// which draws only inside its rectangle.
struct VisibleChange {
  bool whole = false;
  std::vector<const ScreenObject*> inside;

  bool any() const { return whole || !inside.empty(); }
};

class Scene {
 public:
  Scene(Engine& engine, int build_index);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  int build_index() const { return build_index_; }
  Engine& engine() const { return *engine_; }

  ScreenObject& add_root(std::string name);
  const std::vector<std::unique_ptr<ScreenObject>>& roots() const { return roots_; }

  // Every object, depth first, parents before children.
  std::vector<ScreenObject*> objects() const;
  // Every component in scene order (object order, then attachment order).
  std::vector<Component*> components() const;

  // By unique name, or by a path "parent/child" (trailing names of the ancestry) where a name
  // repeats. Null when nothing or more than one object matches; `why` says which.
  ScreenObject* find(std::string_view name_or_path, std::string* why = nullptr) const;
  // Throws std::invalid_argument when find fails; for scene builders.
  ScreenObject& get(std::string_view name_or_path) const;

  template <typename C>
  C* find_component() const {
    for (Component* c : components()) {
      if (auto* typed = dynamic_cast<C*>(c)) {
        return typed;
      }
    }
    return nullptr;
  }
  Component* find_component(std::string_view class_name) const;

  // Runs the creation set-up and on-shown work of every shown component, in scene order.
  void start();
  bool started() const { return started_; }
  // Ends every sequence and runs every destroy hook; the objects are freed by the destructor.
  void destroy();

  // Brings the hooks of the subtree's components in line with what is shown now.
  void sync(ScreenObject& subtree_root);

  // Whether anything the renderer draws of this scene changed since the last call (a new scene
  // has changed): an object shown or hidden, added, moved or resized, a text, a colour, a fill,
  // a picture, a skin's angle. Clears the flag.
  bool take_visible_change() { return take_visible_changes().any(); }
  // The same, and what changed: when nothing but the looks of some shown objects whose drawing
  // stays inside their rectangle changed (an image's colour, fill or picture, a raw image, a
  // skin's angle), those objects, which a host may draw again alone; else the whole picture.
  VisibleChange take_visible_changes();
  // Anything visible changed.
  void note_visible_change();
  // The look of a shown object changed, and it draws only inside its rectangle.
  void note_change_inside(const ScreenObject& object);

  // The object whose button has the keyboard focus, drawn with a ring round it while shown; null
  // when none has. A new focus is a visible change. Hosts move it (keyboard_focus.hpp).
  ScreenObject* focus() const { return focus_; }
  void set_focus(ScreenObject* object) {
    if (object != focus_) {
      focus_ = object;
      note_visible_change();
    }
  }

 private:
  Engine* engine_;
  int build_index_;
  bool started_ = false;
  bool destroyed_ = false;
  VisibleChange visible_change_{.whole = true};
  ScreenObject* focus_ = nullptr;  // one of roots_' objects, which live as long as the scene
  std::vector<std::unique_ptr<ScreenObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
 public:
  void add(int build_index, SceneBuilder builder);
  const SceneBuilder* find(int build_index) const;
  std::vector<int> indexes() const;

 private:
  std::map<int, SceneBuilder> builders_;
};

}  // namespace engine
