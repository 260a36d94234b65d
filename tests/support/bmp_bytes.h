#pragma once
// Windows bitmap files of every kind for the tests, written field by field; damaged ones too.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace bmp_bytes {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

struct Bmp {
    int32_t width = 1;
    int32_t height = 1; // negative: top-down
    uint16_t bits = 24;
    uint32_t compression = kRgb;
    uint32_t header = 40;               // 12 (core), 40, 108 (V4) or 124 (V5)
    std::vector<uint32_t> palette = {}; // 0xRRGGBB; three bytes each in a core header
    std::vector<uint32_t> masks = {};   // R, G, B (and A): after a 40-byte header, else inside it
    // The header's count of palette entries, else their number.
    std::optional<uint32_t> colours = std::nullopt;
    Bytes pixels = {}; // as stored
};

inline void Put(Bytes& out, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline Bytes BmpBytes(const Bmp& b) {
    Bytes info;
    if (b.header == 12) {
        Put(info, 12, 4), Put(info, static_cast<uint32_t>(b.width), 2);
        Put(info, static_cast<uint32_t>(b.height), 2), Put(info, 1, 2), Put(info, b.bits, 2);
    } else {
        Put(info, b.header, 4), Put(info, static_cast<uint32_t>(b.width), 4);
        Put(info, static_cast<uint32_t>(b.height), 4), Put(info, 1, 2), Put(info, b.bits, 2);
        Put(info, b.compression, 4), Put(info, static_cast<uint32_t>(b.pixels.size()), 4);
        Put(info, 2835, 4), Put(info, 2835, 4);
        Put(info, b.colours.value_or(static_cast<uint32_t>(b.palette.size())), 4), Put(info, 0, 4);
        if (b.header == 40)
            for (uint32_t m : b.masks)
                Put(info, m, 4);
        else {
            for (std::size_t i = 0; i < 4; ++i)
                Put(info, i < b.masks.size() ? b.masks[i] : 0, 4);
            info.resize(b.header, 0); // colour space fields, all 0
        }
    }
    for (uint32_t c : b.palette)
        Put(info, c, b.header == 12 ? 3 : 4);
    Bytes out{'B', 'M'};
    Put(out, static_cast<uint32_t>(14 + info.size() + b.pixels.size()), 4);
    Put(out, 0, 4), Put(out, static_cast<uint32_t>(14 + info.size()), 4);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), b.pixels.begin(), b.pixels.end());
    return out;
}

// Rows of pixel values in file order, each packed at bits per pixel (the first pixel in the
// high bits of a byte; 16 and 32 bits little-endian, 24 bits as B, G, R of 0xRRGGBB) and padded
// to four bytes.
inline Bytes Rows(int bits, std::initializer_list<std::initializer_list<uint32_t>> rows) {
    Bytes out;
    for (const auto& row : rows) {
        const std::size_t start = out.size();
        int used = 0;
        for (uint32_t v : row) {
            if (bits < 8) {
                if (used == 0) out.push_back(0);
                used += bits;
                out.back() |= static_cast<uint8_t>(v << (8 - used));
                used %= 8;
            } else {
                Put(out, v, bits / 8);
            }
        }
        while ((out.size() - start) % 4 != 0)
            out.push_back(0);
    }
    return out;
}

} // namespace bmp_bytes
