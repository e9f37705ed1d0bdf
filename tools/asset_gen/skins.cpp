// The Pixel Heroes skins. Each part of the model is a box unfolded into the texture as
//   [top][bottom]
//   [right][front][left][back]
// and each face is painted from rows of palette characters, then lit from above (tops lighter,
// sides and back darker) with a fixed grain so flat colours read as cloth and metal.
#include "tools/asset_gen/skins.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace asset_gen {
namespace {

using Rows = std::vector<std::string>;

// Builds a character's 64x64 skin texture from art written as rows of characters, and assembles a
// flat front picture from such a texture. skin_art picks the art, draw_skin pairs each part with
// its fixed region, paint_box finds the place of each face, and paint_face checks the rows and
// sets the pixels. Base parts have to be painted completely, while overlay parts may have holes
// and empty faces. skin_front_view reads the same regions back, so moving one affects the texture
// and the view alike.
struct BoxUv {
  // Appears only in the error messages of paint_face.
  const char* part;
  // u and v are the top left corner of the whole unfolded box, not of its front face, which starts
  // at (u + d, v + d).
  int u;
  int v;
  // The unfolded box takes 2 * (w + d) columns and d + h rows: 32x16 for the head, 24x16 for the
  // body and 16x16 for a limb. The regions below are spaced so that none overlap.
  int w;
  int h;
  int d;
};

// The regions of the 64x64 layout. Limbs are painted as the right limb; the left limb is its
// mirror image.
constexpr BoxUv kHead{"head", 0, 0, 8, 8, 8};
// Each overlay has the same w, h and d as the part it covers, so that skin_front_view can lay one
// exactly over the other.
constexpr BoxUv kHat{"hat", 32, 0, 8, 8, 8};
constexpr BoxUv kBody{"body", 16, 16, 8, 12, 4};
constexpr BoxUv kJacket{"jacket", 16, 32, 8, 12, 4};
constexpr BoxUv kRightArm{"right arm", 40, 16, 4, 12, 4};
constexpr BoxUv kRightSleeve{"right sleeve", 40, 32, 4, 12, 4};
constexpr BoxUv kLeftArm{"left arm", 32, 48, 4, 12, 4};
constexpr BoxUv kLeftSleeve{"left sleeve", 48, 48, 4, 12, 4};
constexpr BoxUv kRightLeg{"right leg", 0, 16, 4, 12, 4};
constexpr BoxUv kRightPants{"right trouser leg", 0, 32, 4, 12, 4};
constexpr BoxUv kLeftLeg{"left leg", 16, 48, 4, 12, 4};
constexpr BoxUv kLeftPants{"left trouser leg", 0, 48, 4, 12, 4};

struct BoxArt {
  // Top and bottom are d rows of w characters, front and back are h rows of w, and right and left
  // are h rows of d. paint_face throws on any other size.
  Rows top, bottom, right, front, left, back;  // an empty face is left transparent
};

struct SkinArt {
  // Must not define '.', which paint_face takes as a hole before it looks anything up.
  Palette palette;
  // Head, body, arm and leg are the base; the others lie over them. There is one entry per pair of
  // limbs, and draw_skin derives the left one through mirror_limb.
  BoxArt head, hat, body, jacket, arm, sleeve, leg, pants;
};

// The width comes before the height, so the top of the body is solid('k', 8, 4).
Rows solid(char c, int w, int h) {
  return Rows(static_cast<std::size_t>(h), std::string(w, c));
}

// Reverses the characters within each row and keeps the order of the rows: "hhSS" becomes "SShh".
// An empty face stays empty, and so stays transparent.
Rows mirrored(const Rows& rows) {
  Rows out = rows;
  for (std::string& row : out) {
    row.assign(row.rbegin(), row.rend());
  }
  return out;
}

// A box whose left side mirrors its right side. Side rows are written as the right side, whose
// right-hand column meets the front.
BoxArt symmetric(Rows top, Rows bottom, Rows side, Rows front, Rows back) {
  // Made before the return statement, which moves side away.
  Rows left = mirrored(side);
  return {std::move(top),   std::move(bottom), std::move(side),
          std::move(front), std::move(left),   std::move(back)};
}

// Besides mirroring each face, this swaps right and left, because the outer side of the right limb
// becomes the outer side of the left one. For art built by symmetric the two reversals cancel on
// the sides: "hhSS" on the right is "SShh" on the left, and comes back as "hhSS" on the new right.
BoxArt mirror_limb(const BoxArt& right) {
  return {mirrored(right.top),   mirrored(right.bottom), mirrored(right.left),
          mirrored(right.front), mirrored(right.right),  mirrored(right.back)};
}

// A limb with the same rows all round: one list for front, sides and back.
BoxArt limb(char top, char bottom, const Rows& all_round) {
  // The width of the first row also serves as the depth, so this suits only boxes with w equal to
  // d, such as the 4x4 limbs. all_round must not be empty, as front() needs a row.
  const int w = static_cast<int>(all_round.front().size());
  return symmetric(solid(top, w, w), solid(bottom, w, w), all_round, all_round, all_round);
}

// An overlay limb whose rows wrap round it, with nothing on its ends.
BoxArt band(const Rows& all_round) {
  return symmetric({}, {}, all_round, all_round, all_round);
}

// x and y are the face's corner in the texture, and light is the brightness step for the whole
// face. Mistakes in the art throw a logic_error naming part, face and row, since the art is built
// into the program and no input can cause them.
void paint_face(Image& skin, const BoxUv& box, const char* face, const Rows& rows, int x, int y,
                int w, int h, int light, const Palette& palette, std::uint32_t seed, bool opaque) {
  // Overlays may leave a face out, and its pixels then stay as they were. For a base part that
  // would mean a transparent gap, so it is an error.
  if (rows.empty()) {
    if (opaque) {
      throw std::logic_error(std::string(box.part) + " " + face + " face must be painted");
    }
    return;
  }
  const std::string where = std::string(box.part) + " " + face + " face";
  if (static_cast<int>(rows.size()) != h) {
    throw std::logic_error(where + " has " + std::to_string(rows.size()) + " rows, expected " +
                           std::to_string(h));
  }
  for (int ry = 0; ry < h; ++ry) {
    const std::string& row = rows[static_cast<std::size_t>(ry)];
    // Checked for every row before it is indexed, so a short row in the art is reported instead of
    // being read past its end.
    if (static_cast<int>(row.size()) != w) {
      throw std::logic_error(where + " row " + std::to_string(ry) + " is " +
                             std::to_string(row.size()) + " wide, expected " + std::to_string(w));
    }
    for (int rx = 0; rx < w; ++rx) {
      const char c = row[static_cast<std::size_t>(rx)];
      if (c == '.') {
        if (opaque) {
          throw std::logic_error(where + " row " + std::to_string(ry) +
                                 " has a hole; the base layer must be opaque");
        }
        // Leaves the pixel untouched, so the base layer shows through the overlay here.
        continue;
      }
      const auto found = palette.find(c);
      if (found == palette.end()) {
        throw std::logic_error(where + " row " + std::to_string(ry) + " uses '" +
                               std::string(1, c) + "', which the palette does not define");
      }
      const int px = x + rx;
      const int py = y + ry;
      // The grain depends on the position in the texture and on the seed, so equal palette
      // characters still come out slightly uneven.
      skin.set(px, py, grain(shade(found->second, light), px, py, seed, 3));
    }
  }
}

// For the right arm at (40, 16) with w = 4, h = 12, d = 4 the top goes to (44, 16), the bottom to
// (48, 16), and the four sides to row 20 at columns 40, 44, 48 and 52. The light steps run from
// +10 on top through 0 in front to -22 underneath.
void paint_box(Image& skin, const BoxUv& b, const BoxArt& art, const Palette& palette,
               std::uint32_t seed, bool opaque) {
  paint_face(skin, b, "top", art.top, b.u + b.d, b.v, b.w, b.d, 10, palette, seed, opaque);
  paint_face(skin, b, "bottom", art.bottom, b.u + b.d + b.w, b.v, b.w, b.d, -22, palette, seed,
             opaque);
  paint_face(skin, b, "right", art.right, b.u, b.v + b.d, b.d, b.h, -8, palette, seed, opaque);
  paint_face(skin, b, "front", art.front, b.u + b.d, b.v + b.d, b.w, b.h, 0, palette, seed, opaque);
  paint_face(skin, b, "left", art.left, b.u + b.d + b.w, b.v + b.d, b.d, b.h, -8, palette, seed,
             opaque);
  paint_face(skin, b, "back", art.back, b.u + 2 * b.d + b.w, b.v + b.d, b.w, b.h, -12, palette,
             seed, opaque);
}

SkinArt knight() {
  SkinArt s;
  s.palette = {{'S', rgb(0xB4BAC2)}, {'s', rgb(0x7E858F)}, {'h', rgb(0xE2E6EC)},
               {'k', rgb(0x17191D)}, {'e', rgb(0x4A78D0)}, {'r', rgb(0xAE2430)},
               {'R', rgb(0x7C1A22)}, {'g', rgb(0xE6B63C)}, {'b', rgb(0x5E3B22)},
               {'d', rgb(0x4A4F57)}};
  // The arguments run top, bottom, side, front, back. Rows of neighbouring faces have to agree
  // where they meet: the visor slit ends the side row "SSSSSSkk" and continues in the front row
  // "kkkSSkkk".
  s.head = symmetric({"SSSSSSSS", "SSShhSSS", "SSShhSSS", "SSShhSSS", "SSShhSSS", "SSShhSSS",
                      "SSShhSSS", "SSShhSSS"},
                     solid('s', 8, 8),
                     {"sSSSSSSS", "SSShhhSS", "SSSSSSSS", "SSSSSSkk", "SShSSSSk", "SSSSSSSS",
                      "SSSSSSSS", "ssssssss"},
                     {"sSSSSSSs", "SShhhhSS", "SSSSSSSS", "kkkSSkkk", "kekSSkek", "SSSSSSSS",
                      "SSkSSkSS", "sSSSSSSs"},
                     {"sSSSSSSs", "SSShhSSS", "SSSssSSS", "SSSssSSS", "SSSssSSS", "SSSssSSS",
                      "SSSSSSSS", "ssssssss"});
  // Only the plume is painted. It runs over the top and down the back, and the empty side list
  // leaves both sides transparent.
  s.hat = symmetric({"...rr...", "...rr...", "...rr...", "...rr...", "...rR...", "...rR...",
                     "...RR...", "...RR..."},
                    {}, {},
                    {"...gg...", "........", "........", "........", "........", "........",
                     "........", "........"},
                    {"...rR...", "...RR...", "....R...", "........", "........", "........",
                     "........", "........"});
  // The side rows are 4 wide because the body is 4 deep. The belt is row 7 in all three lists and
  // has to stay on the same row to run round the body.
  s.body = symmetric(solid('S', 8, 4), solid('s', 8, 4),
                     {"hSSS", "SSSS", "SSSS", "SSSs", "SSSS", "SSSs", "SSSS", "bbbb", "SSSS",
                      "SSSS", "SSSs", "ssss"},
                     {"hSSSSSSh", "SrrrrrrS", "SrrggrrS", "SrggggrS", "SrrggrrS", "SrrggrrS",
                      "SrrrrrrS", "bbbggbbb", "SrrrrrrS", "SrrrrrrS", "SRrrrrRS", "sRRRRRRs"},
                     {"hSSSSSSh", "SrrrrrrS", "SrrrrrrS", "SrrrrrrS", "SrrrrrrS", "SrrrrrrS",
                      "SrrrrrrS", "bbbbbbbb", "SrrrrrrS", "SrrrrrrS", "SRrrrrRS", "sRRRRRRs"});
  s.arm = limb('h', 's',
               {"hhSS", "hSSS", "SSSs", "ssss", "SSSS", "SSSs", "hSSs", "SSSS", "gggg", "SSSS",
                "sSSs", "ssss"});
  s.sleeve = band({"hhhh", "SSSS", "sSSs", "....", "....", "....", "....", "....", "....", "....",
                   "....", "...."});
  // band leaves both ends empty, so the shoulder's cap is added by hand. The lower end stays open.
  s.sleeve.top = solid('h', 4, 4);
  s.leg = limb('S', 'd',
               {"SSSS", "SSSs", "SSSS", "SSSs", "hSSS", "hhSs", "SSSS", "SSSs", "SSSS", "dddd",
                "dddd", "ssss"});
  // Assigns the front alone, a knee plate; the other faces remain empty and therefore transparent.
  s.pants.front = {"....", "....", "....", "....", "shhs", "sSSs",
                   "....", "....", "....", "....", "....", "...."};
  return s;
}

SkinArt explorer() {
  SkinArt s;
  s.palette = {
      {'f', rgb(0xD9A066)}, {'F', rgb(0xB8804C)}, {'e', rgb(0xFFFFFF)}, {'p', rgb(0x3B2A1E)},
      {'h', rgb(0x5A3A1E)}, {'H', rgb(0xA8743A)}, {'I', rgb(0x8A5C2C)}, {'B', rgb(0x3E2814)},
      {'m', rgb(0x8E4B3A)}, {'k', rgb(0xC9B37E)}, {'K', rgb(0xA8935E)}, {'n', rgb(0xC0392B)},
      {'s', rgb(0x7A4E2A)}, {'b', rgb(0x6B4226)}, {'g', rgb(0xE0C050)}, {'t', rgb(0x556B4E)},
      {'T', rgb(0x3F5139)}, {'o', rgb(0x4A2E18)}, {'O', rgb(0x33200F)}};
  s.head = symmetric(solid('h', 8, 8), solid('f', 8, 8),
                     {"hhhhhhhh", "hhhhhhhh", "hhhhhhff", "hhhhffff", "hhhFffff", "hhhhffff",
                      "hhhfffff", "hhffffff"},
                     {"hhhhhhhh", "hhhhhhhh", "hffffffh", "ffffffff", "fepffpef", "fffFFfff",
                      "fffmmfff", "ffffffff"},
                     solid('h', 8, 8));
  // Shared by the sides, front and back, so crown and band line up at the corners.
  const Rows hat_band = {"HHHHHHHH", "BBBBBBBB", "........", "........",
                         "........", "........", "........", "........"};
  s.hat = symmetric({"HHHHHHHH", "HHHHHHHH", "HHHHHHHH", "HHHIIHHH", "HHHIIHHH", "HHHHHHHH",
                     "HHHHHHHH", "HHHHHHHH"},
                    {}, hat_band, hat_band, hat_band);
  // The strap 's' is a diagonal that goes round the body. On the front it falls from column 7 in
  // row 0 to column 0 in row 7, and on the back from column 0 to column 7. The back is seen from
  // behind, so both halves meet at the left shoulder and at the right hip.
  s.body = symmetric(solid('k', 8, 4), solid('t', 8, 4),
                     {"kkkk", "kkkk", "kkkk", "kkkk", "kkkk", "kkkk", "kkkk", "kkkK", "bbbb",
                      "tttt", "tttt", "tttT"},
                     {"kknnnnks", "kkknnksk", "kkkkkskk", "kKKkskkk", "kKKskkkk", "kkskkkkk",
                      "kskkkkkk", "skkkkkkk", "bbbbgbbb", "tttttttt", "tttttttt", "tttTTttt"},
                     {"skkkkkkk", "kskkkkkk", "kkskkkkk", "kkkskkkk", "kkkkskkk", "kkkkkskk",
                      "kkkkkksk", "kkkkkkks", "bbbbbbbb", "tttttttt", "tttttttt", "TTTTTTTT"});
  // A bag at rows 7 to 9, columns 0 to 2, where the strap reaches the hip.
  s.jacket.front = {"........", "........", "........", "........", "........", "........",
                    "........", "sss.....", "sgs.....", "sss.....", "........", "........"};
  s.arm = limb('k', 'f',
               {"kkkk", "kkkk", "kkkK", "kkkk", "KKKK", "ffff", "ffff", "fffF", "ffff", "ffff",
                "ffff", "FFFF"});
  s.leg = limb('t', 'O',
               {"tttt", "tttt", "tttT", "tttt", "tttt", "Tttt", "tttt", "tttt", "tttT", "oooo",
                "oooo", "OOOO"});
  // A single row just above the boots, which begin at row 9 of the leg.
  s.pants = band({"....", "....", "....", "....", "....", "....", "....", "....", "oooo", "....",
                  "....", "...."});
  return s;
}

SkinArt mage() {
  SkinArt s;
  s.palette = {{'f', rgb(0xE8C39E)}, {'F', rgb(0xC9A07A)}, {'e', rgb(0xFFFFFF)},
               {'k', rgb(0x2E5FA8)}, {'w', rgb(0xECECF2)}, {'W', rgb(0xBFC0CC)},
               {'m', rgb(0x6A3A3A)}, {'p', rgb(0x5B2C83)}, {'P', rgb(0x3E1C5E)},
               {'q', rgb(0x7A44A8)}, {'y', rgb(0xE8C547)}, {'u', rgb(0xFFF3A0)},
               {'r', rgb(0xC9A15A)}, {'o', rgb(0x2A1A3A)}};
  s.head = symmetric(solid('w', 8, 8), solid('w', 8, 8),
                     {"wwwwwwww", "wwwwwwff", "wwwwwfff", "wwwwFfff", "wwwwwfff", "wwwwwwww",
                      "Wwwwwwww", "WWwwwwww"},
                     {"wwwwwwww", "wffffffw", "fWWffWWf", "fekffkef", "fffFFfff", "fwwwwwwf",
                      "wwwmmwww", "wwwwwwww"},
                     {"wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww",
                      "WWWWWWWW", "WWWWWWWW"});
  const Rows hat_band = {"pppppppp", "yyyyyyyy", "........", "........",
                         "........", "........", "........", "........"};
  // The front is written out because it differs from hat_band by one 'u' in its first row.
  s.hat = symmetric({"pppppppp", "pqqqqqqp", "pqPPPPqp", "pqPuuPqp", "pqPuuPqp", "pqPPPPqp",
                     "pqqqqqqp", "pppppppp"},
                    {}, hat_band,
                    {"ppppuppp", "yyyyyyyy", "........", "........", "........", "........",
                     "........", "........"},
                    hat_band);
  s.body = symmetric(solid('p', 8, 4), solid('P', 8, 4),
                     {"pppp", "pppp", "pppp", "pppp", "pppp", "pppp", "rrrr", "pppp", "pppp",
                      "pppp", "pppp", "PPPP"},
                     {"ppyppypp", "pppyyppp", "pupyyppp", "pppyyppp", "pppyyppu", "pppyyppp",
                      "rrrrrrrr", "pppyyrpp", "pppyyrpp", "pupyyppp", "pppyyppp", "PPPyyPPP"},
                     {"pppppppp", "pppppppp", "ppppuppp", "pppppppp", "pppppppp", "pppppppp",
                      "rrrrrrrr", "pppppppp", "pupppppp", "pppppppp", "ppppppup", "PPPPPPPP"});
  s.jacket.front = {"..wwww..", "..wwww..", "...ww...", "........", "........", "........",
                    "........", "........", "........", "........", "........", "........"};
  s.arm = limb('p', 'f',
               {"pppp", "pppp", "pppP", "pupp", "pppp", "pppp", "pppP", "pppp", "qqqq", "yyyy",
                "ffff", "FFFF"});
  // Repeats rows 8 and 9 of the arm, so the cuff is present in both layers. Change the two
  // together.
  s.sleeve = band({"....", "....", "....", "....", "....", "....", "....", "....", "qqqq", "yyyy",
                   "....", "...."});
  // Uses symmetric rather than limb because only the front has the 'y' trim, in its last column.
  // Mirrored for the left leg, the trim moves to the first column, so the two lines meet in the
  // middle, directly under the "yy" of the robe's front.
  s.leg = symmetric(solid('p', 4, 4), solid('o', 4, 4),
                    {"pppp", "pppp", "pppp", "pppp", "pppp", "pppp", "pppp", "pppp", "PPPP", "yyyy",
                     "oooo", "oooo"},
                    {"pppp", "pppp", "pppy", "pppy", "pppy", "pppy", "pppy", "pppy", "pppy", "yyyy",
                     "oooo", "oooo"},
                    {"pppp", "pppp", "pppp", "pppp", "pppp", "pppp", "pppp", "pppp", "PPPP", "yyyy",
                     "oooo", "oooo"});
  return s;
}

SkinArt robot() {
  SkinArt s;
  s.palette = {{'m', rgb(0x9AA3AD)}, {'M', rgb(0x6A737D)}, {'l', rgb(0xCDD4DC)},
               {'c', rgb(0x3FE0F0)}, {'C', rgb(0x1E9FB0)}, {'k', rgb(0x1C1F24)},
               {'r', rgb(0xE83A3A)}, {'g', rgb(0x5BE35B)}, {'y', rgb(0xF0C030)},
               {'o', rgb(0xE07A2A)}, {'d', rgb(0x4A5058)}};
  s.head = symmetric({"MmmmmmmM", "mmmmmmmm", "mmmmmmmm", "mmmddmmm", "mmmddmmm", "mmmmmmmm",
                      "mmmmmmmm", "MmmmmmmM"},
                     solid('d', 8, 8),
                     {"MmmmmmmM", "mmmmmmmm", "mmmllmmm", "mmlddlmm", "mmlddlmm", "mmmllmmm",
                      "mmmmmmmm", "MMMMMMMM"},
                     {"MmmmmmmM", "mllllllm", "mccmmccm", "mcCmmcCm", "mmmmmmmm", "mkkkkkkm",
                      "mkMkkMkm", "MMMMMMMM"},
                     {"MmmmmmmM", "mddddddm", "mdkkkkdm", "mdkgkkdm", "mdkkkkdm", "mddddddm",
                      "mmmmmmmm", "MMMMMMMM"});
  // Nothing but a 2x2 patch on top; the hat's other faces stay empty.
  s.hat.top = {"........", "........", "........", "...rr...",
               "...rr...", "........", "........", "........"};
  s.body = symmetric(solid('m', 8, 4), solid('M', 8, 4),
                     {"MmmM", "mmmm", "mmmm", "mmmm", "mmmm", "mmmm", "mmmm", "mmmm", "ykyk",
                      "mmmm", "mmmm", "MMMM"},
                     {"MmmmmmmM", "mllllllm", "mkkkkkkm", "mkrkgkcm", "mkkkkkkm", "mmmmmmmm",
                      "mmMccMmm", "mmMccMmm", "ykykykyk", "mmmmmmmm", "mMmmmmMm", "MMMMMMMM"},
                     {"MmmmmmmM", "mmmmmmmm", "mMMMMMMm", "mMddddMm", "mMddddMm", "mMMMMMMm",
                      "mmmmmmmm", "mmmmmmmm", "ykykykyk", "mmmmmmmm", "mmmmmmmm", "MMMMMMMM"});
  s.arm = limb('l', 'M',
               {"llll", "mmmm", "mmmm", "kkkk", "mmmm", "mmmm", "mmmm", "kkkk", "mmmm", "mmmm",
                "MMMM", "MdMd"});
  s.sleeve = band({"....", "oooo", "....", "....", "....", "....", "....", "....", "....", "....",
                   "....", "...."});
  s.leg = limb('m', 'd',
               {"mmmm", "mmmm", "mmmm", "mmmm", "kkkk", "mmmm", "mmmm", "mmmm", "mmmm", "MMMM",
                "MMMM", "dddd"});
  // Small plates on the front of the legs, with holes all around them that show the metal beneath.
  s.pants.front = {"....", "....", "....", ".ll.", ".ll.", "....",
                   "....", "....", "....", "....", "....", "...."};
  return s;
}

SkinArt ninja() {
  SkinArt s;
  s.palette = {{'n', rgb(0x25282E)}, {'N', rgb(0x16181C)}, {'g', rgb(0x3D424B)},
               {'f', rgb(0xD6A27A)}, {'F', rgb(0xB8845E)}, {'e', rgb(0xF2F2F2)},
               {'k', rgb(0x1A1A1A)}, {'r', rgb(0xC62828)}, {'R', rgb(0x8E1B1B)},
               {'w', rgb(0x5C616B)}, {'s', rgb(0xA7AFB8)}, {'b', rgb(0x5A3A20)}};
  // The eye slit takes rows 3 and 4. The last two characters of the side rows carry it round the
  // corner from the front.
  s.head = symmetric(solid('n', 8, 8), solid('N', 8, 8),
                     {"nnnnnnnn", "nnnnnnnn", "nnnnnnnn", "nnnnnnff", "nnnnnnFf", "nnnnnnnn",
                      "nnnnnnnn", "nnnnnnnn"},
                     {"nnnnnnnn", "nnnnnnnn", "nnnnnnnn", "ffffffff", "fekffkef", "nnnnnnnn",
                      "nnnnnnnn", "nnnnnnnn"},
                     {"nnnnnnnn", "nnnnnnnn", "nnnnnnnn", "nnnnnnnn", "nnnnnnnn", "nnnnnnnn",
                      "nnnnnnnn", "NNNNNNNN"});
  // Row 2, directly above the eye slit. The back face repeats this row and adds the knot and its
  // loose ends.
  const Rows headband = {"........", "........", "rrrrrrrr", "........",
                         "........", "........", "........", "........"};
  s.hat = symmetric({}, {}, headband, headband,
                    {"........", "........", "rrrrrrrr", "...rR...", "..rR.R..", "..R..R..",
                     "........", "........"});
  s.body = symmetric(solid('n', 8, 4), solid('N', 8, 4),
                     {"nnnn", "nnnn", "nnnn", "nnnn", "nnnn", "nnnn", "nnnn", "nnnn", "rrrr",
                      "nnnn", "nnnn", "NNNN"},
                     {"nnnnngnn", "nnnngnnn", "nnngnnnn", "nngnnnnn", "ngnnnnnn", "gnnnnnnn",
                      "nnnnnnnn", "nnnnnnnn", "rrrrrRrr", "nnnnnnnn", "nnnnnnnn", "NNNNNNNN"},
                     {"nnnnnnsn", "nnnnnsnn", "nnnnrnnn", "nnnbnnnn", "nnbnnnnn", "nbnnnnnn",
                      "bnnnnnnn", "nnnnnnnn", "rrrrrrrr", "nnnnnnnn", "nnnnnnnn", "NNNNNNNN"});
  // The sash's hanging end. It starts in column 5 of row 8, on the 'R' of the belt in the body's
  // front.
  s.jacket.front = {"........", "........", "........", "........", "........", "........",
                    "........", "........", ".....R..", ".....r..", "......r.", "........"};
  s.arm = limb('n', 'N',
               {"nnnn", "nnnn", "nnnn", "nnnn", "nnnn", "nnnN", "wwww", "wgww", "wwww", "wwgw",
                "nnnn", "NNNN"});
  s.leg = limb('n', 'N',
               {"nnnn", "nnnn", "nnnn", "nnnn", "nnnn", "nnnN", "nnnn", "wwww", "wgww", "wwww",
                "NNNN", "NNNN"});
  return s;
}

// The cases and kSkinCount have to be changed together, since the error message quotes the
// constant as the highest number.
SkinArt skin_art(int number) {
  switch (number) {
    case 1:
      return knight();
    case 2:
      return explorer();
    case 3:
      return mage();
    case 4:
      return robot();
    case 5:
      return ninja();
    default:
      throw std::out_of_range("there is no skin " + std::to_string(number) + "; skins are 1 to " +
                              std::to_string(kSkinCount));
  }
}

}  // namespace

