/*
 * Measures text and draws it as coverage into an InkMap. The public text calls take FontMutex, get
 * a Face from FaceFor, derive pixel sizes from it and walk the decoded code points, moving a pen
 * by half or full cells. MeasureText and RenderText share SizingFor and Advance, so measured
 * widths and drawn positions agree. Rendered glyphs sit in a cache common to all calls and guarded
 * by that same lock, so the helpers that touch a face or the cache need it held. Clipping and
 * saturation happen in InkMap, which lets the drawing code pass coordinates outside the map.
 */
#include "platform/font.h"

#include "platform/font_face.h"

#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace platform {
namespace {

using font_detail::Face;

// Sizes beyond this are clamped: no screen text is that tall, and it bounds every allocation.
constexpr int32_t kMaxPixelSize = 1024;
// What the system gives for a height of 0.
constexpr int32_t kDefaultPixelSize = 12;

// Decodes UTF-8; malformed bytes become U+FFFD one at a time.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        }
        // len is still 0 for a byte that cannot start a sequence. A sequence cut off by the end of
        // the string also fails here, before its missing bytes are read.
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E3 81 82 goes from 3 to C1 to 3042.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so what follows is decoded afresh: E3 81 41 gives two
            // U+FFFD and then "A", and the letter is not lost.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Scaled sizes of one face at one em size.
struct Sizing {
    int32_t ppem = kDefaultPixelSize;
    int32_t cellHeight = kDefaultPixelSize;
    int32_t ascent = kDefaultPixelSize;
    // Pen step of a half-width glyph in pixels; a full-width one takes two. An em of 12 gives 6,
    // and an em of 11 also gives 6, with a full cell of 12.
    int32_t halfAdvance = (kDefaultPixelSize + 1) / 2;
};

int32_t Scale(int32_t units, int32_t ppem, int32_t unitsPerEm) {
    return MulDiv(units, ppem, unitsPerEm);
}

int32_t PixelSize(const FontDesc& font, const Face* face) {
    int32_t ppem = kDefaultPixelSize;
    // A negative height is the em size itself. INT32_MIN has no positive counterpart in 32 bits,
    // so it goes straight to the maximum.
    if (font.height < 0) {
        ppem = font.height == INT32_MIN ? kMaxPixelSize : -font.height;
    } else if (font.height > 0) {
        // A positive height is the whole cell, ascent plus descent.
        const int32_t cellUnits = face ? face->ascent + face->descent : 2048;
        const int32_t unitsPerEm = face ? face->unitsPerEm : 2048;
        // Converts cell height to em size: for a face with 2400 units of ascent plus descent and
        // 2048 per em, a height of 24 gives 20.48, rounded to 20. Without a face, cell and em are
        // taken as equal.
        ppem = MulDiv(std::min(font.height, kMaxPixelSize * 2), unitsPerEm, cellUnits);
    }
    // The lower bound matters for small positive heights, which can round to 0.
    return std::clamp(ppem, 1, kMaxPixelSize);
}

Sizing SizingFor(const FontDesc& font, const Face* face) {
    Sizing s;
    s.ppem = PixelSize(font, face);
    // Hinted half-width glyphs round up at odd sizes, so the half cell does too, and a
    // full-width cell is exactly two of them.
    s.halfAdvance = (s.ppem + 1) / 2;
    if (face) {
        s.ascent = Scale(face->ascent, s.ppem, face->unitsPerEm);
        // The two parts are rounded separately and then added, so the baseline splits the cell
        // without a stray pixel. With 1802 and 246 units of 2048 at 24 pixels this is 21 + 3 = 24.
        s.cellHeight = s.ascent + Scale(face->descent, s.ppem, face->unitsPerEm);
    } else {
        s.ascent = s.ppem * 7 / 8;
        s.cellHeight = s.ppem;
    }
    return s;
}

// Without a face, widths still follow the cell rule so layouts hold.
bool IsHalfWidthCodePoint(char32_t cp) {
    return cp < 0x100 || (cp >= 0xFF61 && cp <= 0xFF9F);
}

// Sorts a character into half or full width by the advance the font gives it, then returns the
// cell width and not the font's own value. The pen thus moves in whole half cells whatever the
// face.
int32_t Advance(const Face* face, const Sizing& s, char32_t cp) {
    if (!face) return IsHalfWidthCodePoint(cp) ? s.halfAdvance : 2 * s.halfAdvance;
    const FT_UInt glyph = FT_Get_Char_Index(face->face, cp);
    FT_Fixed units = 0;
    // The advance is asked for in font units, so a character has the same width class at every
    // size. If the query fails the character counts as a full em, hence full-width.
    if (FT_Get_Advance(face->face, glyph, FT_LOAD_NO_SCALE, &units) != 0) units = face->unitsPerEm;
    // Characters without an advance of their own, such as combining marks, do not move the pen.
    if (units <= 0) return 0;
    // The limit is three quarters of the em: with 2048 units, an advance of up to 1536 is
    // half-width.
    return units * 4 <= static_cast<FT_Fixed>(face->unitsPerEm) * 3 ? s.halfAdvance
                                                                    : 2 * s.halfAdvance;
}

// One rendered glyph, kept so that a text drawn again (the message window draws every character
// nine times for its outline) is rasterised once.
struct GlyphImage {
    int32_t left = 0; // from the pen
    int32_t top = 0;  // above the baseline
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> cover;
};

using GlyphKey = std::tuple<const Face*, int32_t, FT_UInt, int>;

// Unpacks a FreeType bitmap into one byte per pixel, rows packed without padding, as DrawGlyph
// expects. The copy is needed because the face's glyph slot is overwritten by the next load.
void CopyBitmap(const FT_Bitmap& bm, GlyphImage& out) {
    out.width = static_cast<int32_t>(bm.width);
    out.height = static_cast<int32_t>(bm.rows);
    out.cover.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    const int pitch = std::abs(bm.pitch);
    for (int32_t y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int32_t x = 0; x < out.width; ++x) {
            // Mono rows hold eight pixels a byte with the leftmost in the top bit, so x = 10 tests
            // 0x20 in byte 1. Grey rows with other than 256 levels are stretched to 0..255. Other
            // pixel modes leave the pixel blank.
            uint8_t v = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                v = bm.num_grays == 256 ? row[x]
                                        : static_cast<uint8_t>(row[x] * 255 / (bm.num_grays - 1));
            out.cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                      static_cast<std::size_t>(x)] = v;
        }
    }
}

