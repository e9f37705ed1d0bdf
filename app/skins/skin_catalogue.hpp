// The five skins of the packaged skin pack as the skin screens name them: each skin's name in the
// catalogue's five languages, its identifier in the pack and its packaged file.
#pragma once

#include <string>

#include "app/catalogue/language.hpp"

namespace app::skins {

inline constexpr int kSkinCount = 5;

struct SkinEntry {
  const char* id;  // the skin's name in the skin pack ("knight"): ASCII, no spaces
  LocalisedTexts name;
};

// Skin n, 1 to kSkinCount; throws std::out_of_range for any other n.
const SkinEntry& skin_entry(int n);
// The packaged file of skin n (AppConfig::Skin1 ..); throws std::out_of_range as above.
const std::string& skin_file(int n);
// Skin n's name in the device's language.
const std::string& skin_name(int n);
// "n / 5": where skin n stands among the five.
std::string skin_place(int n);

}  // namespace app::skins
