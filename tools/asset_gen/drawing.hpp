// Shapes and scenery pieces for the pixel-art pictures: polygons, curves, outlines, landscape.
// Integer arithmetic throughout, so a picture never changes between builds.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tools/asset_gen/image.hpp"

namespace asset_gen {

struct Point {
  int x;
  int y;
};

void fill_polygon(Image& image, std::initializer_list<Point> points, Rgba c);
void fill_ellipse(Image& image, int cx, int cy, int rx, int ry, Rgba c);
// A stroke along the quadratic curve p0 -> p2 pulled towards p1, its radius going r0 -> r1.
void thick_curve(Image& image, Point p0, Point p1, Point p2, int r0, int r1, Rgba c);

// A one-pixel outline round the opaque pixels of a sprite layer, the pixel-art way.
Image outlined(const Image& layer, Rgba c);
// Lightens the top edge and darkens the bottom edge of every shape on a layer.
void rim_light(Image& layer, int up_percent, int down_percent);

// Scenery. ground_y is the first row of grass.
void sky(Image& image, Rgba top, Rgba bottom);
void star_field(Image& image, int rows, std::uint32_t seed, int per_mille);
void cloud(Image& image, int x, int y, int w);
// A ridge line of blocky mountains between rows base_y - height and base_y.
void mountains(Image& image, int base_y, int height, int step, std::uint32_t seed, Rgba body,
               Rgba snow);
void grass_ground(Image& image, int ground_y, std::uint32_t seed);
void tree(Image& image, int x, int ground_y, int height, std::uint32_t seed);
// Light added onto what is there, strongest at the centre and fading to nothing at radius;
// strength is a percentage of colour added at the centre.
void glow(Image& image, int cx, int cy, int radius, Rgba colour, int strength);
// A four-pointed glint, radius 1 to 3.
void sparkle(Image& image, int x, int y, int radius, Rgba c);
// Wooden planks across a rectangle: boards of the given height with staggered joints.
void planks(Image& image, int x, int y, int w, int h, int board, Rgba wood, std::uint32_t seed);

}  // namespace asset_gen
