// The layouts' own words (titles, button labels, captions) in the five languages of the
// catalogue. A scene picks them by the language rule when it is built, so a language change
// shows on the next load of the scene.
#pragma once

#include <string>
#include <vector>

#include "app/catalogue/language.hpp"

namespace app::scene_texts {

extern const LocalisedTexts kAppName;
extern const LocalisedTexts kSplashSubtitle;
extern const LocalisedTexts kSplash1Subtitle;
extern const LocalisedTexts kLoading;
extern const LocalisedTexts kHomeCaption;

extern const LocalisedTexts kAddOns;
extern const LocalisedTexts kSkins;
extern const LocalisedTexts kRateUs;
extern const LocalisedTexts kShare;
extern const LocalisedTexts kPrivacyPolicy;
extern const LocalisedTexts kExit;
extern const LocalisedTexts kBack;

extern const LocalisedTexts kAddOnListCaption;
extern const LocalisedTexts kAddOnTitle;
extern const LocalisedTexts kAboutTitle;
extern const LocalisedTexts kDownload;
extern const LocalisedTexts kMore;

extern const LocalisedTexts kDragToScroll;
extern const LocalisedTexts kAddToMinecraft;
extern const LocalisedTexts kFrontSide;
extern const LocalisedTexts kBackSide;
extern const LocalisedTexts kSaveToGallery;
extern const LocalisedTexts kNext;
extern const LocalisedTexts kPreview;
extern const LocalisedTexts kPreviewTitle;
extern const LocalisedTexts kPreviewCaption;
extern const LocalisedTexts kWatchToSave;

extern const LocalisedTexts kInstallingTitle;
extern const LocalisedTexts kInstall;
extern const LocalisedTexts kReadyTitle;
extern const LocalisedTexts kReadyCaption;
extern const LocalisedTexts kGateTitle;
extern const LocalisedTexts kGateCaption;
extern const LocalisedTexts kInstallNow;
extern const LocalisedTexts kWatchToInstall;

extern const LocalisedTexts kRateQuestion;
extern const LocalisedTexts kClose;
extern const LocalisedTexts kRateInStore;
extern const LocalisedTexts kNotNow;

// The install scenes 11, 16 and 21.
extern const LocalisedTexts kInstallingMessage;  // "Installing {name}… open Minecraft to finish"
extern const LocalisedTexts kOpenInMinecraft;
extern const LocalisedTexts kInMinecraft;  // "In Minecraft ✓"
extern const LocalisedTexts kTheAddOn;

// Add-on n's English name (1 to 4) whatever the device's language; "the add-on" in the
// device's language for any other n.
const std::string& add_on_name(int n);
// The text of the device's language.
const std::string& local(const LocalisedTexts& texts);
// `text` with its first "{name}" (or "{n}") replaced by `value`, isolated between U+2068 and
// U+2069 where the device's language reads right to left.
std::string with(const std::string& text, const std::string& placeholder, const std::string& value);
// Every text above, for the check that the packaged font draws them all.
const std::vector<const LocalisedTexts*>& all();

}  // namespace app::scene_texts
