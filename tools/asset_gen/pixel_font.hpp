// A 5x7 block font for the titles on our key art: capitals, digits and a few signs.
#pragma once

#include <string_view>

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

// Width in pixels of text drawn at the given scale (each glyph is 5 wide plus 1 of spacing).
int text_width(std::string_view text, int scale);

// Draws text with its top-left corner at (x, y); throws on a character the font lacks.
void draw_text(Image& image, std::string_view text, int x, int y, int scale, Rgba colour);

// Centred text with a drop shadow half a glyph cell down and to the right.
void draw_title(Image& image, std::string_view text, int centre_x, int y, int scale, Rgba colour,
                Rgba shadow);

}  // namespace asset_gen
