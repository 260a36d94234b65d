/*
 * Holds a picture's pixels in one shared buffer and replaces or rewrites that buffer as its size,
 * format or content changes. Operations that need new storage build it in a plain vector and hand
 * it to SetPixels, so other pictures sharing the old buffer keep it untouched. Writing through the
 * non-const ScanLine calls Unshare first when the buffer is shared. Changes to the pixels also go
 * through the state counter, so that an earlier stamp stops matching. In the fuzz build the rows
 * can come from an installed pool and return to it.
 */
#include "engine/bitmap.h"
#include "engine/pixel_kernels.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

TColor ColorToRGB(TColor color) {
    // Bit 31 marks a system colour, and then the low byte alone selects it: 0x80000005 gives white
    // and 0x8000000F gives grey 240.
    if ((color & 0x80000000u) == 0) return color & 0xFFFFFF;
    // The system colours the game can meet, at their usual default values.
    switch (color & 0xFF) {
    case 0x05: // window background
    case 0x0E: // highlighted text
        return clWhite;
    case 0x0F: // button face
        return RGBColor(240, 240, 240);
    case 0x10: // button shadow
        return RGBColor(160, 160, 160);
    case 0x0D: // highlight
        return RGBColor(0, 120, 215);
    default: // window text, button text, captions and the rest
        return clBlack;
    }
}

uint8_t ClampByte(int32_t v) {
    if (v > 255) return 255;
    if (v < 0) return 0;
    return static_cast<uint8_t>(v);
}

namespace {

int CheckedSide(int side) {
    if (side < 0) return 0;
    // Thrown before anything is allocated, and it also bounds the byte count: 16384 * 16384 * 4 is
    // 2^30.
    if (side > TABitmap::kMaxSide) throw std::length_error("bitmap side out of range");
    return side;
}

// One pixel from one format to another (bytes blue, green, red[, alpha]).
void ConvertPixel(const uint8_t* from, int fromBpp, uint8_t* to, int toBpp) {
    // Alpha starts at 0, so sources without an alpha byte come out opaque at 32 bits.
    uint8_t b, g, r, a = 0;
    if (fromBpp == 1) {
        b = g = r = from[0];
    } else {
        b = from[0];
        g = from[1];
        r = from[2];
        if (fromBpp == 4) a = from[3];
    }
    if (toBpp == 1) {
        to[0] = b;
        return;
    }
    to[0] = b;
    to[1] = g;
    to[2] = r;
    if (toBpp == 4) to[3] = a;
}

#if defined(GAME_FUZZ)
TPixelRowPool* InstalledPool = nullptr;
#endif

// Rows of the given size whose contents are left to the caller.
std::vector<uint8_t> UnsetPixels(std::size_t bytes) {
#if defined(GAME_FUZZ)
    // A result of another size means the pool has nothing fitting, and the ordinary allocation
    // below takes over.
    if (InstalledPool)
        if (std::vector<uint8_t> rows = InstalledPool->Take(bytes); rows.size() == bytes)
            return rows;
#endif
    return std::vector<uint8_t>(bytes);
}

std::vector<uint8_t> ZeroPixels(std::size_t bytes) {
#if defined(GAME_FUZZ)
    if (InstalledPool) {
        // Pool rows may hold old contents, so they are cleared here; a newly built vector is
        // already zero.
        std::vector<uint8_t> rows = UnsetPixels(bytes);
        std::fill(rows.begin(), rows.end(), uint8_t{0});
        return rows;
    }
#endif
    return std::vector<uint8_t>(bytes);
}

} // namespace

uint64_t TPixelState::NewId() {
    // Ids start at 1, so a default TPixelStamp with Id 0 never equals a picture's stamp. Relaxed
    // order is enough because only uniqueness matters; no other memory is published through the
    // counter.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void TABitmap::SetPixelFormat(TPixelFormat format) {
    // Leaving early keeps the stamp and the sharing, which makes Force32 free on a picture that is
    // already 32 bits.
    if (format == format_) return;
    state_.Changed();
    const int fromBpp = BytesPerPixel();
    const int toBpp = static_cast<int>(format);
    const size_t count = static_cast<size_t>(width_) * height_;
    std::vector<uint8_t> converted = UnsetPixels(count * toBpp);
    // The buffer may be null when there are no pixels, so it is touched only for a count above 0.
    const uint8_t* from = count > 0 ? pixels_->data() : nullptr;
    for (size_t i = 0; i < count; ++i)
        ConvertPixel(from + i * fromBpp, fromBpp, &converted[i * toBpp], toBpp);
    SetPixels(std::move(converted));
    // Set last, because BytesPerPixel reads format_ and the source step above needs the old one.
    format_ = format;
}

void TABitmap::Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    state_.Changed();
    const int bpp = BytesPerPixel();
    std::vector<uint8_t> resized = ZeroPixels(static_cast<size_t>(width) * height * bpp);
    // Going from 10x10 to 6x12 at 4 bytes copies 24 bytes of each of the 10 old rows; rows 10 and
    // 11 stay zero.
    const size_t keepBytes = static_cast<size_t>(std::min(width, width_)) * bpp;
    const int keepRows = std::min(height, height_);
    // The const reference selects the read-only ScanLine; the other one would copy a shared buffer
    // that is about to be replaced.
    const TABitmap& old = *this;
    for (int y = 0; y < keepRows && keepBytes > 0; ++y)
        std::memcpy(&resized[static_cast<size_t>(y) * width * bpp], old.ScanLine(y), keepBytes);
    SetPixels(std::move(resized));
    width_ = width;
    height_ = height;
}

