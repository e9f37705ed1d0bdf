// UI element behaviour that needs more than a field.
#include "engine/core/elements.hpp"

#include "engine/core/screen_object.hpp"

namespace engine {

void Element::note_visible_change() const {
  if (reach_ == Reach::Inside) {
    object_->note_change_inside();
  } else {
    object_->note_visible_change();
  }
}

void Button::press() const {
  // A bound operation may rebind this button; fire from a copy.
  const std::vector<Binding> bindings = bindings_;
  for (const Binding& b : bindings) {
    b.fire();
  }
}

}  // namespace engine
