// The vectorised drawing routines against a plain per-byte reading of each formula, on noise
// with widths that leave every possible tail after the vector loops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "support/pictures.h"

namespace {

using RefPixel = std::function<Pixel(Pixel s, Pixel d)>;
using Routine = std::function<void(const TABitmap& src, int destX, int width, TABitmap& dst)>;

// run draws three rows from source column 2, row 1 to destination row 1, so only the destination
// column and the width vary. ref gives the pixel expected from one source and one old destination
// pixel.
struct KernelCase {
    std::string name;
    Routine run;
    RefPixel ref;
};

// r starts as the old destination pixel, so with three channels its fourth byte stays as it was.
// The cast would wrap a result above 255 instead of clamping it, so f must stay within a byte.
Pixel PerByte(Pixel s, Pixel d, int channels, const std::function<int(int, int)>& f) {
    Pixel r = d;
    for (int c = 0; c < channels; ++c)
        r[c] = static_cast<uint8_t>(f(s[c], d[c]));
    return r;
}

// Pixels hold blue first, so these bytes are the colour kKey gives as red 0xC0, green 0x80, blue
// 0x40. The fourth byte takes no part in the match.
bool IsKey(Pixel s) {
    return s[0] == 0x40 && s[1] == 0x80 && s[2] == 0xC0;
}
const TColor kKey = RGBColor(0xC0, 0x80, 0x40);

std::vector<KernelCase> Cases() {
    std::vector<KernelCase> cases;
    cases.push_back({"keyed",
                     [](const TABitmap& s, int x, int w, TABitmap& d) {
                         s.DrawKeyed(x, 1, w, 3, 2, 1, d, kKey);
                     },
                     [](Pixel s, Pixel d) {
                         return IsKey(s) ? d : Pixel{s[0], s[1], s[2], 0};
                     }});
    cases.push_back({"keyed on colour",
                     [](const TABitmap& s, int x, int w, TABitmap& d) {
                         s.DrawKeyedOnColour(x, 1, w, 3, 2, 1, d, kKey, RGBColor(1, 2, 3));
                     },
                     [](Pixel s, Pixel) {
                         return IsKey(s) ? Pixel{3, 2, 1, 0} : Pixel{s[0], s[1], s[2], 0};
                     }});
    // The weight is out of 256, so 0 keeps the destination and 256 copies the source, while at 255
    // a source byte 255 over 0 gives 65025 / 256 = 254.
    for (int a : {0, 1, 128, 255, 256})
        cases.push_back({"blend " + std::to_string(a),
                         [a](const TABitmap& s, int x, int w, TABitmap& d) {
                             s.DrawBlend(x, 1, w, 3, 2, 1, d, a);
                         },
                         [a](Pixel s, Pixel d) {
                             return PerByte(s, d, 4, [a](int sv, int dv) {
                                 return (sv * a + dv * (256 - a)) / 256;
                             });
                         }});
    // 1 and 255 take the word path, 2..254 the byte-pair path (odd and even apart).
    for (int a : {0, 1, 2, 96, 99, 253, 254, 255})
        cases.push_back({"blend keyed " + std::to_string(a),
                         [a](const TABitmap& s, int x, int w, TABitmap& d) {
                             s.DrawBlendKeyed(x, 1, w, 3, 2, 1, d, kKey, a);
                         },
                         [a](Pixel s, Pixel d) {
                             if (IsKey(s)) return d;
                             return PerByte(s, d, 3, [a](int sv, int dv) {
                                 return (sv * a + dv * (256 - a)) / 256;
                             });
                         }});
    cases.push_back(
        {"alpha",
         [](const TABitmap& s, int x, int w, TABitmap& d) { s.DrawAlpha(x, 1, w, 3, 2, 1, d); },
         [](Pixel s, Pixel d) {
             // The fourth byte is transparency, and t runs from 1 to 128. At 255 the destination
             // stays exactly; at 0 it still gets 1/128, so a source byte 255 over 0 gives 255 *
             // 127 / 128 = 253.
             const int t = s[3] / 2 + 1;
             return PerByte(s, d, 4,
                            [t](int sv, int dv) { return (sv * (128 - t) + dv * t) / 128; });
         }});
    for (int a : {0, 200, 255})
        cases.push_back({"alpha opacity " + std::to_string(a),
                         [a](const TABitmap& s, int x, int w, TABitmap& d) {
                             s.DrawAlphaOpacity(x, 1, w, 3, 2, 1, d, a);
                         },
                         [a](Pixel s, Pixel d) {
                             // The weights below add up to 255 but the sum is divided by 256, so
                             // even a source weight of 0 darkens: 200 * 255 / 256 = 199. Fully
                             // transparent pixels must bypass that to leave the destination
                             // unchanged.
                             if (s[3] == 255) return d;
                             const int wt = (255 - s[3]) * (a + 1) / 256;
                             return PerByte(s, d, 4, [wt](int sv, int dv) {
                                 return (sv * wt + dv * (255 - wt)) / 256;
                             });
                         }});
    return cases;
}

} // namespace

TEST(PixelKernelsTest, RoutinesMatchTheirFormulas) {
    TABitmap src = Noise(80, 5, 7);
    // Sprinkle key pixels and the alpha extremes, which noise alone rarely hits.
    for (int x = 0; x < 80; x += 3)
        Put(src, x, 2, {0x40, 0x80, 0xC0, uint8_t(x * 3)});
    for (int x = 1; x < 80; x += 5)
        src.ScanLine(3)[4 * x + 3] = (x % 2) ? 255 : 0;
    // Runs of opaque and of transparent pixels, as a masked picture mostly holds, with zero
    // bytes under the opaque ones.
    for (int x = 4; x < 76; ++x) {
        src.ScanLine(1)[4 * x + 3] = x < 40 ? 0 : 255;
        if (x % 4 == 0) src.ScanLine(1)[4 * x] = 0;
    }
    for (const auto& c : Cases()) {
        // 78 is the widest draw the source allows, as it starts at column 2 of 80.
        for (int width : {1, 3, 4, 7, 8, 15, 16, 17, 31, 33, 64, 70, 78}) {
            for (int destX : {0, 3}) {
                const TABitmap before = Noise(90, 6, 11);
                TABitmap dst = before;
                c.run(src, destX, width, dst);
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 90; ++x) {
                        // The whole destination is compared, so a write past the tail, at column
                        // destX + width, fails too. Both rectangles start at row 1, so only the
                        // column is shifted: with destX 3, column 3 reads source column 2.
                        const bool inside = y >= 1 && y < 4 && x >= destX && x < destX + width;
                        const Pixel want = inside
                                               ? c.ref(At(src, x - destX + 2, y), At(before, x, y))
                                               : At(before, x, y);
                        ASSERT_EQ(At(dst, x, y), want)
                            << c.name << " width " << width << " at " << x << "," << y;
                    }
            }
        }
    }
}