Image draw_skin(int number) {
  const SkinArt art = skin_art(number);
  Image skin(64, 64);
  // Skins are 101 apart and the parts add at most 11, so skin 1 uses 101 to 112 and skin 2 uses
  // 202 to 213, and no seed is used twice.
  const auto seed = static_cast<std::uint32_t>(number) * 101u;
  // The first six calls pass true, so a hole or a missing face in the base throws. The regions do
  // not overlap, so the order of the calls has no effect on the picture.
  paint_box(skin, kHead, art.head, art.palette, seed, true);
  paint_box(skin, kBody, art.body, art.palette, seed + 1, true);
  paint_box(skin, kRightArm, art.arm, art.palette, seed + 2, true);
  // Mirrored from the right arm but grained with its own seed, so the two arms are not exact
  // copies.
  paint_box(skin, kLeftArm, mirror_limb(art.arm), art.palette, seed + 3, true);
  paint_box(skin, kRightLeg, art.leg, art.palette, seed + 4, true);
  paint_box(skin, kLeftLeg, mirror_limb(art.leg), art.palette, seed + 5, true);
  // From here on the parts are overlays, and passing false lets them keep holes and empty faces.
  paint_box(skin, kHat, art.hat, art.palette, seed + 6, false);
  paint_box(skin, kJacket, art.jacket, art.palette, seed + 7, false);
  paint_box(skin, kRightSleeve, art.sleeve, art.palette, seed + 8, false);
  paint_box(skin, kLeftSleeve, mirror_limb(art.sleeve), art.palette, seed + 9, false);
  paint_box(skin, kRightPants, art.pants, art.palette, seed + 10, false);
  paint_box(skin, kLeftPants, mirror_limb(art.pants), art.palette, seed + 11, false);
  return skin;
}

