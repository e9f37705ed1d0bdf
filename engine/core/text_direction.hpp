// The direction a paragraph of text is laid out in: the one its own letters give it, or the one
// the caller knows (an app's own sentences take the direction of the phone's language).
#pragma once

namespace engine {

enum class TextDirection {
  FirstStrong,  // the direction of the paragraph's first strong letter; left to right if none
  LeftToRight,
  RightToLeft,
};

}  // namespace engine
