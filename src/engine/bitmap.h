#pragma once
// TABitmap: every picture the game draws, and the compositor's back buffer. Kept at 32 bits per
// pixel, bytes blue, green, red, alpha in memory; the alpha byte is a transparency (0 opaque,
// 255 fully transparent), while every opacity argument runs the other way (255 covers).
// Mask pictures pass through 24 bits and rule images are 8 bits, one byte per pixel.
#include "engine/font.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A colour as one value: red + green * 256 + blue * 65536. Values with the top bit set are
// system colours, resolved by ColorToRGB.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLime = 0x00FF00; // the colour key of the game's pictures
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clBtnFace = 0x8000000F;

// Resolves a system colour to its RGB value; plain colours come back unchanged (top byte cleared).
TColor ColorToRGB(TColor color);
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr uint8_t ColorRed(TColor c) {
    return uint8_t(c);
}
constexpr uint8_t ColorGreen(TColor c) {
    return uint8_t(c >> 8);
}
constexpr uint8_t ColorBlue(TColor c) {
    return uint8_t(c >> 16);
}

uint8_t ClampByte(int32_t v);

enum class TPixelFormat { pf8bit = 1, pf24bit = 3, pf32bit = 4 };

// Names one state of a picture's pixels. A stamp seen once comes back only while the picture
// still holds those very pixels: the identity is renewed whenever a picture is copied or moved
// (both sides), and the count goes up with every access that may write.
struct TPixelStamp {
    uint64_t Id = 0;
    uint64_t Changes = 0;
    bool operator==(const TPixelStamp&) const = default;
};

class TPixelState {
  public:
    TPixelState() : id_(NewId()) {}
    TPixelState(const TPixelState&) : id_(NewId()) {}
    TPixelState(TPixelState&& other) noexcept : id_(NewId()) { other.Renew(); }
    TPixelState& operator=(const TPixelState&) {
        Renew();
        return *this;
    }
    TPixelState& operator=(TPixelState&& other) noexcept {
        Renew();
        other.Renew();
        return *this;
    }
    ~TPixelState() = default;

    void Changed() { ++changes_; }
    TPixelStamp Stamp() const { return {id_, changes_}; }

  private:
    void Renew() {
        id_ = NewId();
        changes_ = 0;
    }
    static uint64_t NewId();

    uint64_t id_;
    uint64_t changes_ = 0;
};

class TABitmap {
  public:
    // Pictures come from data files; a side beyond this is refused rather than allocated.
    static constexpr int kMaxSide = 16384;

    TABitmap() = default;
    // Virtual so a sprite can tell a loaded picture (which may carry a mask) from a plain one.
    virtual ~TABitmap() = default;
    TABitmap(const TABitmap&) = default;
    TABitmap(TABitmap&&) = default;
    TABitmap& operator=(const TABitmap&) = default;
    TABitmap& operator=(TABitmap&&) = default;

    // The canvas font: what text drawn onto this picture with its own font uses.
    TFont Font;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TPixelFormat PixelFormat() const { return format_; }
    int BytesPerPixel() const { return static_cast<int>(format_); }
    size_t RowBytes() const { return static_cast<size_t>(width_) * BytesPerPixel(); }

    // Changing the format converts the pixels: 24 -> 32 gives alpha 0, 32 -> 24 drops alpha,
    // 8 bits keeps the blue byte (a rule image's byte value), 8 -> more gives grey.
    void SetPixelFormat(TPixelFormat format);
    void Force32() { SetPixelFormat(TPixelFormat::pf32bit); }
    // Sizes below 0 count as 0; above kMaxSide throws std::length_error. The picture keeps
    // its top-left content; new pixels are zero.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height); // Force32, then width, then height
    // Becomes a 32-bit picture of width x height that takes over the pixels (four bytes each,
    // row by row from the top) without copying them; the canvas font stays.
    void TakePixels(int width, int height, std::vector<uint8_t>&& pixels);
    // Takes over another picture (its pixels and canvas font) and sets itself to 32 bits, as
    // every assignment from another graphic does.
    void Assign(const TABitmap& other);
    bool NotEmpty() const { return width_ > 0; }
    // Width and height both above 0: nothing to draw otherwise.
    bool HasPixels() const { return width_ > 0 && height_ > 0; }

