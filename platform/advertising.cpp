// Names of advert kinds and show styles, as the SDK lines print them.
#include "platform/advertising.hpp"

namespace platform {

// Matches the whole mask, not bit by bit: 1 | 4 = 5 gives "interstitial|rewarded". Zero and a mask
// with a bit outside the three kinds, such as 9, both give "none".
const char* ad_type_name(int types) {
  switch (types) {
    case kAdInterstitial:
      return "interstitial";
    case kAdBanner:
      return "banner";
    case kAdRewardedVideo:
      return "rewarded";
    case kAdInterstitial | kAdBanner:
      return "interstitial|banner";
    case kAdInterstitial | kAdRewardedVideo:
      return "interstitial|rewarded";
    case kAdBanner | kAdRewardedVideo:
      return "banner|rewarded";
    case kAdInterstitial | kAdBanner | kAdRewardedVideo:
      return "interstitial|banner|rewarded";
    default:
      return "none";
  }
}

// There is no default case, so a compiler that checks enum switches can point out a style added
// without a name here.
const char* show_style_name(ShowStyle style) {
  switch (style) {
    case ShowStyle::Interstitial:
      return "interstitial";
    case ShowStyle::RewardedVideo:
      return "rewarded";
    case ShowStyle::BannerTop:
      return "banner-top";
    case ShowStyle::BannerLeft:
      return "banner-left";
    case ShowStyle::BannerRight:
      return "banner-right";
  }
  // Reached only by a value cast from outside the enumerators.
  return "unknown";
}

}  // namespace platform
