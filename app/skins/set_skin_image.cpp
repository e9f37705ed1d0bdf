// The skin preview's choice of image.
#include "app/skins/set_skin_image.hpp"

#include <array>
#include <string>

#include "app/catalogue/select_mod.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen_object.hpp"

namespace app {

void SetSkinImage::on_shown() {
  const std::array<engine::Image*, 5> images{one, one1, one2, one3, one4};
  for (engine::Image* image : images) {
    image->object().set_active(false);
  }
  if (SelectMod::SKIN >= 1 && SelectMod::SKIN <= 5) {
    images[static_cast<std::size_t>(SelectMod::SKIN - 1)]->object().set_active(true);
  }
  // NOTE: the add-on number, not the skin's, and in both cases above.
  engine::log::info(std::to_string(SelectMod::MOD));
}

}  // namespace app
