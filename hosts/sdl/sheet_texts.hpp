// The words of the sheets the desktop host draws in place of the SDKs' and the system's own
// screens (adverts, the consent form, the share sheet, and any other sheet of the host), in
// the five languages of the catalogue, picked by the app's own language rule.
#pragma once

#include <string>

#include "engine/core/text_direction.hpp"

namespace desktop {

enum class SheetText {
  AdvertBadge,           // the corner badge of a banner
  Advertisement,         // a banner's word
  AdvertisementUpright,  // the same, cut for an upright banner
  InterstitialTitle,
  InterstitialBody,
  CloseCountdown,  // "{}": whole seconds
  RewardedTitle,
  RewardedBody,
  RewardCountdown,  // "{}": whole seconds
  ConsentTitle,
  ConsentBody,
  RejectAll,
  AcceptAll,
  CopyLink,
  LinkCopied,
  CopyFailed,  // "{}": the reason
  Close,
  // Not a text: how many there are (new texts go above it), so a test can walk them all.
  Count,
};

// The installed device's system language; empty (English) when no device is installed.
std::string phone_language();

// The text in the language the app would show on a phone set to `system_language` ("ru",
// "pt-BR", "ar_EG", ...): Russian, Spanish, Portuguese, Arabic, else English.
const std::string& sheet_text(SheetText which, const std::string& system_language);
// A name, version, path or reason put into a sentence, between U+2068 FIRST STRONG ISOLATE and
// U+2069 POP DIRECTIONAL ISOLATE: laid out in its own direction, it cannot turn the sentence
// around it (a Latin name at the start of an Arabic sentence).
std::string isolated(const std::string& value);
// The paragraph direction of the sheets' sentences on a phone set to `system_language`.
engine::TextDirection sheet_direction(const std::string& system_language);
// The same with its "{}" replaced by `value`.
std::string sheet_text(SheetText which, const std::string& system_language,
                       const std::string& value);

}  // namespace desktop