// Bits that change the picture of a glyph. They are part of the cache key, so bold, slanted and
// mono renderings are stored apart.
enum StyleFlags { kBold = 1, kItalic = 2, kMono = 4 };

// Returns the cached picture or renders it. The reference holds only until the entry is evicted,
// which a later call can do, so use it before asking for another glyph.
const GlyphImage& Glyph(const Face* face, int32_t ppem, FT_UInt glyph, int flags) {
    // The oldest glyph makes room for a new one once the cache is full.
    static constexpr std::size_t kGlyphs = 4096;
    static std::map<GlyphKey, GlyphImage> cache;
    static std::vector<GlyphKey> order; // the keys as they came; next is the oldest when full
    static std::size_t next = 0;
    static const GlyphImage empty;
    const GlyphKey key{face, ppem, glyph, flags};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (order.size() < kGlyphs) {
        order.push_back(key);
    } else {
        // Once full, order works as a ring: the new key takes the oldest one's slot and next moves
        // on, so cache and order keep holding the same keys.
        cache.erase(order[next]);
        order[next] = key;
        next = (next + 1) % kGlyphs;
    }
    // The entry exists before anything is loaded, so a glyph that fails below stays cached as a
    // blank picture and is not tried again on each draw.
    GlyphImage& image = cache[key];
    FT_Face f = face->face;
    // A FreeType face has one current size, shared by every description that uses it, so it is set
    // before each load.
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(ppem)) != 0) return empty;
    // Embedded bitmaps are turned off because the emboldening and slant below work on outlines.
    const FT_Int32 load =
        FT_LOAD_NO_BITMAP | ((flags & kMono) ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(f, glyph, load) != 0 || f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return image;
    FT_Outline* outline = &f->glyph->outline;
    // Both style changes must come before FT_Render_Glyph, which replaces the outline with a
    // bitmap. The strength is in 1/64 pixel and amounts to a sixteenth of the em: 24 pixels give
    // 96, or 1.5 pixels. Only the width grows, and the pen advance is not affected.
    if (flags & kBold) {
        // Synthetic emboldening, as the system did for a face without a bold cut.
        FT_Outline_EmboldenXY(outline, ppem * 64 / 16, 0);
    }
    if (flags & kItalic) {
        // Fixed-point 16.16 matrix: x grows by about 0.21 of y, so a point 10 pixels above the
        // baseline moves about 2 to the right while the baseline stays put.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(outline, &shear);
    }
    if (FT_Render_Glyph(f->glyph, (flags & kMono) ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) !=
        0)
        return image;
    image.left = f->glyph->bitmap_left;
    image.top = f->glyph->bitmap_top;
    CopyBitmap(f->glyph->bitmap, image);
    return image;
}

