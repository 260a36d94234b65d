#pragma once
// A frame's sprite draws, recorded in drawing order and then carried out band by band: every
// layer of a band of rows is drawn before the next band, so the back buffer's rows stay in the
// cache across the map, its overlays and the panels instead of going out to memory per layer.
// Each draw rule works pixel by pixel, so the bands give the very bytes of drawing each
// sprite whole in turn.
#include "engine/bitmap.h"

#include <cstdint>
#include <vector>

struct TSpriteDraw {
    enum class TKind : uint8_t {
        Fill,
        KeyedOnColour,
        AlphaOpacity,
        BlendKeyed,
        Blend,
        Copy,
        Keyed
    };
    TKind Kind = TKind::Fill;
    const TABitmap* Picture = nullptr; // none for a fill
    int32_t DestX = 0, DestY = 0, Width = 0, Height = 0, SrcX = 0, SrcY = 0;
    TColor Key = 0;
    TColor Back = 0; // the fill's colour, or the colour under a keyed picture
    int32_t Alpha = 255;
};

// A keyed layer over the background with a blended keyed layer of its size over it, at the
// same place (the map and its movement range), flattened into one opaque picture of the whole
// layer. Kept while neither picture nor any parameter changes, so the pair costs one copy a
// frame and scrolling both together does not make it again.
class TFlattenedLayers {
  public:
    // Whether the two draws are such a pair.
    static bool Pairs(const TSpriteDraw& under, const TSpriteDraw& over);
    // The flattened picture of a pair, made again only when something of it changed.
    const TABitmap& Picture(const TSpriteDraw& under, const TSpriteDraw& over);
    int32_t Builds() const { return builds_; }

  private:
    struct TKey {
        const TABitmap* Under = nullptr;
        const TABitmap* Over = nullptr;
        TPixelStamp UnderStamp, OverStamp;
        TColor UnderKey = 0, Back = 0, OverKey = 0;
        int32_t Alpha = 0;
        bool operator==(const TKey&) const = default;
    };
    TKey key_;
    TABitmap picture_;
    int32_t builds_ = 0;
};

class TSpriteDraws {
  public:
    void Add(const TSpriteDraw& draw) { draws_.push_back(draw); }
    bool Empty() const { return draws_.empty(); }
    // Every draw onto Dest, in the order added. The pictures must still hold what they held
    // when the draws were added. With layers, a leading pair of layers is drawn from there.
    void DrawOnto(TABitmap& Dest, TFlattenedLayers* Layers = nullptr) const;

  private:
    std::vector<TSpriteDraw> draws_;
};
