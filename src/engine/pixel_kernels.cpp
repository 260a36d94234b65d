// The hot loops of the drawing code. GCC keeps them scalar at -O2; this file is built at -O3
// and each loop is cloned for AVX2, where the same integer formulas run eight to sixteen lanes
// at a time. Every loop stays exact to its formula: the lane types are wide enough for the
// largest product (255 * 256 fits 16 bits).
#include "engine/pixel_kernels.h"

#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || !defined(__x86_64__)
#define PIXEL_KERNEL
#else
#define PIXEL_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))
#endif

namespace pixel_kernels {

namespace {

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// Two channels of a pixel at a time in 16-bit fields of a 32-bit word (blue and red, then
// green and alpha): no product of these formulas reaches 2^16, so the fields never carry into
// each other, and the uint32 loop vectorises eight pixels wide.
inline uint32_t Mix(uint32_t s, uint32_t d, uint32_t ws, uint32_t wd, uint32_t shift) {
    const uint32_t rb = (((s & 0x00FF00FFu) * ws + (d & 0x00FF00FFu) * wd) >> shift) & 0x00FF00FFu;
    const uint32_t ga =
        ((((s >> 8) & 0x00FF00FFu) * ws + ((d >> 8) & 0x00FF00FFu) * wd) >> shift) & 0x00FF00FFu;
    return rb | (ga << 8);
}

} // namespace

PIXEL_KERNEL void KeyedRow(const uint8_t* src, uint8_t* dst, int n, uint32_t key) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = Load32(src + 4 * i) & 0xFFFFFFu;
        const uint32_t d = Load32(dst + 4 * i);
        Store32(dst + 4 * i, s != key ? s : d);
    }
}

PIXEL_KERNEL void KeyedOnColourRow(const uint8_t* src, uint8_t* dst, int n, uint32_t key,
                                   uint32_t back) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = Load32(src + 4 * i) & 0xFFFFFFu;
        Store32(dst + 4 * i, s != key ? s : back);
    }
}

PIXEL_KERNEL void BlendRow(const uint8_t* src, uint8_t* dst, int n, uint32_t opacity) {
    const uint16_t a = static_cast<uint16_t>(opacity);
    const uint16_t b = static_cast<uint16_t>(256 - opacity);
    const int bytes = n * 4;
    for (int i = 0; i < bytes; ++i) {
        const uint16_t v = static_cast<uint16_t>(src[i] * a + dst[i] * b);
        dst[i] = static_cast<uint8_t>(v >> 8);
    }
}

// Eight pixels as 32-bit lanes whose 16-bit halves hold one channel each, so the products
// are 16-bit lane multiplies; Mix's formula, eight pixels at a time.
typedef uint32_t U32x8 __attribute__((vector_size(32)));
typedef uint16_t U16x16 __attribute__((vector_size(32)));

// Always inlined into the cloned loops; by reference, so no vector crosses a call.
__attribute__((always_inline)) inline void Mix8(const U32x8& s, const U32x8& d, const U32x8& ws,
                                                const U32x8& wd, int shift, U32x8& out) {
    const U16x16 ws16 = (U16x16)(ws | (ws << 16));
    const U16x16 wd16 = (U16x16)(wd | (wd << 16));
    const U16x16 rb =
        ((U16x16)(s & 0x00FF00FFu) * ws16 + (U16x16)(d & 0x00FF00FFu) * wd16) >> shift;
    const U16x16 ga =
        ((U16x16)((s >> 8) & 0x00FF00FFu) * ws16 + (U16x16)((d >> 8) & 0x00FF00FFu) * wd16) >>
        shift;
    out = (U32x8)rb | ((U32x8)ga << 8);
}

PIXEL_KERNEL void BlendKeyedRow(const uint8_t* src, uint8_t* dst, int n, uint32_t key,
                                uint32_t opacity) {
    const uint32_t b = 256 - opacity;
    const U32x8 zero = {};
    const U32x8 ws = zero + opacity, wd = zero + b;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        U32x8 s, d, mixed;
        std::memcpy(&s, src + 4 * i, sizeof s);
        std::memcpy(&d, dst + 4 * i, sizeof d);
        Mix8(s, d, ws, wd, 8, mixed);
        const U32x8 out = (s & 0xFFFFFFu) == key ? d : ((mixed & 0xFFFFFFu) | (d & 0xFF000000u));
        std::memcpy(dst + 4 * i, &out, sizeof out);
    }
    for (; i < n; ++i) {
        const uint32_t s = Load32(src + 4 * i);
        const uint32_t d = Load32(dst + 4 * i);
        const uint32_t mixed = (Mix(s, d, opacity, b, 8) & 0xFFFFFFu) | (d & 0xFF000000u);
        Store32(dst + 4 * i, (s & 0xFFFFFFu) == key ? d : mixed);
    }
}

