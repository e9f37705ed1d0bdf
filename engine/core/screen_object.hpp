// Screen objects: the scene's tree. An object has a name, an active flag, children, components
// and UI elements; it is shown when it and all its parents are active.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/elements.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Scene;

class ScreenObject {
 public:
  ScreenObject(Scene& scene, std::string name, ScreenObject* parent);
  ScreenObject(const ScreenObject&) = delete;
  ScreenObject& operator=(const ScreenObject&) = delete;
  ~ScreenObject();

  const std::string& name() const { return name_; }
  std::string path() const;  // "root/child/name"
  Scene& scene() const { return *scene_; }
  ScreenObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<ScreenObject>>& children() const { return children_; }
  ScreenObject& add_child(std::string name);

  bool active_self() const { return active_; }
  // Active in the hierarchy: this object and every parent are active.
  bool shown() const;
  void set_active(bool active);

  template <typename C, typename... Args>
  C& add_component(Args&&... args) {
    static_assert(std::is_base_of_v<Component, C>);
    auto component = std::make_unique<C>(std::forward<Args>(args)...);
    C& ref = *component;
    attach(std::move(component));
    return ref;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <typename C>
  C* get_component() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<C*>(c.get())) {
        return typed;
      }
    }
    return nullptr;
  }

  Text& add_text(std::string text = {});
  Image& add_image();
  RawImage& add_raw_image();
  SkinView& add_skin_view();
  Button& add_button();
  Text* text() { return text_ ? &*text_ : nullptr; }
  Image* image() { return image_ ? &*image_ : nullptr; }
  RawImage* raw_image() { return raw_image_ ? &*raw_image_ : nullptr; }
  SkinView* skin_view() { return skin_view_ ? &*skin_view_ : nullptr; }
  Button* button() { return button_ ? &*button_ : nullptr; }
  const Text* text() const { return text_ ? &*text_ : nullptr; }
  const Image* image() const { return image_ ? &*image_ : nullptr; }
  const RawImage* raw_image() const { return raw_image_ ? &*raw_image_ : nullptr; }
  const SkinView* skin_view() const { return skin_view_ ? &*skin_view_ : nullptr; }
  const Button* button() const { return button_ ? &*button_ : nullptr; }

  // Local position relative to the parent's centre, y up, in the parent's units.
  const Vec3& local_position() const { return local_position_; }
  void set_local_position(Vec3 position);
  // Size in reference-canvas units (1080 x 1920 for a full screen); used by drawing and hit tests.
  const Vec2& size() const { return size_; }
  void set_size(Vec2 size);
  // Whether the descendants are cut to this object's rectangle, in drawing and in hit tests: a
  // card whose picture scrolls shows and takes the pointer only inside the card.
  bool clips_children() const { return clips_children_; }
  void set_clips_children(bool clips);

  // Something this object draws changed. Only a shown object's changes reach the scene's
  // visible-change flag: a hidden one draws nothing.
  void note_visible_change();
  // The same, for a change of what it draws inside its rectangle only.
  void note_change_inside();

 private:
  void attach(std::unique_ptr<Component> component);

  Scene* scene_;
  std::string name_;
  ScreenObject* parent_;
  bool active_ = true;
  std::vector<std::unique_ptr<ScreenObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::optional<Text> text_;
  std::optional<Image> image_;
  std::optional<RawImage> raw_image_;
  std::optional<SkinView> skin_view_;
  std::optional<Button> button_;
  Vec3 local_position_;
  Vec2 size_{100.0f, 100.0f};
  bool clips_children_ = false;
};

}  // namespace engine