Image skin_front_view(const Image& skin) {
  // The crops below use fixed coordinates of the 64x64 layout, which would pick the wrong areas in
  // any other size.
  if (skin.width() != 64 || skin.height() != 64) {
    throw std::invalid_argument("a skin front view needs a 64x64 skin, got " +
                                std::to_string(skin.width()) + "x" + std::to_string(skin.height()));
  }
  struct Placement {
    BoxUv box;
    // Where the front face's top left corner lands in the 16x32 view.
    int x;
    int y;
  };
  // The character's right side is on the viewer's left.
  constexpr std::array<Placement, 12> kLayers = {{
      {kHead, 4, 0},
      {kBody, 4, 8},
      {kRightArm, 0, 8},
      {kLeftArm, 12, 8},
      {kRightLeg, 4, 20},
      {kLeftLeg, 8, 20},
      {kHat, 4, 0},
      {kJacket, 4, 8},
      {kRightSleeve, 0, 8},
      {kLeftSleeve, 12, 8},
      {kRightPants, 4, 20},
      {kLeftPants, 8, 20},
  }};
  // 16 columns are an arm, the body and an arm, 4 + 8 + 4. 32 rows are head, body and legs, 8 + 12
  // + 12.
  Image view(16, 32);
  // kLayers lists the base parts before the overlays, and that order matters: each overlay is
  // blitted onto its part, and its transparent pixels have to let the part show.
  for (const Placement& p : kLayers) {
    // Skips the side and top strips to reach the front face: for the head that is the 8x8 square
    // at (8, 8).
    view.blit(crop(skin, p.box.u + p.box.d, p.box.v + p.box.d, p.box.w, p.box.h), p.x, p.y);
  }
  return view;
}

}  // namespace asset_gen
