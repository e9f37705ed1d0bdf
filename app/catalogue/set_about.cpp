// The detail screen: the current add-on's picture and first paragraph.
#include "app/catalogue/set_about.hpp"

#include <array>
#include <string>

#include "app/catalogue/app_config.hpp"
#include "app/catalogue/language.hpp"
#include "app/catalogue/select_mod.hpp"
#include "engine/core/screen_object.hpp"

namespace app {
namespace {

// Fills the detail screen from the current selection each time it is shown. on_shown copies
// SelectMod::MOD once, leaves if it is out of range, switches the four pictures so that one is
// active, then writes the text first_paragraph picks by add-on and language.
const std::string& first_paragraph(int mod) {
  switch (mod) {
    case 1:
      return pick_by_language(AppConfig::AboutModeEN1, AppConfig::AboutModeRU1,
                              AppConfig::AboutModeSpanish1, AppConfig::AboutModePortuguese1,
                              AppConfig::AboutModeArabic1);
    case 2:
      return pick_by_language(AppConfig::AboutModeEN2, AppConfig::AboutModeRU2,
                              AppConfig::AboutModeSpanish2, AppConfig::AboutModePortuguese2,
                              AppConfig::AboutModeArabic2);
    case 3:
      return pick_by_language(AppConfig::AboutModeEN3, AppConfig::AboutModeRU3,
                              AppConfig::AboutModeSpanish3, AppConfig::AboutModePortuguese3,
                              AppConfig::AboutModeArabic3);
    // Add-on 4 uses the default label, so a stray number would get its texts too; the range check
    // in on_shown keeps those out.
    default:
      return pick_by_language(AppConfig::AboutModeEN4, AppConfig::AboutModeRU4,
                              AppConfig::AboutModeSpanish4, AppConfig::AboutModePortuguese4,
                              AppConfig::AboutModeArabic4);
  }
}

}  // namespace

void SetAbout1::on_shown() {
  const int mod = SelectMod::MOD;
  if (mod < 1 || mod > 4) {
    return;
  }
  const std::array<engine::Image*, 4> pictures{a1, a2, a3, a4};
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Indexes start at 0 and add-ons at 1: with mod 3, only i = 2 matches, so a3 is shown and the
    // others are hidden.
    pictures[i]->object().set_active(static_cast<int>(i) + 1 == mod);
  }
  AboutMode->set_text(first_paragraph(mod));
}

}  // namespace app
