// Windows bitmap files, read and written by the game itself: uncompressed 8-bit (with palette),
// 24-bit and 32-bit, the kinds the game's pictures and rule images use.
#include "platform/picture.h"

#include <cstring>

namespace platform {
namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

bool Fail(Picture& out, std::string& error, const char* why) {
    out = Picture{};
    error = std::string("BMP: ") + why;
    return false;
}

} // namespace

bool DecodeBmp(std::span<const uint8_t> data, Picture& out, std::string& error) {
    out = Picture{};
    const std::size_t size = data.size();
    const uint8_t* p = data.data();
    if (size < kFileHeaderSize + 12 || p[0] != 'B' || p[1] != 'M')
        return Fail(out, error, "not a bitmap file");
    const std::size_t pixelOffset = U32(p + 10);
    const std::size_t infoSize = U32(p + 14);
    if (infoSize < 40 || infoSize > size || kFileHeaderSize + infoSize > size)
        return Fail(out, error, "unsupported or truncated header");
    const int32_t width = static_cast<int32_t>(U32(p + 18));
    const int32_t rawHeight = static_cast<int32_t>(U32(p + 22));
    const uint16_t bits = U16(p + 28);
    const uint32_t compression = U32(p + 30);
    uint32_t paletteCount = U32(p + 46);
    if (rawHeight == INT32_MIN) return Fail(out, error, "bad height");
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (!PictureSizeAllowed(width, height)) return Fail(out, error, "bad or too large size");
    if (bits != 8 && bits != 24 && bits != 32) return Fail(out, error, "unsupported bit depth");
    if (compression != kBiRgb && !(compression == kBiBitfields && bits == 32))
        return Fail(out, error, "compressed bitmaps are not supported");

    uint8_t palette[256][4] = {};
    if (bits == 8) {
        if (paletteCount == 0 || paletteCount > 256) paletteCount = 256;
        const std::size_t paletteAt = kFileHeaderSize + infoSize;
        if (paletteAt + 4u * paletteCount > size) return Fail(out, error, "truncated palette");
        std::memcpy(palette, p + paletteAt, 4u * paletteCount);
    }
    // Bit fields: only the usual B, G, R (and A) byte layout is taken.
    if (compression == kBiBitfields) {
        if (kFileHeaderSize + 40 + 12 > size) return Fail(out, error, "truncated bit fields");
        const uint8_t* masks = p + kFileHeaderSize + 40;
        if (U32(masks) != 0x00FF0000 || U32(masks + 4) != 0x0000FF00 ||
            U32(masks + 8) != 0x000000FF)
            return Fail(out, error, "unsupported bit fields");
    }

    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (pixelOffset > size || stride * static_cast<std::size_t>(height) > size - pixelOffset)
        return Fail(out, error, "truncated pixel data");

    out.Resize(width, static_cast<int>(height));
    for (int y = 0; y < out.Height; ++y) {
        const int fileRow = topDown ? y : out.Height - 1 - y;
        const uint8_t* src = p + pixelOffset + stride * static_cast<std::size_t>(fileRow);
        uint8_t* dst = out.Row(y);
        for (int x = 0; x < width; ++x, dst += 4) {
            if (bits == 8) {
                const uint8_t* c = palette[src[x]];
                dst[0] = c[0], dst[1] = c[1], dst[2] = c[2], dst[3] = 0;
            } else if (bits == 24) {
                const uint8_t* c = src + 3 * x;
                dst[0] = c[0], dst[1] = c[1], dst[2] = c[2], dst[3] = 0;
            } else {
                std::memcpy(dst, src + 4 * x, 4);
            }
        }
    }
    return true;
}

std::vector<uint8_t> EncodeBmp(const Picture& picture, int bitsPerPixel) {
    if (picture.Empty() || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        picture.Pixels.size() < static_cast<std::size_t>(picture.Width) * picture.Height * 4)
        return {};
    const std::size_t stride =
        ((static_cast<std::size_t>(picture.Width) * bitsPerPixel + 31) / 32) * 4;
    const std::size_t pixelBytes = stride * picture.Height;
    const uint32_t offset = kFileHeaderSize + 40;
    std::vector<uint8_t> out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(offset + pixelBytes));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(picture.Width));
    Put32(out, static_cast<uint32_t>(picture.Height)); // bottom-up, as Windows writes it
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bitsPerPixel));
    Put32(out, kBiRgb);
    Put32(out, static_cast<uint32_t>(pixelBytes));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = picture.Height - 1; y >= 0; --y) {
        const uint8_t* src = picture.Row(y);
        std::size_t written = 0;
        for (int x = 0; x < picture.Width; ++x) {
            const int n = bitsPerPixel / 8;
            out.insert(out.end(), src + 4 * x, src + 4 * x + n);
            written += n;
        }
        out.insert(out.end(), stride - written, 0);
    }
    return out;
}

} // namespace platform
