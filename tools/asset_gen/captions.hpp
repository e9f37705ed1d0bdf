// What each add-on picture shows, thing by thing, in the words of the add-on's English
// description ("oak table", "ice wand", "knight"). The drawings (scenes.cpp) show these and no
// other thing a player could take for part of the add-on; a test checks that each one is in
// the add-on's pack, as it checks the descriptions.
#pragma once

#include <vector>

namespace asset_gen {

struct PictureCaption {
  const char* picture;  // the packaged file
  int addon;            // 1 .. 4
  std::vector<const char*> shows;
};

inline const std::vector<PictureCaption>& picture_captions() {
  static const std::vector<PictureCaption> captions{
      {"addon1_preview1.png", 1, {"fire"}},
      {"addon1_preview2.png", 1, {"fire"}},
      {"addon1_1024.png", 1, {"fire"}},
      {"addon2_preview1.png", 2, {"oak table", "stool"}},
      {"addon2_preview2.png", 2, {"oak table", "stool"}},
      {"addon2_1024.png", 2, {"oak table", "stool"}},
      {"addon3_preview1.png", 3, {"knight", "explorer", "mage", "robot", "ninja"}},
      {"addon3_preview2.png", 3, {"explorer", "robot", "ninja"}},
      {"addon3_1024.png", 3, {"knight", "explorer", "mage", "robot", "ninja"}},
      {"addon4_preview1.png", 4, {"fire wand"}},
      {"addon4_preview2.png", 4, {"fire wand", "ice wand"}},
      {"addon4_1024.png", 4, {"fire wand", "ice wand"}},
  };
  return captions;
}

}  // namespace asset_gen