void DrawGlyph(const GlyphImage& g, int32_t penX, int32_t baseline, InkMap& ink) {
    const int32_t x0 = penX + g.left;
    // The glyph's top counts upwards from the baseline but map rows count downwards: baseline 20
    // and top 18 start at row 2.
    const int32_t y0 = baseline - g.top;
    for (int32_t y = 0; y < g.height; ++y)
        ink.MarkRun(x0, y0 + y, g.cover.data() + static_cast<std::size_t>(y) * g.width, g.width);
}

void DrawBar(InkMap& ink, int32_t x, int32_t width, int32_t top, int32_t thickness) {
    for (int32_t y = top; y < top + thickness; ++y)
        for (int32_t i = 0; i < width; ++i)
            ink.Mark(x + i, y, 255);
}

} // namespace

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    // The product of two 32-bit values fits in 64 bits, so only the final quotient needs clamping.
    const long long product = static_cast<long long>(number) * numerator;
    long long q = product / denominator;
    const long long r = product % denominator;
    // A remainder of at least half the divisor moves the quotient one step away from zero: 5 * 1 /
    // 2 gives 3 and -5 * 1 / 2 gives -3. The direction comes from the operands because a quotient
    // of 0 has no sign.
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(denominator)))
        q += ((product < 0) != (denominator < 0)) ? -1 : 1;
    return static_cast<int32_t>(std::clamp<long long>(q, INT32_MIN, INT32_MAX));
}

