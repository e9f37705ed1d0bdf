// The add-on list's names.
#include "app/catalogue/set_select_mod_name.hpp"

#include <array>
#include <string>

#include "app/catalogue/app_config.hpp"

namespace app {

void SetSelectModName::on_create() {
  struct Entry {
    const std::string& name_switch;
    const std::string& english_name;
    engine::Text* label;
  };
  const std::array<Entry, 4> entries{{
      {AppConfig::ModName1, AppConfig::ModName1EN, Name1},
      {AppConfig::ModName2, AppConfig::ModName2EN, Name2},
      {AppConfig::ModName3, AppConfig::ModName3EN, Name3},
      {AppConfig::ModName4, AppConfig::ModName4EN, Name4},
  }};
  for (const Entry& entry : entries) {
    // Whole, case-sensitive comparison; the language rule does not apply to the list.
    if (entry.name_switch == "1") {
      entry.label->set_text(entry.english_name);
    }
  }
}

}  // namespace app
