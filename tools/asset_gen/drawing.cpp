// Shapes and scenery pieces for the pixel-art pictures.
#include "tools/asset_gen/drawing.hpp"

#include <algorithm>
#include <vector>

namespace asset_gen {

// Paints shapes and scenery into an Image with integer arithmetic. The scenery pieces combine
// rectangles, blended pixels and per-pixel grain, and take their variation from pixel or cell
// positions and a seed. Most functions change the image they are given, so later calls paint over
// earlier ones and a scene is built from back to front; outlined returns a new image instead. tree
// shows the layer pattern: draw on an empty image, finish it with rim_light, then blit it.
void fill_polygon(Image& image, std::initializer_list<Point> points, Rgba c) {
  const std::vector<Point> p(points);
  if (p.size() < 3) {
    return;
  }
  int min_y = p.front().y;
  int max_y = p.front().y;
  for (const Point& q : p) {
    min_y = std::min(min_y, q.y);
    max_y = std::max(max_y, q.y);
  }
  // Sample each row at its centre, in doubled coordinates so all the arithmetic stays integral.
  for (int y = min_y; y < max_y; ++y) {
    const int sample = 2 * y + 1;
    std::vector<int> crossings;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const Point a = p[i];
      const Point b = p[(i + 1) % p.size()];
      // A horizontal edge crosses no row centre, and would divide by zero below.
      if (a.y == b.y) {
        continue;
      }
      const int lo = std::min(a.y, b.y);
      const int hi = std::max(a.y, b.y);
      // The sample is odd and the doubled vertex heights are even, so a row never passes exactly
      // through a vertex and no corner is counted twice.
      if (sample > 2 * lo && sample < 2 * hi) {
        // The crossing is in doubled x as well: for the edge (0,0) to (4,4), row 1 has sample 3
        // and crosses at 0 + 3 * 4 / 4 = 3.
        crossings.push_back(2 * a.x + (sample - 2 * a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as enter and leave, so where the outline overlaps itself the fill
    // follows the even-odd rule.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // The range is one pixel too wide at each end because the halving truncates; the centre test
      // below decides. Crossings 0 and 8 accept centres 1, 3, 5 and 7, which are pixels 0 to 3.
      for (int x = (crossings[i] - 1) / 2 - 1; x <= crossings[i + 1] / 2 + 1; ++x) {
        const int centre = 2 * x + 1;
        if (centre >= crossings[i] && centre < crossings[i + 1]) {
          image.blend(x, y, c);
        }
      }
    }
  }
}

void fill_ellipse(Image& image, int cx, int cy, int rx, int ry, Rgba c) {
  const long long rx2 = static_cast<long long>(rx) * rx;
  const long long ry2 = static_cast<long long>(ry) * ry;
  for (int dy = -ry; dy <= ry; ++dy) {
    for (int dx = -rx; dx <= rx; ++dx) {
      // The added half of (rx2 + ry2) rounds the rim outwards. With both radii 2 the limit is 16 +
      // 4 = 20, so offset (2, 1), which scores 20, is in and (2, 2), which scores 32, is out.
      if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2 + (rx2 + ry2) / 2) {
        image.blend(cx + dx, cy + dy, c);
      }
    }
  }
}

// Stamps discs along a quadratic Bezier curve from p0 to p2, pulled towards p1, with the radius
// going linearly from r0 to r1. The weights sum to kSteps squared: halfway, at i = 24, they are a
// quarter, a half and a quarter. There are 49 stamps whatever the length, so a long thin curve can
// show gaps.
void thick_curve(Image& image, Point p0, Point p1, Point p2, int r0, int r1, Rgba c) {
  constexpr int kSteps = 48;
  for (int i = 0; i <= kSteps; ++i) {
    const int j = kSteps - i;
    const int x = (j * j * p0.x + 2 * j * i * p1.x + i * i * p2.x) / (kSteps * kSteps);
    const int y = (j * j * p0.y + 2 * j * i * p1.y + i * i * p2.y) / (kSteps * kSteps);
    const int r = r0 + (r1 - r0) * i / kSteps;
    if (r <= 0) {
      image.blend(x, y, c);
    } else {
      image.fill_disc(x, y, r, c);
    }
  }
}

Image outlined(const Image& layer, Rgba c) {
  Image out = layer;
  // Solidity is read from the source layer, not from `out`, so the outline stays one pixel wide
  // instead of growing from itself. at() is also asked for coordinates one pixel outside the
  // image.
  auto solid = [&layer](int x, int y) { return layer.at(x, y).a >= 128; };
  for (int y = 0; y < layer.height(); ++y) {
    for (int x = 0; x < layer.width(); ++x) {
      if (!solid(x, y) &&
          (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))) {
        out.set(x, y, c);
      }
    }
  }
  return out;
}

void rim_light(Image& layer, int up_percent, int down_percent) {
  const Image before = layer;
  for (int y = 0; y < layer.height(); ++y) {
    for (int x = 0; x < layer.width(); ++x) {
      const Rgba p = before.at(x, y);
      if (p.a == 0) {
        continue;
      }
      // The upper edge is tested first, so a part one pixel high is lightened and not darkened.
      if (before.at(x, y - 1).a == 0) {
        layer.set(x, y, shade(p, up_percent));
      } else if (before.at(x, y + 1).a == 0) {
        layer.set(x, y, shade(p, -down_percent));
      }
    }
  }
}

void sky(Image& image, Rgba top, Rgba bottom) {
  image.gradient_rect(0, 0, image.width(), image.height(), top, bottom);
}

void star_field(Image& image, int rows, std::uint32_t seed, int per_mille) {
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t h = position_hash(x, y, seed);
      if (static_cast<int>(h % 1000) < per_mille) {
        // Brightness uses higher bits of the hash than the choice of star did. It runs from 60 to
        // 99 percent, giving an alpha of 153 to 252.
        const int brightness = 60 + static_cast<int>((h >> 10) % 40);
        image.blend(x, y, Rgba{255, 255, 235, static_cast<std::uint8_t>(brightness * 255 / 100)});
      }
    }
  }
}

