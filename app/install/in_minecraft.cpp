// The marks asked of the platform's view of the game, by the add-ons' packaged file names.
#include "app/install/in_minecraft.hpp"

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/select_mod.hpp"
#include "platform/game_contents.hpp"
#include "platform/services.hpp"

namespace app {

bool game_holds_add_on(int n) {
  platform::GameContents* game = platform::services().game_contents;
  if (!game || n < 1 || n > 4) {
    return false;
  }
  const std::string* const files[] = {&AppConfig::FileName1, &AppConfig::FileName2,
                                      &AppConfig::FileName3, &AppConfig::FileName4};
  return game->holds_addon(*files[n - 1]);
}

void InMinecraft::on_shown() {
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i]) {
      marks[i]->set_active(game_holds_add_on(static_cast<int>(i) + 1));
    }
  }
  if (current) {
    current->set_active(game_holds_add_on(add_on != 0 ? add_on : SelectMod::MOD));
  }
}

}  // namespace app
