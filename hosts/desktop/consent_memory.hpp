// Where the desktop's consent manager keeps the person's answer between launches, as a real one
// keeps it in the app's preferences: one small file in the preference folder,
// shared_prefs/consent_manager.txt, holding "status=PERSONALIZED" (or another status).
#pragma once

#include <optional>
#include <string>

#include "engine/core/result.hpp"
#include "platform/consent.hpp"

namespace desktop {

inline constexpr const char* kConsentMemoryFile = "shared_prefs/consent_manager.txt";

// The answer stored in `preference_folder`: none when the person has not answered yet. A file
// that cannot be read or does not hold a status is an error naming the file and what is wrong.
engine::Result<std::optional<platform::ConsentStatus>> read_consent_memory(
    const std::string& preference_folder);
// Stores the answer, creating the folder it goes in; the file is replaced whole or not at all.
engine::Result<void> write_consent_memory(const std::string& preference_folder,
                                          platform::ConsentStatus status);

}  // namespace desktop
