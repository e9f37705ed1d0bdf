// The app's icon for the desktop (window, launcher): a grass block with an add-on's plus sign
// on the app's dark green, 256 x 256.
#pragma once

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

inline constexpr int kAppIconSize = 256;

Image app_icon();

}  // namespace asset_gen