// Negative sizes become 0, giving a map that ignores every mark. cover_ is sized from the two
// members before it, so their order in the class matters.
InkMap::InkMap(int32_t width, int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      cover_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

void InkMap::MarkRun(int32_t x, int32_t y, const uint8_t* cover, int32_t count) {
    if (y < 0 || y >= height_) return;
    // Clips the run to the columns of the map: with x = -3 and 10 values, the first 3 are skipped
    // and columns 0 to 6 are written. A run wholly outside leaves from at or beyond to, and
    // nothing is touched.
    const int32_t from = std::max(0, -x);
    const int32_t to = std::min(count, width_ - x);
    uint8_t* row = cover_.data() + Index(0, y);
    for (int32_t i = from; i < to; ++i) {
        // Overlapping ink adds up and stops at 255 instead of wrapping round to light values.
        const int v = row[x + i] + cover[i];
        row[x + i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

void InkMap::Mark(int32_t x, int32_t y, uint8_t cover) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t& c = cover_[Index(x, y)];
    c = static_cast<uint8_t>(std::min(255, c + cover));
}

int32_t FontPixelSize(const FontDesc& font) {
    std::lock_guard<std::mutex> lock(font_detail::FontMutex());
    return PixelSize(font, font_detail::FaceFor(font.family));
}

std::string FontFileFor(const FontDesc& font) {
    std::lock_guard<std::mutex> lock(font_detail::FontMutex());
    const Face* face = font_detail::FaceFor(font.family);
    return face ? face->file : std::string();
}

TextExtent MeasureText(const FontDesc& font, std::string_view utf8) {
    std::lock_guard<std::mutex> lock(font_detail::FontMutex());
    const Face* face = font_detail::FaceFor(font.family);
    const Sizing s = SizingFor(font, face);
    TextExtent extent;
    extent.height = s.cellHeight;
    // Summed in 64 bits and capped at the end, so a very long text cannot overflow the width.
    int64_t width = 0;
    for (char32_t cp : DecodeUtf8(utf8))
        width += Advance(face, s, cp);
    extent.width = static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
    return extent;
}

void RenderText(const FontDesc& font, std::string_view utf8, int32_t x, int32_t y, InkMode mode,
                InkMap& ink) {
    std::lock_guard<std::mutex> lock(font_detail::FontMutex());
    const Face* face = font_detail::FaceFor(font.family);
    // Nothing is drawn without a face, though MeasureText still returns an extent by the cell
    // rule.
    if (!face) return;
    const Sizing s = SizingFor(font, face);
    const int flags =
        (font.bold ? kBold : 0) | (font.italic ? kItalic : 0) | (mode == InkMode::Mono ? kMono : 0);
    // Far outside the map nothing lands; this also keeps the sums below inside 32 bits.
    const int64_t reach = 4 * static_cast<int64_t>(kMaxPixelSize);
    if (y < -reach || y > ink.Height() + reach) return;
    const int32_t baseline = y + s.ascent;
    int64_t pen = x;
    for (char32_t cp : DecodeUtf8(utf8)) {
        const int32_t advance = Advance(face, s, cp);
        // The margin of two ems on each side lets glyphs that overhang their cell still mark the
        // edge. Glyphs further out are not rasterised, but their advance still counts.
        if (pen + 2 * s.ppem >= 0 && pen - 2 * s.ppem < ink.Width()) {
            const FT_UInt glyph = FT_Get_Char_Index(face->face, cp);
            // Full-width glyphs sit in the middle of a cell that may be a pixel wider.
            const int32_t inset = advance == 2 * s.halfAdvance ? (advance - s.ppem) / 2 : 0;
            DrawGlyph(Glyph(face, s.ppem, glyph, flags), static_cast<int32_t>(pen) + inset,
                      baseline, ink);
        }
        pen += advance;
        // Stopping here leaves the pen right of the map, so the lines below still reach its edge.
        if (pen > ink.Width() + reach) break; // the rest is beyond the map
    }
    // Lines are drawn only over the part of the text that can reach the map.
    const int64_t lineFrom = std::max<int64_t>(x, -1);
    // For a map 200 wide with x = -500 and the pen at 300, lineFrom is -1 and the width is cut
    // from 301 to 201, covering columns -1 to 199. Text that ends left of the map gets a width of
    // 0.
    const int32_t width =
        static_cast<int32_t>(std::clamp<int64_t>(pen - lineFrom, 0, ink.Width() + 1));
    x = static_cast<int32_t>(lineFrom);
    if (font.underline) {
        const int32_t thick =
            std::max(1, Scale(face->underlineThickness, s.ppem, face->unitsPerEm));
        // Underline positions are negative below the baseline, so subtracting moves the bar down.
        const int32_t top = baseline - Scale(face->underlinePosition, s.ppem, face->unitsPerEm);
        // Keeps the bar inside the cell: with an ascent of 21, a cell of 24 and a bar 1 thick
        // wanted at row 24, it is drawn at row 23.
        DrawBar(ink, x, width, std::min(top, y + s.cellHeight - thick), thick);
    }
    if (font.strikeOut) {
        const int32_t thick = std::max(1, Scale(face->strikeoutSize, s.ppem, face->unitsPerEm));
        DrawBar(ink, x, width, baseline - Scale(face->strikeoutPosition, s.ppem, face->unitsPerEm),
                thick);
    }
}

} // namespace platform
