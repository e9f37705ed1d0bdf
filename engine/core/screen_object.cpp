// Screen objects: tree structure, visibility and element storage.
#include "engine/core/screen_object.hpp"

#include "engine/core/scene.hpp"

namespace engine {

// Keeps the object tree and tells the scene whatever alters its picture or which components are
// shown. Setters store the new value first, then pass the change on only if the object is shown.
// Adding a child or component, or switching the active flag, also makes a started scene sync the
// subtree; before that, the hooks are left to the scene's start().
ScreenObject::ScreenObject(Scene& scene, std::string name, ScreenObject* parent)
    : scene_(&scene), name_(std::move(name)), parent_(parent) {}

ScreenObject::~ScreenObject() = default;

std::string ScreenObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

ScreenObject& ScreenObject::add_child(std::string name) {
  children_.push_back(std::make_unique<ScreenObject>(*scene_, std::move(name), this));
  // The child is held by pointer, so this reference stays valid when children_ grows.
  ScreenObject& child = *children_.back();
  child.note_visible_change();
  if (scene_->started()) {
    scene_->sync(child);
  }
  return child;
}

bool ScreenObject::shown() const {
  for (const ScreenObject* o = this; o; o = o->parent_) {
    if (!o->active_) {
      return false;
    }
  }
  return true;
}

void ScreenObject::set_active(bool active) {
  if (active_ == active) {
    return;
  }
  active_ = active;
  // Shown or hidden now, it changes the picture when its parents are shown.
  if (!parent_ || parent_->shown()) {
    // The test asks the parent because shown() on this object is already false once active_ is,
    // and hiding it would go unreported.
    scene_->note_visible_change();
  }
  if (scene_->started()) {
    scene_->sync(*this);
  }
}

void ScreenObject::set_local_position(Vec3 position) {
  if (local_position_ != position) {
    local_position_ = position;
    note_visible_change();
  }
}

void ScreenObject::set_size(Vec2 size) {
  if (size_ != size) {
    size_ = size;
    note_visible_change();
  }
}

void ScreenObject::set_clips_children(bool clips) {
  if (clips_children_ != clips) {
    clips_children_ = clips;
    note_visible_change();
  }
}

void ScreenObject::note_visible_change() {
  if (shown()) {
    scene_->note_visible_change();
  }
}

void ScreenObject::note_change_inside() {
  if (shown()) {
    scene_->note_change_inside(*this);
  }
}

void ScreenObject::attach(std::unique_ptr<Component> component) {
  // Must come before the move, which empties `component`, and before the sync, which may run the
  // component's hooks.
  component->object_ = this;
  components_.push_back(std::move(component));
  if (scene_->started()) {
    scene_->sync(*this);
  }
}

Text& ScreenObject::add_text(std::string text) {
  // emplace destroys any earlier text, so a second call replaces the element and its settings.
  text_.emplace(*this);
  text_->set_text(std::move(text));
  note_visible_change();
  return *text_;
}

Image& ScreenObject::add_image() {
  image_.emplace(*this);
  note_visible_change();
  return *image_;
}

RawImage& ScreenObject::add_raw_image() {
  raw_image_.emplace(*this);
  note_visible_change();
  return *raw_image_;
}

SkinView& ScreenObject::add_skin_view() {
  skin_view_.emplace(*this);
  note_visible_change();
  return *skin_view_;
}

Button& ScreenObject::add_button() {
  button_.emplace(*this);
  note_visible_change();  // a button is drawn pressed while held
  return *button_;
}

}  // namespace engine
