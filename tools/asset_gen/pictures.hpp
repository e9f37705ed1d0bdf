// Every picture the generator draws, by name. Packaged pictures are named by their file name
// in the packaged assets folder; the others are only referred to from the packs' layout.
#pragma once

#include <string>
#include <vector>

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

struct Picture {
  std::string name;
  bool packaged;
  Image image;
};

std::vector<Picture> draw_pictures();

}  // namespace asset_gen
