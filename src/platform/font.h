#pragma once
// The font rasteriser: the port's stand-in for the system's text output. Faces are found through
// the game's own fontconfig file and drawn with FreeType as ink coverage, which the engine turns
// into pixels of its pictures. Text here is UTF-8; the engine converts its CP932 bytes first.
//
// Metrics follow the Windows font rules: a positive height is the cell height, a negative one the
// character (em) height, and a text's extent is the sum of its advances by the cell height.
// Every glyph is either half-width or full-width, and a half-width advance is exactly half a
// full-width one, because the game pads and wraps its texts by byte counts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FontDesc {
    std::string family; // UTF-8 face name; empty or unknown names give the game's gothic
    int32_t height = -11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct TextExtent {
    int32_t width = 0;
    int32_t height = 0;
};

// Ink coverage of a scratch area: 0 is blank paper, 255 full ink.
class InkMap {
  public:
    InkMap() = default;
    InkMap(int32_t width, int32_t height);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint8_t At(int32_t x, int32_t y) const { return cover_[Index(x, y)]; }
    // Adds coverage; pixels outside the map are ignored.
    void Mark(int32_t x, int32_t y, uint8_t cover);
    // Adds a run of coverage values starting at (x, y), clipped to the map.
    void MarkRun(int32_t x, int32_t y, const uint8_t* cover, int32_t count);
    const uint8_t* Row(int32_t y) const { return cover_.data() + Index(0, y); }

  private:
    std::size_t Index(int32_t x, int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> cover_;
};

// Smooth: greyscale antialiased glyphs. Mono: hard one-bit glyphs, as the system drew its small
// Japanese text.
enum class InkMode { Smooth, Mono };

TextExtent MeasureText(const FontDesc& font, std::string_view utf8);

// Draws the text with the top left of its cell at (x, y); what falls outside the map is clipped.
void RenderText(const FontDesc& font, std::string_view utf8, int32_t x, int32_t y, InkMode mode,
                InkMap& ink);

// The font file a description resolves to (empty when no face could be found at all).
std::string FontFileFor(const FontDesc& font);

// The em size in pixels that a height asks for.
int32_t FontPixelSize(const FontDesc& font);

// The platform's rounding multiply-divide (halves away from zero), used for point sizes.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

} // namespace platform