#if defined(GAME_FUZZ)
void InstallPixelRowPool(TPixelRowPool* pool) {
    InstalledPool = pool;
}
#endif

// Needs a non-null buffer, which ScanLine ensures by calling it only when the use count is above
// 1. The other owners keep the old buffer.
void TABitmap::Unshare() {
#if defined(GAME_FUZZ)
    if (InstalledPool) {
        std::vector<uint8_t> own = UnsetPixels(pixels_->size());
        std::copy(pixels_->begin(), pixels_->end(), own.begin());
        SetPixels(std::move(own));
        return;
    }
#endif
    pixels_ = std::make_shared<std::vector<uint8_t>>(*pixels_);
}

// Drops this picture's hold on its old buffer and owns the new one alone. Sides, format and stamp
// are left to the caller, which must keep them in step with the buffer's size.
void TABitmap::SetPixels(std::vector<uint8_t>&& pixels) {
#if defined(GAME_FUZZ)
    if (TPixelRowPool* pool = InstalledPool) {
        // The deleter remembers the pool in use now, so the rows go back there even if another
        // pool is installed later.
        pixels_ = std::shared_ptr<std::vector<uint8_t>>(new std::vector<uint8_t>(std::move(pixels)),
                                                        [pool](std::vector<uint8_t>* rows) {
                                                            pool->Give(std::move(*rows));
                                                            delete rows;
                                                        });
        return;
    }
#endif
    pixels_ = std::make_shared<std::vector<uint8_t>>(std::move(pixels));
}

void TABitmap::SetWidth(int width) {
    Resize(CheckedSide(width), height_);
}
void TABitmap::SetHeight(int height) {
    Resize(width_, CheckedSide(height));
}

void TABitmap::SetSize(int width, int height) {
    Force32();
    SetWidth(width);
    SetHeight(height);
}

void TABitmap::TakePixels(int width, int height, std::vector<uint8_t>&& pixels) {
    width = CheckedSide(width);
    height = CheckedSide(height);
    // Checked before any member changes, so a refused buffer leaves the picture as it was.
    if (pixels.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("pixels do not fill the bitmap");
    state_.Changed();
    SetPixels(std::move(pixels));
    width_ = width;
    height_ = height;
    format_ = TPixelFormat::pf32bit;
}

void TABitmap::Assign(const TABitmap& other) {
    // The assignment shares the other picture's pixels; Force32 then makes a separate buffer only
    // if the format has to change.
    if (&other != this) *this = other;
    Force32();
}

void TABitmap::GetRGB(int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    if (!Contains(x, y) || format_ == TPixelFormat::pf8bit) {
        // At 8 bits a column is also a byte offset, and its single value is returned as grey.
        red = green = blue = Contains(x, y) ? ScanLine(y)[x] : 0;
        return;
    }
    const uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * BytesPerPixel();
    blue = p[0];
    green = p[1];
    red = p[2];
}

void TABitmap::GetColor(int x, int y, TColor& color) const {
    color = GetColor(x, y);
}

TColor TABitmap::GetColor(int x, int y) const {
    uint8_t r, g, b;
    GetRGB(x, y, r, g, b);
    return RGBColor(r, g, b);
}

uint8_t TABitmap::GetAlpha(int x, int y) const {
    if (!Contains(x, y) || format_ != TPixelFormat::pf32bit) return 0;
    return ScanLine(y)[static_cast<size_t>(x) * 4 + 3];
}

void TABitmap::SetPixel(int x, int y, TColor color, uint8_t alpha) {
    if (!Contains(x, y) || format_ != TPixelFormat::pf32bit) return;
    // System colours must be resolved before the split, or their index would be stored as a red
    // value.
    color = ColorToRGB(color);
    uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * 4;
    p[0] = ColorBlue(color);
    p[1] = ColorGreen(color);
    p[2] = ColorRed(color);
    p[3] = alpha;
}

// Clears only the fourth byte of each pixel, the transparency, after Force32 has made sure that
// there is one.
void MakeOpaque(TABitmap& picture) {
    picture.Force32();
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            row[4 * x + 3] = 0;
    }
}

void TABitmap::Fill(uint8_t red, uint8_t green, uint8_t blue, uint8_t opacity) {
    if (!NotEmpty() || format_ != TPixelFormat::pf32bit) return;
    state_.Changed();
    // Opacity is turned into transparency: 255 stores alpha 0, and 200 stores 55.
    const uint8_t bytes[4] = {blue, green, red, static_cast<uint8_t>(255 - opacity)};
    uint32_t pixel = 0;
    std::memcpy(&pixel, bytes, 4);
    // Every pixel is written: a picture that shares its pixels takes new ones, not a copy.
    if (pixels_.use_count() > 1) SetPixels(UnsetPixels(pixels_->size()));
    // Rows are reached through pixels_ directly because the change is already counted and the
    // sharing already ended above.
    for (int y = 0; y < height_; ++y)
        pixel_kernels::FillRow(pixels_->data() + static_cast<size_t>(y) * width_ * 4, width_,
                               pixel);
}
