// Windows bitmap files, read and written by the game itself. The reader takes every usual kind:
// 1, 4 and 8 bits with a palette (8 and 4 also run-length coded), 16 bits (5-5-5 or bit fields),
// 24 bits, 32 bits (plain or bit fields), bottom-up or top-down, and the old 12-byte core header.
#include "platform/picture.h"

#include <algorithm>
#include <bit>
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
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;

bool Fail(Picture& out, std::string& error, const char* why) {
    out = Picture{};
    error = std::string("BMP: ") + why;
    return false;
}

// Palette entries as B, G, R; those past the file's own entries stay black.
using Palette = uint8_t[256][3];

void PutColour(uint8_t* dst, const uint8_t* bgr) {
    dst[0] = bgr[0], dst[1] = bgr[1], dst[2] = bgr[2], dst[3] = 0;
}

// One colour of a bit-fields pixel: its mask, the mask's lowest bit and the bits it spans.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        bits = std::bit_width(m >> shift);
    }
    // The value widened to 0..255 by repeating its high bits (5 bits abcde: abcdeabc).
    uint8_t Of(uint32_t pixel) const {
        if (bits == 0) return 0;
        const uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
        uint32_t out = 0;
        int s = 8 - bits;
        for (; s > 0; s -= bits)
            out |= v << s;
        return static_cast<uint8_t>(out | (v >> -s));
    }
};

struct Fields {
    Channel red, green, blue, alpha;
};

// Run-length coded rows, bottom-up, from at to end. Runs past a row's end or the picture are cut
// off; pixels no run reaches keep palette entry 0, as in a picture whose indexes start at 0.
// False when a run or escape is cut by the end of the data.
bool DecodeRle(const uint8_t* at, const uint8_t* end, bool four, const Palette& palette,
               Picture& out) {
    for (std::size_t i = 0; i < out.Pixels.size(); i += 4)
        PutColour(&out.Pixels[i], palette[0]);
    int64_t x = 0, y = 0;
    // Count pixels from x on; only those inside the row are written.
    auto run = [&](unsigned count, auto index) {
        const int64_t n = std::clamp<int64_t>(out.Width - x, 0, count);
        for (int64_t i = 0; i < n; ++i)
            PutColour(out.Row(out.Height - 1 - static_cast<int>(y)) + 4 * (x + i),
                      palette[index(static_cast<unsigned>(i))]);
        x += count;
    };
    while (y < out.Height) {
        if (end - at < 2) return at == end; // data that ends without its end mark stands
        const unsigned count = at[0], code = at[1];
        at += 2;
        if (count > 0) { // a run of one index, or of two alternating in RLE4
            run(count, [&](unsigned i) { return four ? (i % 2 ? code & 15 : code >> 4) : code; });
        } else if (code == 0) { // end of line
            x = 0, ++y;
        } else if (code == 1) { // end of bitmap
            break;
        } else if (code == 2) { // move right and up
            if (end - at < 2) return false;
            x += at[0], y += at[1];
            at += 2;
        } else { // code indexes as they are, padded to a 16-bit word
            const std::size_t bytes = four ? (code + 1) / 2 : code;
            if (static_cast<std::size_t>(end - at) < bytes) return false;
            run(code, [&](unsigned i) {
                return four ? (i % 2 ? at[i / 2] & 15 : at[i / 2] >> 4) : at[i];
            });
            at += bytes + (bytes % 2 != 0 && at + bytes < end);
        }
    }
    return true;
}

} // namespace

