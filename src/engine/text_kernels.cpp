#include "engine/text_kernels.h"

#include "engine/kernel_spans.h"

#include <cstddef>
#include <cstring>

// Vectorised only at -O3 (the build sets it for this file), once per instruction set.
#define TEXT_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))

namespace text_kernels {

TEXT_KERNEL
void BlendTextRow(uint8_t* dst, const uint16_t* sums, int32_t n, uint8_t blue, uint8_t green,
                  uint8_t red) {
    kernel_spans::Writes(dst, kernel_spans::Pixels(n));
    kernel_spans::Reads(sums, n > 0 ? std::ptrdiff_t{n} * 2 : 0);
    // Blue and red in the 16-bit fields of one 32-bit word: a field stays below 65536
    // (255 * a + 255 * (256 - a)), so one multiply blends both bytes.
    const uint32_t colourBR = blue | (uint32_t{red} << 16);
    const uint32_t colourG = green;
    for (int32_t j = 0; j < n; ++j) {
        const uint32_t a = sums[j] / 4u + 1u;
        const uint32_t rest = 256u - a;
        uint32_t px;
        std::memcpy(&px, dst + 4 * j, 4);
        const uint32_t br = (((px & 0x00FF00FFu) * a + colourBR * rest) >> 8) & 0x00FF00FFu;
        const uint32_t g = (((px >> 8) & 0xFFu) * a + colourG * rest) & 0xFF00u;
        const uint32_t out = br | g | (px & 0xFF000000u); // the alpha byte stays
        std::memcpy(dst + 4 * j, &out, 4);
    }
}

} // namespace text_kernels
