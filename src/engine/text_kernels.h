#pragma once
// The inner loop of antialiased text, kept in its own unit so it can be vectorised.
#include <cstdint>

namespace text_kernels {

// For n pixels: a = s / 4 + 1 from each sample sum s (0..1020); blue, green and red become
// (dst * a + colour * (256 - a)) div 256; alpha bytes stay.
void BlendTextRow(uint8_t* dst, const uint16_t* sums, int32_t n, uint8_t blue, uint8_t green,
                  uint8_t red);

} // namespace text_kernels
