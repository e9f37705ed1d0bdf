// The skins' names, as the skin pack writes them in English, and their translations.
#include "app/skins/skin_catalogue.hpp"

#include <array>
#include <stdexcept>

#include "app/catalogue/app_config.hpp"

namespace app::skins {
namespace {

// English, Russian, Spanish, Portuguese, Arabic.
const std::array<SkinEntry, kSkinCount> kSkins{{
    {"knight", {"Knight", "Рыцарь", "Caballero", "Cavaleiro", "فارس"}},
    {"explorer", {"Explorer", "Исследователь", "Explorador", "Explorador", "مستكشف"}},
    {"mage", {"Mage", "Маг", "Mago", "Mago", "ساحر"}},
    {"robot", {"Robot", "Робот", "Robot", "Robô", "روبوت"}},
    {"ninja", {"Ninja", "Ниндзя", "Ninja", "Ninja", "نينجا"}},
}};

// Looks up skins by a number counted from 1. Each lookup passes this check, directly or through
// skin_entry, before the number becomes an index, so a bad one throws instead of reading outside
// an array.
void check(int n) {
  if (n < 1 || n > kSkinCount) {
    throw std::out_of_range("there is no skin " + std::to_string(n) + "; skins are 1 to " +
                            std::to_string(kSkinCount));
  }
}

}  // namespace

const SkinEntry& skin_entry(int n) {
  check(n);
  return kSkins[static_cast<std::size_t>(n - 1)];
}

const std::string& skin_file(int n) {
  check(n);
  // Holds addresses, so the caller gets a reference to the AppConfig string itself; the order must
  // match kSkins, or a name would go with another skin's file.
  static const std::array<const std::string*, kSkinCount> kFiles{
      &AppConfig::Skin1, &AppConfig::Skin2, &AppConfig::Skin3, &AppConfig::Skin4,
      &AppConfig::Skin5};
  return *kFiles[static_cast<std::size_t>(n - 1)];
}

const std::string& skin_name(int n) {
  // A bad n throws from skin_entry.
  return pick_by_language(skin_entry(n).name);
}

std::string skin_place(int n) {
  check(n);
  // Skin 2 gives "2 / 5".
  return std::to_string(n) + " / " + std::to_string(kSkinCount);
}

}  // namespace app::skins
