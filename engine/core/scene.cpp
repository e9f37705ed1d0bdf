// Scenes: lookup, start, destruction and the visibility sync that drives component hooks.
#include "engine/core/scene.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Keeps a tree of screen objects and calls component hooks as objects become shown or hidden.
// start syncs the existing roots, and a root added after that is synced on adding; sync compares
// each object's shown state with the component's shown_notified_ flag to decide which hook is due.
// destroy, which the destructor also runs, ends scheduled work and tears down created components.
// Separately, the scene records visible changes until take_visible_changes collects them.
void collect(ScreenObject& object, std::vector<ScreenObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.children()) {
    collect(*child, out);
  }
}

std::vector<std::string_view> split_path(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto slash = path.find('/', start);
    // For the last part slash is npos, and the huge length makes substr take the rest. "a/b" gives
    // "a" and "b"; an empty path gives one empty part.
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) {
      break;
    }
    start = slash + 1;
  }
  return parts;
}

bool matches(const ScreenObject& object, const std::vector<std::string_view>& parts) {
  const ScreenObject* o = &object;
  // Compares from the last part upwards through the parents, so a path need not start at a root:
  // "b/c" matches a c under b even when b lies under a.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!o || o->name() != *it) {
      return false;
    }
    o = o->parent();
  }
  return true;
}

}  // namespace

Scene::Scene(Engine& engine, int build_index) : engine_(&engine), build_index_(build_index) {}

VisibleChange Scene::take_visible_changes() {
  // Leaves a default record behind, so the next call reports only what was noted after this one.
  return std::exchange(visible_change_, {});
}

void Scene::note_visible_change() {
  visible_change_.whole = true;
  visible_change_.inside.clear();
}

void Scene::note_change_inside(const ScreenObject& object) {
  // A few objects are worth drawing alone; past that the whole picture is as cheap.
  constexpr std::size_t kMostInside = 16;
  std::vector<const ScreenObject*>& inside = visible_change_.inside;
  if (visible_change_.whole || std::find(inside.begin(), inside.end(), &object) != inside.end()) {
    return;
  }
  // The 17th distinct object turns the record into a whole change, after which single objects are
  // ignored until the record is taken.
  if (inside.size() == kMostInside) {
    note_visible_change();
    return;
  }
  inside.push_back(&object);
}

Scene::~Scene() {
  destroy();
}

ScreenObject& Scene::add_root(std::string name) {
  roots_.push_back(std::make_unique<ScreenObject>(*this, std::move(name), nullptr));
  ScreenObject& root = *roots_.back();
  if (started_) {
    sync(root);
  }
  return root;
}

std::vector<ScreenObject*> Scene::objects() const {
  std::vector<ScreenObject*> out;
  for (const auto& root : roots_) {
    collect(*root, out);
  }
  return out;
}

std::vector<Component*> Scene::components() const {
  std::vector<Component*> out;
  for (ScreenObject* o : objects()) {
    for (const auto& c : o->components()) {
      out.push_back(c.get());
    }
  }
  return out;
}

ScreenObject* Scene::find(std::string_view name_or_path, std::string* why) const {
  const auto parts = split_path(name_or_path);
  ScreenObject* found = nullptr;
  int count = 0;
  for (ScreenObject* o : objects()) {
    if (matches(*o, parts)) {
      found = o;
      ++count;
    }
  }
  // Several matches fail just as none does: the caller gets null rather than an arbitrary pick.
  if (count == 1) {
    return found;
  }
  if (why) {
    *why = count == 0 ? "no object named " + std::string(name_or_path) + " in scene " +
                            std::to_string(build_index_)
                      : std::to_string(count) + " objects named " + std::string(name_or_path) +
                            " in scene " + std::to_string(build_index_) +
                            " (write it as a path parent/child)";
  }
  return nullptr;
}

ScreenObject& Scene::get(std::string_view name_or_path) const {
  std::string why;
  if (ScreenObject* o = find(name_or_path, &why)) {
    return *o;
  }
  throw std::invalid_argument(why);
}

Component* Scene::find_component(std::string_view class_name) const {
  for (Component* c : components()) {
    if (c->class_name() == class_name) {
      return c;
    }
  }
  return nullptr;
}

void Scene::start() {
  if (started_) {
    return;
  }
  started_ = true;
  // A creation set-up may add roots while we walk; index rather than iterate.
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    sync(*roots_[i]);
  }
}

void Scene::sync(ScreenObject& subtree_root) {
  if (destroyed_) {
    return;
  }
  std::vector<ScreenObject*> subtree;
  collect(subtree_root, subtree);
  for (ScreenObject* object : subtree) {
    // Components may be attached while we walk; index rather than iterate.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
      Component* c = object->components()[i].get();
      // Read again for each component, because an earlier hook in this walk may have shown or
      // hidden the object.
      const bool shown = object->shown();
      if (shown && !c->shown_notified_) {
        if (!c->created_) {
          // Set before the hook runs, so a nested sync started from on_create cannot create the
          // component a second time.
          c->created_ = true;
          c->on_create();
          if (!object->shown() || c->shown_notified_) {
            continue;  // the set-up hid its own object, or a nested sync already notified it
          }
        }
        c->shown_notified_ = true;
        c->on_shown();
      } else if (!shown && c->shown_notified_) {
        c->shown_notified_ = false;
        // Comes before on_hidden, so this call cannot affect anything that hook schedules.
        engine_->scheduler().stop_hidden(c);
        c->on_hidden();
      }
    }
  }
}

void Scene::destroy() {
  if (destroyed_) {
    return;
  }
  // Set first, so a hook that changes visibility during teardown triggers no further shown or
  // hidden hooks, and a nested destroy returns at once.
  destroyed_ = true;
  // These raw pointers serve all three passes below, so destroy hooks must leave the components
  // alive.
  const auto all = components();
  for (Component* c : all) {
    engine_->scheduler().stop_destroyed(c);
  }
  // A component that was never shown was never created, so it has nothing to tear down.
  for (Component* c : all) {
    if (c->created_) {
      c->on_destroy();
    }
  }
  // A destroy hook may have started something; nothing of this scene may outlive it.
  for (Component* c : all) {
    engine_->scheduler().stop_destroyed(c);
  }
}

void SceneRegistry::add(int build_index, SceneBuilder builder) {
  // emplace keeps an existing entry, so a duplicate index throws without replacing the first
  // builder.
  if (!builders_.emplace(build_index, std::move(builder)).second) {
    throw std::logic_error("scene " + std::to_string(build_index) + " is registered twice");
  }
}

const SceneBuilder* SceneRegistry::find(int build_index) const {
  auto it = builders_.find(build_index);
  return it == builders_.end() ? nullptr : &it->second;
}

std::vector<int> SceneRegistry::indexes() const {
  std::vector<int> out;
  for (const auto& [index, builder] : builders_) {
    out.push_back(index);
  }
  return out;
}

}  // namespace engine
