// The add-on picture's choice of image.
#include "app/skins/select1024.hpp"

#include <array>

#include "app/catalogue/select_mod.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

// Hiding every picture first clears the one left from an earlier showing; each pointer must be
// set, since none is tested.
void Select1024::on_shown() {
  const std::array<engine::Image*, 4> images{a1024, b1024, c1024, d1024};
  for (engine::Image* image : images) {
    image->object().set_active(false);
  }
  if (SelectMod::MOD >= 1 && SelectMod::MOD <= 4) {
    // MOD 3 gives index 2, c1024.
    images[static_cast<std::size_t>(SelectMod::MOD - 1)]->object().set_active(true);
  }
}

}  // namespace app
