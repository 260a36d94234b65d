#include "engine/sprite_draws.h"
#include <cstdlib>

#include "engine/canvas.h"
#include "engine/pixel_kernels.h"

#include <algorithm>

namespace {

// 64 rows of the window are 200 KB: the band and the rows of its sources stay in the core's
// own cache while every layer is drawn over them, in few enough pieces per sprite.
constexpr int32_t kBandRows = 64;
// Below this many pixels a draw is cheaper to make than to test against the panels over it.
constexpr int64_t kOcclusionArea = 32 * 1024;

using TKind = TSpriteDraw::TKind;

struct TSpan {
    int64_t Left, Top, Right, Bottom;
};

// Where a plain copy writes, clipped as the copy clips; empty when it writes nothing. Every
// byte there is replaced, so nothing drawn earlier under it can show.
TSpan CopiedSpan(const TSpriteDraw& d, const TABitmap& dest) {
    const TCopyClip c =
        ClipCopyRect(dest, d.DestX, d.DestY, d.Width, d.Height, *d.Picture, d.SrcX, d.SrcY);
    if (c.Empty()) return {0, 0, 0, 0};
    return {c.DestX, c.DestY, c.DestX + c.Width, c.DestY + c.Height};
}

// One draw narrowed to the columns left..right and rows top..bottom of the destination.
void DrawPart(const TSpriteDraw& d, TABitmap& dest, int64_t left, int64_t right, int64_t top,
              int64_t bottom) {
    if (d.Kind == TKind::Fill) {
        // TABitmap::Fill's pixel at full opacity: alpha byte 0, as the rectangle fill writes.
        CanvasFillRect(dest, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                       static_cast<int>(bottom), d.Back);
        return;
    }
    const int64_t x0 = std::max<int64_t>(d.DestX, left);
    const int64_t x1 = std::min<int64_t>(int64_t{d.DestX} + d.Width, right);
    const int64_t y0 = std::max<int64_t>(d.DestY, top);
    const int64_t y1 = std::min<int64_t>(int64_t{d.DestY} + d.Height, bottom);
    if (x1 <= x0 || y1 <= y0) return;
    const int32_t x = static_cast<int32_t>(x0), w = static_cast<int32_t>(x1 - x0);
    const int32_t y = static_cast<int32_t>(y0), h = static_cast<int32_t>(y1 - y0);
    const int32_t sx = static_cast<int32_t>(int64_t{d.SrcX} + (x0 - d.DestX));
    const int32_t sy = static_cast<int32_t>(int64_t{d.SrcY} + (y0 - d.DestY));
    const TABitmap& pic = *d.Picture;
    switch (d.Kind) {
    case TKind::KeyedOnColour:
        pic.DrawKeyedOnColour(x, y, w, h, sx, sy, dest, d.Key, d.Back);
        break;
    case TKind::AlphaOpacity:
        pic.DrawAlphaOpacity(x, y, w, h, sx, sy, dest, d.Alpha);
        break;
    case TKind::BlendKeyed:
        pic.DrawBlendKeyed(x, y, w, h, sx, sy, dest, d.Key, d.Alpha);
        break;
    case TKind::Blend:
        pic.DrawBlend(x, y, w, h, sx, sy, dest, d.Alpha);
        break;
    case TKind::Copy:
        CanvasCopyRect(dest, x, y, w, h, pic, sx, sy);
        break;
    case TKind::Keyed:
        pic.DrawKeyed(x, y, w, h, sx, sy, dest, d.Key);
        break;
    case TKind::Fill:
        break;
    }
}

struct TOccluder {
    std::size_t Index; // of the copy in the draw list
    TSpan Span;
};

// Narrows left..right by the copies drawn later that cover every row top..bottom at either end.
void TrimByOccluders(const std::vector<TOccluder>& occluders, std::size_t after, int64_t top,
                     int64_t bottom, int64_t& left, int64_t& right) {
    for (bool moved = true; moved && left < right;) {
        moved = false;
        for (const TOccluder& o : occluders) {
            if (o.Index <= after || o.Span.Top > top || o.Span.Bottom < bottom) continue;
            if (o.Span.Left <= left && left < o.Span.Right) left = o.Span.Right, moved = true;
            if (o.Span.Left < right && right <= o.Span.Right) right = o.Span.Left, moved = true;
        }
    }
}

// One large draw in the rows top..bottom, leaving out the columns that later copies replace.
// The rows are cut where a copy begins or ends, so each piece is trimmed by whole copies.
void DrawUnoccluded(const std::vector<TSpriteDraw>& draws, std::size_t i,
                    const std::vector<TOccluder>& occluders, TABitmap& dest, int64_t top,
                    int64_t bottom) {
    std::vector<int64_t> cuts{top, bottom};
    for (const TOccluder& o : occluders) {
        if (o.Index <= i) continue;
        if (o.Span.Top > top && o.Span.Top < bottom) cuts.push_back(o.Span.Top);
        if (o.Span.Bottom > top && o.Span.Bottom < bottom) cuts.push_back(o.Span.Bottom);
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
        if (cuts[c] == cuts[c + 1]) continue;
        int64_t left = 0, right = dest.Width();
        TrimByOccluders(occluders, i, cuts[c], cuts[c + 1], left, right);
        if (left < right) DrawPart(draws[i], dest, left, right, cuts[c], cuts[c + 1]);
    }
}

int64_t Area(const TSpriteDraw& d, const TABitmap& dest) {
    if (d.Kind == TKind::Fill) return int64_t{dest.Width()} * dest.Height();
    return int64_t{std::max(d.Width, 0)} * std::max(d.Height, 0);
}

void DrawInBands(const std::vector<TSpriteDraw>& draws, TABitmap& dest) {
    std::vector<TOccluder> occluders;
    for (std::size_t i = 0; i < draws.size(); ++i)
        if (draws[i].Kind == TKind::Copy) {
            const TSpan s = CopiedSpan(draws[i], dest);
            if (s.Right > s.Left) occluders.push_back({i, s});
        }
    std::vector<bool> large(draws.size());
    for (std::size_t i = 0; i < draws.size(); ++i)
        large[i] = !occluders.empty() && Area(draws[i], dest) >= kOcclusionArea;
    for (int32_t top = 0; top < dest.Height(); top += kBandRows) {
        const int32_t bottom = std::min(top + kBandRows, dest.Height());
        for (std::size_t i = 0; i < draws.size(); ++i) {
            if (large[i])
                DrawUnoccluded(draws, i, occluders, dest, top, bottom);
            else
                DrawPart(draws[i], dest, 0, dest.Width(), top, bottom);
        }
    }
}

} // namespace

