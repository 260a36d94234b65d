// The hot loops of the drawing code. GCC keeps them scalar at -O2; this file is built at -O3
// and each loop is cloned for AVX2, where the same integer formulas run eight to sixteen lanes
// at a time. Every loop stays exact to its formula: the lane types are wide enough for the
// largest product (255 * 256 fits 16 bits).
#include "engine/pixel_kernels.h"

#include "engine/kernel_spans.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || !defined(__x86_64__)
#define PIXEL_KERNEL
#else
#define PIXEL_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))
#endif

namespace pixel_kernels {

using kernel_spans::Pixels;
using kernel_spans::Reads;
using kernel_spans::Writes;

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
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
    for (int i = 0; i < n; ++i) {
        const uint32_t s = Load32(src + 4 * i) & 0xFFFFFFu;
        const uint32_t d = Load32(dst + 4 * i);
        Store32(dst + 4 * i, s != key ? s : d);
    }
}

PIXEL_KERNEL void KeyedOnColourRow(const uint8_t* src, uint8_t* dst, int n, uint32_t key,
                                   uint32_t back) {
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
    for (int i = 0; i < n; ++i) {
        const uint32_t s = Load32(src + 4 * i) & 0xFFFFFFu;
        Store32(dst + 4 * i, s != key ? s : back);
    }
}

PIXEL_KERNEL void BlendRow(const uint8_t* src, uint8_t* dst, int n, uint32_t opacity) {
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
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

namespace {

PIXEL_KERNEL void BlendKeyedRowByWords(const uint8_t* src, uint8_t* dst, int n, uint32_t key,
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

#if defined(__x86_64__)
// The same formula through byte multiply-adds: each channel pairs its source and destination
// bytes against weight bytes a1, 128 - a1 (and a2, 128 - a2 for an odd opacity, a1 + a2 = a).
// Every partial sum stays below 255 * 128, inside the signed 16 bits the instruction keeps,
// and the sum of the two below 2^16; an even opacity needs one half only, shifted by 7.
// Weights must stay within 0..127, so this takes opacities 2 to 254.
__attribute__((target("avx2"))) void
BlendKeyedRowByBytePairs(const uint8_t* src, uint8_t* dst, int n, uint32_t key, uint32_t opacity) {
    const int a1 = static_cast<int>(opacity / 2), a2 = static_cast<int>(opacity - opacity / 2);
    const __m256i w1 = _mm256_set1_epi16(static_cast<int16_t>((128 - a1) << 8 | a1));
    const __m256i w2 = _mm256_set1_epi16(static_cast<int16_t>((128 - a2) << 8 | a2));
    const __m256i rgb = _mm256_set1_epi32(0xFFFFFF);
    const __m256i keyPixel = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const bool even = a1 == a2;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 4 * i));
        const __m256i lo = _mm256_unpacklo_epi8(s, d), hi = _mm256_unpackhi_epi8(s, d);
        __m256i mixedLo, mixedHi;
        if (even) {
            mixedLo = _mm256_srli_epi16(_mm256_maddubs_epi16(lo, w1), 7);
            mixedHi = _mm256_srli_epi16(_mm256_maddubs_epi16(hi, w1), 7);
        } else {
            mixedLo = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_maddubs_epi16(lo, w1), _mm256_maddubs_epi16(lo, w2)), 8);
            mixedHi = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_maddubs_epi16(hi, w1), _mm256_maddubs_epi16(hi, w2)), 8);
        }
        // The unpacks and the pack work within each 128-bit half alike, so the pixels come
        // back in their order; the destination keeps its alpha byte and its keyed pixels.
        const __m256i mixed = _mm256_blendv_epi8(_mm256_packus_epi16(mixedLo, mixedHi), d, alpha);
        const __m256i keyed = _mm256_cmpeq_epi32(_mm256_and_si256(s, rgb), keyPixel);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i),
                            _mm256_blendv_epi8(mixed, d, keyed));
    }
    if (i < n) BlendKeyedRowByWords(src + 4 * i, dst + 4 * i, n - i, key, opacity);
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

} // namespace

void BlendKeyedRow(const uint8_t* src, uint8_t* dst, int n, uint32_t key, uint32_t opacity) {
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
#if defined(__x86_64__)
    if (opacity >= 2 && opacity <= 254 && HasAvx2()) {
        BlendKeyedRowByBytePairs(src, dst, n, key, opacity);
        return;
    }
#endif
    BlendKeyedRowByWords(src, dst, n, key, opacity);
}

// One pixel stored, then what is filled copied onto the rest, doubling: a few block copies
// instead of a store per pixel, which a checked build pays for dearly. Where the row is
// checked once (kernel_spans.h) each copy would be checked again: there it is a plain loop.
PIXEL_KERNEL void FillRow(uint8_t* dst, int n, uint32_t pixel) {
    Writes(dst, Pixels(n));
#if defined(GAME_KERNEL_SPAN_CHECKS)
    for (int i = 0; i < n; ++i)
        Store32(dst + 4 * i, pixel);
    return;
#endif
    if (n <= 0) return;
    Store32(dst, pixel);
    const std::size_t total = std::size_t{4} * static_cast<std::size_t>(n);
    for (std::size_t done = 4; done < total;) {
        const std::size_t step = done < total - done ? done : total - done;
        std::memcpy(dst + done, dst, step);
        done += step;
    }
}