    // Row y from the top; the caller keeps y inside 0..Height()-1. Writing goes through the
    // non-const row only, which counts as a change. A copy shares its pixels with the picture
    // it was copied from until either writes: the writer takes a copy of its own first, so a
    // row pointer stays valid only until the picture is copied or written through again.
    uint8_t* ScanLine(int y) {
        state_.Changed();
        if (pixels_.use_count() > 1) Unshare();
        return Row(y);
    }
    const uint8_t* ScanLine(int y) const { return Row(y); }
    TPixelStamp Stamp() const { return state_.Stamp(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Pixel reads of a 32-bit picture. A point outside the picture reads as 0 (black, opaque).
    void GetRGB(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    void GetColor(int x, int y, TColor& color) const;
    TColor GetColor(int x, int y) const;
    uint8_t GetAlpha(int x, int y) const;
    // Writes one pixel (blue, green, red, alpha) of a 32-bit picture; outside does nothing.
    void SetPixel(int x, int y, TColor color, uint8_t alpha = 0);

    // Every pixel becomes (blue, green, red, 255 - opacity).
    void Fill(uint8_t red, uint8_t green, uint8_t blue, uint8_t opacity);

    // The drawing routines: this picture is the source, Dest the destination. The rectangle is
    // clipped to both pictures. Opacities are clamped to the range their formula allows.
    void DrawKeyed(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY, TABitmap& Dest,
                   TColor KeyColor) const;
    // DrawKeyed onto the rectangle as if it had been filled with Back (alpha byte 0) first, in
    // one pass that never reads Dest.
    void DrawKeyedOnColour(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                           TABitmap& Dest, TColor KeyColor, TColor Back) const;
    void DrawBlend(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY, TABitmap& Dest,
                   int Opacity) const; // 0..256
    void DrawBlend2(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY, TABitmap& Dest,
                    int Opacity) const;
    void DrawBlendKeyed(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                        TABitmap& Dest, TColor KeyColor, int Opacity) const; // 0..255
    void DrawAlpha(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                   TABitmap& Dest) const;
    void DrawAlphaOpacity(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                          TABitmap& Dest, int Opacity) const; // 0..255
    // Rule: an 8-bit rule image read at the destination's positions. Shift 0..8.
    void DrawRuleTransition(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY,
                            const TABitmap& Rule, TABitmap& Dest, int Progress, int Shift) const;

  private:
    void Resize(int width, int height);
    uint8_t* Row(int y) const {
        return pixels_ ? pixels_->data() + static_cast<size_t>(y) * RowBytes() : nullptr;
    }
    void Unshare();
    void SetPixels(std::vector<uint8_t>&& pixels);

    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_ = TPixelFormat::pf32bit;
    // Shared between copies: loading a kept picture or adding one to a screen's list copies
    // no pixels. Null while the picture has never had any.
    std::shared_ptr<std::vector<uint8_t>> pixels_;
    TPixelState state_;
};

#if defined(GAME_FUZZ)
// Where the pictures' pixel rows come from and go to, which only the fuzz build lets a harness
// choose: the game allocates and frees them as any vector.
class TPixelRowPool {
  public:
    virtual ~TPixelRowPool() = default;
    // Rows of exactly `bytes`, their contents unset; any other size (none) when it has none.
    virtual std::vector<uint8_t> Take(std::size_t bytes) = 0;
    // The rows of a picture that went; it may keep them. Called after any static may have gone.
    virtual void Give(std::vector<uint8_t>&& rows) = 0;
};
// Every picture made from then on takes and gives back its rows there; the pool outlives them.
void InstallPixelRowPool(TPixelRowPool* pool);
#endif

// Clips a drawing rectangle to a destination of DestWidth x DestHeight; false when nothing of
// it is visible (the values are then unchanged).
bool ClipDrawRect(int& SrcX, int& SrcY, int& Width, int& Height, int& DestX, int& DestY,
                  int DestWidth, int DestHeight);

// Dest becomes a 32-bit copy of Colour whose alpha bytes are Mask's blue bytes (Mask is set
// to 24 bits). Pixels the mask does not cover stay opaque. Dest may be Colour or Mask.
void CombineMask(TABitmap& Colour, TABitmap& Mask, TABitmap& Dest);
// Sets the picture to 32 bits with every alpha byte 0 (opaque); the colours stay.
void MakeOpaque(TABitmap& picture);
// Dest becomes an 8-bit rule image of Source's blue bytes; Source is set to 24 bits.
// Dest may be Source.
void To8Bit(TABitmap& Source, TABitmap& Dest);