bool TFlattenedLayers::Pairs(const TSpriteDraw& under, const TSpriteDraw& over) {
    if (under.Kind != TKind::KeyedOnColour || over.Kind != TKind::BlendKeyed) return false;
    const TABitmap& a = *under.Picture;
    const TABitmap& b = *over.Picture;
    return a.HasPixels() && a.PixelFormat() == TPixelFormat::pf32bit &&
           b.PixelFormat() == TPixelFormat::pf32bit && a.Width() == b.Width() &&
           a.Height() == b.Height() && under.DestX == over.DestX && under.DestY == over.DestY &&
           under.Width == over.Width && under.Height == over.Height && under.SrcX == over.SrcX &&
           under.SrcY == over.SrcY;
}

const TABitmap& TFlattenedLayers::Picture(const TSpriteDraw& under, const TSpriteDraw& over) {
    const TKey key{under.Picture,
                   over.Picture,
                   under.Picture->Stamp(),
                   over.Picture->Stamp(),
                   under.Key,
                   under.Back,
                   over.Key,
                   over.Alpha};
    if (key == key_) return picture_;
    const int w = under.Picture->Width(), h = under.Picture->Height();
    picture_.SetSize(w, h);
    under.Picture->DrawKeyedOnColour(0, 0, w, h, 0, 0, picture_, under.Key, under.Back);
    over.Picture->DrawBlendKeyed(0, 0, w, h, 0, 0, picture_, over.Key, over.Alpha);
    key_ = key;
    ++builds_;
    return picture_;
}

void TSpriteDraws::DrawOnto(TABitmap& Dest, TFlattenedLayers* Layers) const {
    if (!Layers || draws_.size() < 2 || !TFlattenedLayers::Pairs(draws_[0], draws_[1])) {
        DrawInBands(draws_, Dest);
        return;
    }
    std::vector<TSpriteDraw> draws(draws_.begin() + 1, draws_.end());
    draws[0] = draws_[0];
    draws[0].Kind = TKind::Copy;
    draws[0].Picture = &Layers->Picture(draws_[0], draws_[1]);
    DrawInBands(draws, Dest);
}