// The humps scale with w while the heights are fixed: w = 20 gives a body 20 wide, humps 8 and 6
// wide, and a shaded underside of 18.
void cloud(Image& image, int x, int y, int w) {
  const Rgba white{255, 255, 255, 235};
  const Rgba under{214, 226, 240, 235};
  image.fill_rect(x, y + 2, w, 3, white);
  image.fill_rect(x + w / 5, y, w * 2 / 5, 2, white);
  image.fill_rect(x + w / 2, y + 1, w / 3, 1, white);
  image.fill_rect(x + 1, y + 5, w - 2, 1, under);
}

void mountains(Image& image, int base_y, int height, int step, std::uint32_t seed, Rgba body,
               Rgba snow) {
  // Peaks at fixed intervals with heights from the hash; the ridge between them is linear and
  // quantised to step-wide blocks.
  const int spacing = std::max(8, height);
  for (int x0 = 0; x0 < image.width(); x0 += step) {
    const int cell = x0 / spacing;
    const int left_peak = static_cast<int>(position_hash(cell, 0, seed) % 60u) + 40;
    // The right peak of one cell is hashed like the left peak of the next, so the ridge joins up
    // across cells. Peaks are 40 to 99 percent of height.
    const int right_peak = static_cast<int>(position_hash(cell + 1, 0, seed) % 60u) + 40;
    const int within = x0 % spacing;
    // A tent between two peaks: down from the left, up to the right.
    const int half = spacing / 2;
    const int dip = 25;
    int level = 0;
    if (within < half) {
      // With spacing 40 and a left peak of 80, column 10 gives 80 - 55 * 10 / 20 = 53 percent of
      // height.
      level = left_peak - (left_peak - dip) * within / half;
    } else {
      level = dip + (right_peak - dip) * (within - half) / (spacing - half);
    }
    const int top = base_y - height * level / 100;
    image.fill_rect(x0, top, step, base_y - top, body);
    if (level > 75) {
      // Snow deepens with the level: at height 40 and level 95 it is 25 * 40 / 400 = 2 rows, and
      // never less than one.
      image.fill_rect(x0, top, step, std::max(1, (level - 70) * height / 400), snow);
    }
  }
}

void grass_ground(Image& image, int ground_y, std::uint32_t seed) {
  const Rgba grass = rgb(0x5FA83A);
  const Rgba dirt = rgb(0x8A5A36);
  for (int y = ground_y; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgba base = y < ground_y + 3 ? grass : dirt;
      image.set(x, y, grain(base, x, y, seed, 8));
    }
  }
  // Tufts: about one column in four gets a grass pixel in the row above the ground.
  for (int x = 0; x < image.width(); ++x) {
    if (position_hash(x, ground_y - 1, seed) % 4 == 0) {
      image.set(x, ground_y - 1, grain(grass, x, ground_y - 1, seed, 6));
    }
  }
}