bool DecodeBmp(std::span<const uint8_t> data, Picture& out, std::string& error) {
    out = Picture{};
    const std::size_t size = data.size();
    const uint8_t* p = data.data();
    if (size < kFileHeaderSize + kCoreHeaderSize || p[0] != 'B' || p[1] != 'M')
        return Fail(out, error, "not a bitmap file");
    const std::size_t pixelOffset = U32(p + 10);
    const std::size_t infoSize = U32(p + 14);
    const bool core = infoSize == kCoreHeaderSize;
    if ((!core && infoSize < kInfoHeaderSize) || infoSize > size ||
        kFileHeaderSize + infoSize > size)
        return Fail(out, error, "unsupported or truncated header");
    const int32_t width = core ? U16(p + 18) : static_cast<int32_t>(U32(p + 18));
    const int32_t rawHeight = core ? U16(p + 20) : static_cast<int32_t>(U32(p + 22));
    const uint16_t bits = core ? U16(p + 24) : U16(p + 28);
    const uint32_t compression = core ? kBiRgb : U32(p + 30);
    uint32_t paletteCount = core ? 0 : U32(p + 46);
    if (rawHeight == INT32_MIN) return Fail(out, error, "bad height");
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (!PictureSizeAllowed(width, height)) return Fail(out, error, "bad or too large size");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(out, error, "unsupported bit depth");
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    if (!(compression == kBiRgb || (compression == kBiRle8 && bits == 8) ||
          (compression == kBiRle4 && bits == 4) ||
          (compression == kBiBitfields && (bits == 16 || bits == 32))))
        return Fail(out, error, "unsupported compression for its bit depth");
    if (rle && topDown) return Fail(out, error, "top-down run-length coded bitmap");

    Palette palette = {};
    if (bits <= 8) {
        if (paletteCount == 0 || paletteCount > (1u << bits)) paletteCount = 1u << bits;
        const std::size_t entry = core ? 3 : 4;
        const std::size_t paletteAt = kFileHeaderSize + infoSize;
        if (paletteAt + entry * paletteCount > size) return Fail(out, error, "truncated palette");
        for (uint32_t i = 0; i < paletteCount; ++i)
            std::memcpy(palette[i], p + paletteAt + entry * i, 3);
    }
    // Plain 16-bit pixels are 5-5-5; a 32-bit file's fourth byte is taken as it is unless its
    // masks say otherwise.
    Fields fields = bits == 32
                        ? Fields{Channel(0x00FF0000), Channel(0x0000FF00), Channel(0x000000FF),
                                 Channel(0xFF000000)}
                        : Fields{Channel(0x7C00), Channel(0x03E0), Channel(0x001F), Channel()};
    if (compression == kBiBitfields) {
        // After a 40-byte header, else inside the header, at the same place.
        if (kFileHeaderSize + kInfoHeaderSize + 12 > size)
            return Fail(out, error, "truncated bit fields");
        const uint8_t* masks = p + kFileHeaderSize + kInfoHeaderSize;
        const uint32_t r = U32(masks), g = U32(masks + 4), b = U32(masks + 8);
        uint32_t a = infoSize >= kInfoHeaderSize + 16 ? U32(masks + 12) : 0;
        if (bits != 32)
            a = 0;
        else if (a == 0 && ((r | g | b) >> 24) == 0)
            a = 0xFF000000;
        fields = {Channel(r), Channel(g), Channel(b), Channel(a)};
    }
    const bool plain32 = bits == 32 && fields.red.mask == 0x00FF0000 &&
                         fields.green.mask == 0x0000FF00 && fields.blue.mask == 0x000000FF &&
                         fields.alpha.mask == 0xFF000000;

    if (pixelOffset > size) return Fail(out, error, "truncated pixel data");
    if (rle) {
        out.Resize(width, static_cast<int>(height));
        if (!DecodeRle(p + pixelOffset, p + size, compression == kBiRle4, palette, out))
            return Fail(out, error, "run-length data cut short");
        return true;
    }
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    if (stride * static_cast<std::size_t>(height) > size - pixelOffset)
        return Fail(out, error, "truncated pixel data");

    out.Resize(width, static_cast<int>(height));
    for (int y = 0; y < out.Height; ++y) {
        const int fileRow = topDown ? y : out.Height - 1 - y;
        const uint8_t* src = p + pixelOffset + stride * static_cast<std::size_t>(fileRow);
        uint8_t* dst = out.Row(y);
        if (plain32) {
            std::memcpy(dst, src, 4 * static_cast<std::size_t>(width));
            continue;
        }
        for (int x = 0; x < width; ++x, dst += 4) {
            if (bits <= 8) {
                // The first pixel sits in a byte's high bits.
                const unsigned at = static_cast<unsigned>(x) * bits;
                const unsigned index = (src[at / 8] >> (8 - bits - at % 8)) & ((1u << bits) - 1);
                PutColour(dst, palette[index]);
            } else if (bits == 24) {
                const uint8_t* c = src + 3 * x;
                dst[0] = c[0], dst[1] = c[1], dst[2] = c[2], dst[3] = 0;
            } else {
                const uint32_t v = bits == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
                dst[0] = fields.blue.Of(v), dst[1] = fields.green.Of(v);
                dst[2] = fields.red.Of(v), dst[3] = fields.alpha.Of(v);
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
