#pragma once
// The baseline every screen ratio divides by: a copy of the 800x600x4 frame. Copies of the
// answered body share one pair of buffers, so the warm-up and the timed runs touch the same pages.
#include "bench_registry.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

inline std::function<void()> FrameCopy() {
    struct Buffers {
        std::vector<uint8_t> Src = std::vector<uint8_t>(800 * 600 * 4, 7);
        std::vector<uint8_t> Dst = std::vector<uint8_t>(800 * 600 * 4);
    };
    auto buffers = std::make_shared<Buffers>();
    return [buffers] {
        std::memcpy(buffers->Dst.data(), buffers->Src.data(), buffers->Dst.size());
        KeepAlive(buffers->Dst.data());
    };
}

} // namespace bench