PIXEL_KERNEL void FillRow(uint8_t* dst, int n, uint32_t pixel) {
    for (int i = 0; i < n; ++i)
        Store32(dst + 4 * i, pixel);
}

PIXEL_KERNEL void AlphaRow(const uint8_t* src, uint8_t* dst, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        U32x8 s, d, out;
        std::memcpy(&s, src + 4 * i, sizeof s);
        std::memcpy(&d, dst + 4 * i, sizeof d);
        const U32x8 t = (s >> 25) + 1; // alpha div 2 + 1
        Mix8(s, d, 128 - t, t, 7, out);
        std::memcpy(dst + 4 * i, &out, sizeof out);
    }
    for (; i < n; ++i) {
        const uint32_t s = Load32(src + 4 * i);
        const uint32_t d = Load32(dst + 4 * i);
        const uint32_t t = (s >> 25) + 1;
        Store32(dst + 4 * i, Mix(s, d, 128 - t, t, 7));
    }
}

PIXEL_KERNEL void AlphaOpacityRow(const uint8_t* src, uint8_t* dst, int n, uint32_t opacity) {
    const uint32_t o = opacity + 1;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        U32x8 s, d, mixed;
        std::memcpy(&s, src + 4 * i, sizeof s);
        std::memcpy(&d, dst + 4 * i, sizeof d);
        const U32x8 a = s >> 24;
        const U32x8 w = ((255 - a) * o) >> 8;
        Mix8(s, d, w, 255 - w, 8, mixed);
        // A fully transparent pixel leaves the destination exact.
        const U32x8 out = a == 255 ? d : mixed;
        std::memcpy(dst + 4 * i, &out, sizeof out);
    }
    for (; i < n; ++i) {
        const uint32_t s = Load32(src + 4 * i);
        const uint32_t d = Load32(dst + 4 * i);
        const uint32_t a = s >> 24;
        const uint32_t w = ((255 - a) * o) >> 8;
        Store32(dst + 4 * i, a == 255 ? d : Mix(s, d, w, 255 - w, 8));
    }
}

void RuleRow(const uint8_t* src, const uint8_t* rule, int ruleStep, uint8_t* dst, int n,
             uint32_t progress, uint32_t shift) {
    const uint32_t e = 1u << shift;
    for (int i = 0; i < n; ++i) {
        const uint32_t r = rule[static_cast<long>(i) * ruleStep];
        if (progress < r) continue;
        const uint32_t k = progress - r;
        const uint8_t* s = src + 4 * i;
        uint8_t* d = dst + 4 * i;
        if (k > e) {
            std::memmove(d, s, 4);
            continue;
        }
        for (int c = 0; c < 4; ++c)
            d[c] = static_cast<uint8_t>((s[c] * k + d[c] * (e - k)) >> shift);
    }
}

void CopyRow(const uint8_t* src, uint8_t* dst, int n) {
    std::memmove(dst, src, static_cast<size_t>(n) * 4);
}

PIXEL_KERNEL void OrRow(const uint8_t* src, uint8_t* dst, int n) {
    const int bytes = n * 4;
    for (int i = 0; i < bytes; ++i)
        dst[i] = static_cast<uint8_t>(dst[i] | src[i]);
}

PIXEL_KERNEL void AndRow(const uint8_t* src, uint8_t* dst, int n) {
    const int bytes = n * 4;
    for (int i = 0; i < bytes; ++i)
        dst[i] = static_cast<uint8_t>(dst[i] & src[i]);
}

PIXEL_KERNEL void InvertRow(uint8_t* row, int n) {
    for (int i = 0; i < n; ++i)
        Store32(row + 4 * i, Load32(row + 4 * i) ^ 0xFFFFFFu);
}

PIXEL_KERNEL void BrightnessRow(uint8_t* row, int n, int delta) {
    for (int i = 0; i < n; ++i) {
        uint8_t* p = row + 4 * i;
        for (int c = 0; c < 3; ++c) {
            const int v = p[c] + delta;
            p[c] = static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
        }
    }
}

PIXEL_KERNEL void GreyRow(uint8_t* row, int n) {
    for (int i = 0; i < n; ++i) {
        uint8_t* p = row + 4 * i;
        const uint8_t grey = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
        p[0] = p[1] = p[2] = grey;
    }
}

void ToneRow(uint8_t* row, int n, const uint8_t* tableBlue, const uint8_t* tableGreen,
             const uint8_t* tableRed) {
    for (int i = 0; i < n; ++i) {
        uint8_t* p = row + 4 * i;
        const int lum = (77 * p[2] + 150 * p[1] + 29 * p[0]) / 256;
        p[0] = tableBlue[lum];
        p[1] = tableGreen[lum];
        p[2] = tableRed[lum];
    }
}

} // namespace pixel_kernels