void tree(Image& image, int x, int ground_y, int height, std::uint32_t seed) {
  const Rgba trunk = rgb(0x6B4A2B);
  const Rgba leaves = rgb(0x3E8A35);
  const int trunk_h = height / 2;
  image.fill_rect(x - 1, ground_y - trunk_h, 2, trunk_h, trunk);
  const int crown = std::max(3, height / 3);
  // The crown has its own layer so that the grain and the rim light touch leaves only; rim_light
  // finds edges by the empty pixels around them.
  Image layer(image.width(), image.height());
  layer.fill_rect(x - crown, ground_y - height, 2 * crown, crown + 2, leaves);
  layer.fill_rect(x - crown + 1, ground_y - height - 2, 2 * crown - 2, 2, leaves);
  layer.fill_rect(x - crown - 1, ground_y - height + 2, 2 * crown + 2, crown - 2, leaves);
  // These bounds must enclose all three leaf rectangles, or the leaves outside them would stay
  // flat.
  for (int yy = ground_y - height - 2; yy < ground_y - height + crown + 2; ++yy) {
    for (int xx = x - crown - 1; xx < x + crown + 1; ++xx) {
      if (layer.at(xx, yy).a != 0) {
        layer.set(xx, yy, grain(leaves, xx, yy, seed, 12));
      }
    }
  }
  rim_light(layer, 20, 25);
  image.blit(layer, 0, 0);
}

void glow(Image& image, int cx, int cy, int radius, Rgba colour, int strength) {
  const int r2 = radius * radius;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int d2 = dx * dx + dy * dy;
      // With radius 0 the only pixel has d2 equal to r2 and is skipped here, before the division
      // by r2.
      if (d2 >= r2 || !image.contains(cx + dx, cy + dy)) {
        continue;
      }
      // The light fades with the squared distance: strength 80 and radius 10 give 80 * 75 / 100 =
      // 60 percent at distance 5. It is added to the pixel already there, so the background must
      // be drawn first.
      const int amount = strength * (r2 - d2) / r2;  // percent of colour to add here
      const Rgba p = image.at(cx + dx, cy + dy);
      auto add = [amount](int base, int light) {
        return static_cast<std::uint8_t>(std::min(255, base + light * amount / 100));
      };
      image.set(cx + dx, cy + dy,
                {add(p.r, colour.r), add(p.g, colour.g), add(p.b, colour.b), p.a});
    }
  }
}

void sparkle(Image& image, int x, int y, int radius, Rgba c) {
  image.blend(x, y, Rgba{255, 255, 255, 255});
  for (int i = 1; i <= radius; ++i) {
    // The arms fade outwards: with radius 4 and alpha 200 the first pixel has 200 and the last 50.
    const Rgba arm{c.r, c.g, c.b, static_cast<std::uint8_t>(c.a * (radius + 1 - i) / radius)};
    image.blend(x + i, y, arm);
    image.blend(x - i, y, arm);
    image.blend(x, y + i, arm);
    image.blend(x, y - i, arm);
  }
}

void planks(Image& image, int x, int y, int w, int h, int board, Rgba wood, std::uint32_t seed) {
  for (int yy = 0; yy < h; ++yy) {
    const int row = yy / board;
    const Rgba tone = shade(wood, static_cast<int>(position_hash(row, 0, seed) % 13u) - 6);
    // Shifts the joints of each board by 0 to 15 pixels, so they do not line up from row to row.
    const int offset = static_cast<int>(position_hash(row, 1, seed) % 16u);
    for (int xx = 0; xx < w; ++xx) {
      Rgba c = grain(tone, x + xx, y + yy, seed, 4);
      // The order sets priority: the dark seam on a board's last row beats a joint, and a joint
      // beats the light top row. With board = 6, row 5 is the seam and row 6 starts the next
      // board.
      if (yy % board == board - 1) {
        c = shade(wood, -35);
      } else if ((xx + offset) % 24 == 0) {
        c = shade(wood, -25);
      } else if (yy % board == 0) {
        c = shade(tone, 10);
      }
      image.set(x + xx, y + yy, c);
    }
  }
}

}  // namespace asset_gen
