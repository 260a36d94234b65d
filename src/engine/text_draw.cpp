#include "engine/text_draw.h"

#include "engine/pixel_kernels.h"
#include "engine/text_kernels.h"
#include "platform/arith.h"
#include "platform/cp932.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A text cut at a fixed byte count may end in half a character; it is left out rather than
// drawn as a box.
std::string Utf8Of(const std::string& sjis) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < sjis.size();) {
        const bool lead = platform::IsSjisLeadByte(static_cast<unsigned char>(sjis[i]));
        if (lead && i + 1 >= sjis.size()) break;
        i += lead ? 2 : 1;
        end = i;
    }
    return platform::SjisToUtf8(sjis.substr(0, end));
}

struct Rgb {
    uint8_t red, green, blue;
};

Rgb FontRgb(const TFont& font) {
    const TColor c = ColorToRGB(font.Color);
    return {ColorRed(c), ColorGreen(c), ColorBlue(c)};
}

// The cells [lo, hi) of a run of n cells starting at pos that fall inside 0..size-1.
struct Span {
    int32_t lo = 0;
    int32_t hi = 0;
    bool Empty() const { return hi <= lo; }
};

Span Visible(int64_t pos, int64_t n, int32_t size) {
    const int64_t lo = std::max<int64_t>(0, -pos);
    const int64_t hi = std::min<int64_t>({n, INT32_MAX, static_cast<int64_t>(size) - pos});
    if (hi <= lo) return {};
    return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

// The font the scratch text is drawn in: the given face and style at a size in points, as the
// system rebuilds a font from its point size.
TFont AtPoints(const TFont& font, int64_t points) {
    TFont scratch = font;
    scratch.SetSize(static_cast<int32_t>(std::clamp<int64_t>(points, -100000, 100000)));
    return scratch;
}

bool CanTakeText(const TABitmap& dest) {
    return dest.HasPixels() && dest.PixelFormat() == TPixelFormat::pf32bit;
}

uint8_t* PixelAt(TABitmap& dest, int32_t x, int32_t y) {
    return dest.ScanLine(y) + static_cast<std::size_t>(x) * 4;
}

// What a routine reads from its scratch text, per pixel of the text's box: for the supersampled
// routines the sum s of four blue bytes (1020 is blank paper), for the hard one 0 (ink) or 255.
// The box may be a window (x0, y0) of the whole.
struct SampledBox {
    int32_t x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint16_t> value;
    // The runs of non-blank pixels of each row (box columns): row r's are
    // runs[runStart[r]] .. runs[runStart[r + 1] - 1].
    std::vector<Span> runs;
    std::vector<std::size_t> runStart;

    const uint16_t* Row(int32_t i) const {
        return value.data() + static_cast<std::size_t>(i - y0) * static_cast<std::size_t>(w);
    }
    void FindRuns(uint16_t blank) {
        runStart.assign(1, 0);
        for (int32_t i = 0; i < h; ++i) {
            const uint16_t* row = value.data() + static_cast<std::size_t>(i) * w;
            for (int32_t j = 0; j < w;) {
                if (row[j] == blank) {
                    ++j;
                    continue;
                }
                Span run{x0 + j, 0};
                while (j < w && row[j] != blank)
                    ++j;
                run.hi = x0 + j;
                runs.push_back(run);
            }
            runStart.push_back(runs.size());
        }
    }
};

enum class Sampling { Supersampled, Hard };

// The scratch text drawn black at (0, 0); the supersampled routines read box pixel (j, i) from
// scratch rows 2i + 1, 2i + 2 and columns 2j, 2j + 1.
SampledBox Sample(const platform::FontDesc& desc, const std::string& utf8, Sampling sampling,
                  Span cols, Span rows) {
    SampledBox box;
    box.x0 = cols.lo;
    box.y0 = rows.lo;
    box.w = cols.hi - cols.lo;
    box.h = rows.hi - rows.lo;
    box.value.resize(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
    std::size_t k = 0;
    if (sampling == Sampling::Hard) {
        platform::InkMap ink(box.w, box.h);
        platform::RenderText(desc, utf8, -cols.lo, -rows.lo, platform::InkMode::Mono, ink);
        for (int32_t i = 0; i < box.h; ++i) {
            const uint8_t* row = ink.Row(i);
            for (int32_t j = 0; j < box.w; ++j)
                box.value[k++] = row[j] > 0 ? 0 : 255;
        }
        box.FindRuns(255);
        return box;
    }
    platform::InkMap ink(2 * box.w, 2 * box.h);
    platform::RenderText(desc, utf8, -2 * cols.lo, -(2 * rows.lo + 1), platform::InkMode::Smooth,
                         ink);
    for (int32_t i = 0; i < box.h; ++i) {
        const uint8_t* upper = ink.Row(2 * i);
        const uint8_t* lower = ink.Row(2 * i + 1);
        for (int32_t j = 0; j < box.w; ++j)
            box.value[k++] = static_cast<uint16_t>(1020 - upper[2 * j] - upper[2 * j + 1] -
                                                   lower[2 * j] - lower[2 * j + 1]);
    }
    box.FindRuns(1020);
    return box;
}

// Lines are often drawn again (the outline draws each nine times, screens redraw their
// captions), so whole boxes of modest size are kept for a while, by font and CP932 text.
class BoxCache {
  public:
    static constexpr std::size_t kEntries = 64;
    static constexpr int64_t kMaxPixels = 1 << 18;

    const SampledBox* Find(const std::string& key) {
        // An outline draws the same text nine times running: the last box is looked at first.
        if (last_ && *lastKey_ == key) return last_;
        const auto it = boxes_.find(key);
        if (it == boxes_.end()) return nullptr;
        lastKey_ = &it->first;
        return last_ = &it->second;
    }
    const SampledBox& Add(const std::string& key, SampledBox box) {
        std::string& slot = order_[next_];
        next_ = (next_ + 1) % kEntries;
        if (!slot.empty()) boxes_.erase(slot);
        last_ = nullptr;
        slot = key;
        return boxes_[key] = std::move(box);
    }

  private:
    std::unordered_map<std::string, SampledBox> boxes_;
    // The keys in the order they came, the oldest next to go; a key is never empty (it holds
    // at least the font's height).
    std::array<std::string, kEntries> order_;
    std::size_t next_ = 0;
    const std::string* lastKey_ = nullptr;
    const SampledBox* last_ = nullptr;
};

std::string CacheKey(const TFont& font, const std::string& text, Sampling sampling) {
    std::string key = font.Name;
    key += '\0';
    key += std::to_string(font.Height);
    key += static_cast<char>('0' + (font.Style & 15) + 16 * (sampling == Sampling::Hard));
    key += text;
    return key;
}

// The sampled box of a text and the part of it that lands inside the destination.
struct Placed {
    const SampledBox* box = nullptr; // null when nothing is visible
    Span cols, rows;
    SampledBox window; // the box itself when it was too large to keep
};

Placed Place(const TABitmap& dest, int32_t X, int32_t Y, const TFont& scratchFont,
             const std::string& text, Sampling sampling) {
    Placed placed;
    if (!CanTakeText(dest)) return placed;
    static BoxCache cache;
    const std::string key = CacheKey(scratchFont, text, sampling);
    const SampledBox* box = cache.Find(key);
    if (box) {
        placed.cols = Visible(X, box->w, dest.Width());
        placed.rows = Visible(Y, box->h, dest.Height());
    } else {
        const platform::FontDesc desc = ToFontDesc(scratchFont);
        const std::string utf8 = Utf8Of(text);
        const platform::TextExtent extent = platform::MeasureText(desc, utf8);
        const int32_t divisor = sampling == Sampling::Hard ? 1 : 2;
        const int32_t w = extent.width / divisor, h = extent.height / divisor;
        placed.cols = Visible(X, w, dest.Width());
        placed.rows = Visible(Y, h, dest.Height());
        if (placed.cols.Empty() || placed.rows.Empty()) return placed;
        if (static_cast<int64_t>(w) * h <= BoxCache::kMaxPixels) {
            box = &cache.Add(key, Sample(desc, utf8, sampling, {0, w}, {0, h}));
        } else {
            placed.window = Sample(desc, utf8, sampling, placed.cols, placed.rows);
            box = &placed.window;
        }
    }
    if (!placed.cols.Empty() && !placed.rows.Empty()) placed.box = box;
    return placed;
}

// Calls back with every run of destination pixels of the visible box that are not blank paper
// (which leaves the destination as it is): its first pixel, its sampled values and its length.
template <class RunFn>
void ForEachRun(TABitmap& dest, int32_t X, int32_t Y, const TFont& scratchFont,
                const std::string& text, Sampling sampling, RunFn fn) {
    const Placed placed = Place(dest, X, Y, scratchFont, text, sampling);
    const SampledBox* box = placed.box;
    if (!box) return;
    for (int32_t i = placed.rows.lo; i < placed.rows.hi; ++i) {
        uint8_t* row = dest.ScanLine(Y + i);
        const uint16_t* values = box->Row(i);
        const std::size_t r = static_cast<std::size_t>(i - box->y0);
        for (std::size_t k = box->runStart[r]; k < box->runStart[r + 1]; ++k) {
            const int32_t from = std::max(box->runs[k].lo, placed.cols.lo);
            const int32_t to = std::min(box->runs[k].hi, placed.cols.hi);
            if (from < to)
                fn(row + static_cast<std::ptrdiff_t>(X + from) * 4, values + (from - box->x0),
                   to - from);
        }
    }
}

// ForEachRun pixel by pixel.
template <class PixelFn>
void ForEachSample(TABitmap& dest, int32_t X, int32_t Y, const TFont& scratchFont,
                   const std::string& text, Sampling sampling, PixelFn fn) {
    ForEachRun(dest, X, Y, scratchFont, text, sampling,
               [&fn](uint8_t* p, const uint16_t* v, int32_t n) {
                   for (int32_t j = 0; j < n; ++j, p += 4, ++v)
                       fn(p, *v);
               });
}

} // namespace

platform::FontDesc ToFontDesc(const TFont& font) {
    platform::FontDesc desc;
    desc.family = platform::SjisToUtf8(font.Name);
    desc.height = font.Height;
    desc.bold = (font.Style & fsBold) != 0;
    desc.italic = (font.Style & fsItalic) != 0;
    desc.underline = (font.Style & fsUnderline) != 0;
    desc.strikeOut = (font.Style & fsStrikeOut) != 0;
    return desc;
}

TTextSize TextExtent(const TFont& Font, const std::string& Text) {
    const platform::TextExtent e = platform::MeasureText(ToFontDesc(Font), Utf8Of(Text));
    return {e.width, e.height};
}

int32_t TextWidth(const TFont& Font, const std::string& Text) {
    return TextExtent(Font, Text).cx;
}

int32_t TextHeight(const TFont& Font, const std::string& Text) {
    return TextExtent(Font, Text).cy;
}

void DrawTextAA(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font, const std::string& Text) {
    const Rgb c = FontRgb(Font);
    const TFont scratch = AtPoints(Font, static_cast<int64_t>(Font.Size()) * 2);
    const Placed placed = Place(Dest, X, Y, scratch, Text, Sampling::Supersampled);
    const SampledBox* box = placed.box;
    if (!box) return;
    // Whole rows: blank paper (a = 256) gives the destination back unchanged.
    for (int32_t i = placed.rows.lo; i < placed.rows.hi; ++i)
        text_kernels::BlendTextRow(Dest.ScanLine(Y + i) +
                                       static_cast<std::ptrdiff_t>(X + placed.cols.lo) * 4,
                                   box->Row(i) + (placed.cols.lo - box->x0),
                                   placed.cols.hi - placed.cols.lo, c.blue, c.green, c.red);
}

void DrawTextAAAlpha(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font,
                     const std::string& Text) {
    const Rgb c = FontRgb(Font);
    const TFont scratch = AtPoints(Font, static_cast<int64_t>(Font.Size()) * 2);
    ForEachSample(Dest, X, Y, scratch, Text, Sampling::Supersampled, [&](uint8_t* p, uint32_t s) {
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
        p[3] = static_cast<uint8_t>(s / 4);
    });
}

void DrawTextHard(TABitmap& Dest, int32_t X, int32_t Y, const TFont& Font,
                  const std::string& Text) {
    const Rgb c = FontRgb(Font);
    // Ink is the colour at full opacity: every run is one fill.
    const uint8_t bytes[4] = {c.blue, c.green, c.red, 0};
    uint32_t pixel = 0;
    std::memcpy(&pixel, bytes, 4);
    ForEachRun(
        Dest, X, Y, AtPoints(Font, Font.Size()), Text, Sampling::Hard,
        [pixel](uint8_t* p, const uint16_t*, int32_t n) { pixel_kernels::FillRow(p, n, pixel); });
}

void DrawTextStyled(int32_t Style, int32_t X, int32_t Y, const std::string& Text, const TFont& Font,
                    TColor EdgeColor, TABitmap& Dest) {
    TFont font = Font;
    if (Style == tsOutline) {
        font.Color = EdgeColor;
        static constexpr int32_t kAround[8][2] = {{1, 1},  {1, 0},  {1, -1}, {0, 1},
                                                  {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
        for (const auto& d : kAround)
            DrawTextHard(Dest, platform::WrapAdd(X, d[0]), platform::WrapAdd(Y, d[1]), font, Text);
    } else if (Style == tsShadow) {
        font.Color = EdgeColor;
        DrawTextHard(Dest, platform::WrapAdd(X, 1), platform::WrapAdd(Y, 1), font, Text);
    } else if (Style != tsPlain) {
        return;
    }
    font.Color = Font.Color;
    DrawTextHard(Dest, X, Y, font, Text);
}

void DrawStyledText(int32_t Style, TColor EdgeColor, TABitmap& Dest, int32_t X, int32_t Y,
                    const TFont& Font, const std::string& Text) {
    DrawTextStyled(Style, X, Y, Text, Font, EdgeColor, Dest);
}

void CanvasTextOut(TABitmap& Dest, int32_t X, int32_t Y, const std::string& Text) {
    if (!CanTakeText(Dest)) return;
    const Rgb c = FontRgb(Dest.Font);
    const platform::FontDesc desc = ToFontDesc(Dest.Font);
    const std::string utf8 = Utf8Of(Text);
    const platform::TextExtent extent = platform::MeasureText(desc, utf8);
    // Glyphs may overhang their cells a little (italics); the output is not cut at the extent.
    const int64_t margin = extent.height / 2;
    const Span cols = Visible(X - margin, extent.width + 2 * margin, Dest.Width());
    const Span rows = Visible(Y, extent.height + margin, Dest.Height());
    if (cols.Empty() || rows.Empty()) return;
    const int32_t left = static_cast<int32_t>(X - margin + cols.lo);
    const int32_t top = static_cast<int32_t>(Y + rows.lo);
    platform::InkMap ink(cols.hi - cols.lo, rows.hi - rows.lo);
    platform::RenderText(desc, utf8, static_cast<int32_t>(margin - cols.lo), -rows.lo,
                         platform::InkMode::Smooth, ink);
    for (int32_t i = 0; i < ink.Height(); ++i)
        for (int32_t j = 0; j < ink.Width(); ++j) {
            const int32_t k = ink.At(j, i);
            if (k == 0) continue;
            uint8_t* p = PixelAt(Dest, left + j, top + i);
            p[0] = static_cast<uint8_t>((p[0] * (255 - k) + c.blue * k) / 255);
            p[1] = static_cast<uint8_t>((p[1] * (255 - k) + c.green * k) / 255);
            p[2] = static_cast<uint8_t>((p[2] * (255 - k) + c.red * k) / 255);
            p[3] = 0;
        }
}