PIXEL_KERNEL void AlphaRow(const uint8_t* src, uint8_t* dst, int n) {
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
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

namespace {

PIXEL_KERNEL void AlphaOpacityRowByWords(const uint8_t* src, uint8_t* dst, int n,
                                         uint32_t opacity) {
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

#if defined(__x86_64__)
// The same formula, with the two cases that fill most of a masked picture taken eight pixels
// at a time: fully transparent leaves the destination, and fully opaque at full opacity weighs
// the source by 255 / 256, which is the source byte less one (none below 0).
// Two channels of each pixel in 16-bit fields: (s * ws + d * wd) >> 8, Mix's formula.
__attribute__((target("avx2"), always_inline)) inline __m256i MixPairs(__m256i sp, __m256i dp,
                                                                       __m256i ws, __m256i wd) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(sp, ws), _mm256_mullo_epi16(dp, wd)), 8);
}

__attribute__((target("avx2"))) void AlphaOpacityRowAvx2(const uint8_t* src, uint8_t* dst, int n,
                                                         uint32_t opacity) {
    const uint32_t o = opacity + 1;
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i weight = _mm256_set1_epi32(static_cast<int>(o));
    const __m256i one = _mm256_set1_epi8(1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
        const __m256i alpha = _mm256_and_si256(s, alphaByte);
        if (_mm256_testc_si256(alpha, alphaByte)) continue;
        __m256i* out = reinterpret_cast<__m256i*>(dst + 4 * i);
        if (o == 256 && _mm256_testz_si256(alpha, alphaByte)) {
            _mm256_storeu_si256(out, _mm256_subs_epu8(s, one));
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + 4 * i));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i ws =
            _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(full, a), weight), 8);
        const __m256i wd = _mm256_sub_epi32(full, ws);
        const __m256i ws16 = _mm256_or_si256(ws, _mm256_slli_epi32(ws, 16));
        const __m256i wd16 = _mm256_or_si256(wd, _mm256_slli_epi32(wd, 16));
        const __m256i rb =
            MixPairs(_mm256_and_si256(s, pairs), _mm256_and_si256(d, pairs), ws16, wd16);
        const __m256i ga = MixPairs(_mm256_and_si256(_mm256_srli_epi32(s, 8), pairs),
                                    _mm256_and_si256(_mm256_srli_epi32(d, 8), pairs), ws16, wd16);
        const __m256i mixed = _mm256_or_si256(rb, _mm256_slli_epi32(ga, 8));
        _mm256_storeu_si256(out, _mm256_blendv_epi8(mixed, d, _mm256_cmpeq_epi32(a, full)));
    }
    if (i < n) AlphaOpacityRowByWords(src + 4 * i, dst + 4 * i, n - i, opacity);
}
#endif

} // namespace

void AlphaOpacityRow(const uint8_t* src, uint8_t* dst, int n, uint32_t opacity) {
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
#if defined(__x86_64__)
    if (HasAvx2()) {
        AlphaOpacityRowAvx2(src, dst, n, opacity);
        return;
    }
#endif
    AlphaOpacityRowByWords(src, dst, n, opacity);
}

void RuleRow(const uint8_t* src, const uint8_t* rule, int ruleStep, uint8_t* dst, int n,
             uint32_t progress, uint32_t shift) {
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
    if (n > 0) Reads(rule, static_cast<std::ptrdiff_t>(n - 1) * ruleStep + 1);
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
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
    std::memmove(dst, src, static_cast<size_t>(n) * 4);
}

PIXEL_KERNEL void OrRow(const uint8_t* src, uint8_t* dst, int n) {
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
    const int bytes = n * 4;
    for (int i = 0; i < bytes; ++i)
        dst[i] = static_cast<uint8_t>(dst[i] | src[i]);
}

PIXEL_KERNEL void AndRow(const uint8_t* src, uint8_t* dst, int n) {
    Reads(src, Pixels(n));
    Writes(dst, Pixels(n));
    const int bytes = n * 4;
    for (int i = 0; i < bytes; ++i)
        dst[i] = static_cast<uint8_t>(dst[i] & src[i]);
}

PIXEL_KERNEL void InvertRow(uint8_t* row, int n) {
    Writes(row, Pixels(n));
    for (int i = 0; i < n; ++i)
        Store32(row + 4 * i, Load32(row + 4 * i) ^ 0xFFFFFFu);
}

PIXEL_KERNEL void BrightnessRow(uint8_t* row, int n, int delta) {
    Writes(row, Pixels(n));
    for (int i = 0; i < n; ++i) {
        uint8_t* p = row + 4 * i;
        for (int c = 0; c < 3; ++c) {
            const int v = p[c] + delta;
            p[c] = static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
        }
    }
}

PIXEL_KERNEL void GreyRow(uint8_t* row, int n) {
    Writes(row, Pixels(n));
    for (int i = 0; i < n; ++i) {
        uint8_t* p = row + 4 * i;
        const uint8_t grey = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
        p[0] = p[1] = p[2] = grey;
    }
}

void ToneRow(uint8_t* row, int n, const uint8_t* tableBlue, const uint8_t* tableGreen,
             const uint8_t* tableRed) {
    Writes(row, Pixels(n));
    for (const uint8_t* table : {tableBlue, tableGreen, tableRed})
        Reads(table, 256);
    for (int i = 0; i < n; ++i) {
        uint8_t* p = row + 4 * i;
        const int lum = (77 * p[2] + 150 * p[1] + 29 * p[0]) / 256;
        p[0] = tableBlue[lum];
        p[1] = tableGreen[lum];
        p[2] = tableRed[lum];
    }
}

} // namespace pixel_kernels
