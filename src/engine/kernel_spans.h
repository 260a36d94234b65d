#pragma once
// The fuzz build leaves the pixel and text loops out of the address checks, which would take
// most of its time; there the bytes each loop will read and write are checked whole before it
// runs, so a row past its picture is still reported as the checked loop would report it.
// Elsewhere these cost nothing.
#include <cstddef>

#if defined(GAME_KERNEL_SPAN_CHECKS)
#include <sanitizer/asan_interface.h>
#endif

namespace kernel_spans {

inline void Check([[maybe_unused]] const void* p, [[maybe_unused]] std::ptrdiff_t bytes,
                  [[maybe_unused]] bool write) {
#if defined(GAME_KERNEL_SPAN_CHECKS)
    if (bytes <= 0) return;
    const auto size = static_cast<std::size_t>(bytes);
    if (void* bad = __asan_region_is_poisoned(const_cast<void*>(p), size))
        __asan_report_error(__builtin_return_address(0), __builtin_frame_address(0),
                            __builtin_frame_address(0), bad, write ? 1 : 0, size);
#endif
}

inline void Reads(const void* p, std::ptrdiff_t bytes) {
    Check(p, bytes, false);
}
inline void Writes(const void* p, std::ptrdiff_t bytes) {
    Check(p, bytes, true);
}
// The bytes of n 32-bit pixels.
inline std::ptrdiff_t Pixels(int n) {
    return n > 0 ? std::ptrdiff_t{n} * 4 : 0;
}

} // namespace kernel_spans
