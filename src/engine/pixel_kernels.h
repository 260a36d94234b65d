#pragma once
// The per-row loops behind TABitmap's drawing routines and filters. Rows are 32-bit pixels,
// bytes blue, green, red, alpha; n counts pixels. Source and destination may be the same row.
#include <cstdint>

namespace pixel_kernels {

// key: the colour as a little-endian pixel value without its alpha byte (blue in the low byte).
void KeyedRow(const uint8_t* src, uint8_t* dst, int n, uint32_t key);
// KeyedRow over a row of `back` pixels, without reading dst.
void KeyedOnColourRow(const uint8_t* src, uint8_t* dst, int n, uint32_t key, uint32_t back);
void BlendRow(const uint8_t* src, uint8_t* dst, int n, uint32_t opacity); // 0..256
void BlendKeyedRow(const uint8_t* src, uint8_t* dst, int n, uint32_t key, uint32_t opacity);
void AlphaRow(const uint8_t* src, uint8_t* dst, int n);
// pixel: the little-endian value of all four bytes.
void FillRow(uint8_t* dst, int n, uint32_t pixel);
void AlphaOpacityRow(const uint8_t* src, uint8_t* dst, int n, uint32_t opacity); // 0..255
// rule: one byte per destination pixel; ruleStep the bytes between two of them.
void RuleRow(const uint8_t* src, const uint8_t* rule, int ruleStep, uint8_t* dst, int n,
             uint32_t progress, uint32_t shift);

// Bitwise raster copies over all four bytes.
void CopyRow(const uint8_t* src, uint8_t* dst, int n);
void OrRow(const uint8_t* src, uint8_t* dst, int n);
void AndRow(const uint8_t* src, uint8_t* dst, int n);

// Filters over the colour bytes; alpha untouched.
void InvertRow(uint8_t* row, int n);
void BrightnessRow(uint8_t* row, int n, int delta);
void GreyRow(uint8_t* row, int n);
void ToneRow(uint8_t* row, int n, const uint8_t* tableBlue, const uint8_t* tableGreen,
             const uint8_t* tableRed);

} // namespace pixel_kernels
