/*
 * Builds the whole file in memory as a 44-byte little-endian header followed by the samples.
 */
#include "audio_writers/wave_writer.h"

#include <cstring>

namespace audio_writers {

std::vector<uint8_t> WaveFile(int channels, int bits, int rate, const std::vector<uint8_t>& data,
                              uint16_t formatTag) {
    // Chunks are padded to even length: 3 data bytes make a 48-byte file whose RIFF size is 40,
    // while the data size field still says 3.
    const size_t padded = data.size() + (data.size() & 1);
    std::vector<uint8_t> f(44 + padded, 0);
    auto put = [&f](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Bytes per frame across all channels: 16-bit stereo gives 4.
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    std::memcpy(&f[0], "RIFF", 4);
    put(4, static_cast<uint32_t>(36 + padded), 4);
    std::memcpy(&f[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, formatTag, 2);
    put(22, static_cast<uint32_t>(channels), 2);
    put(24, static_cast<uint32_t>(rate), 4);
    put(28, static_cast<uint32_t>(rate) * block, 4);
    put(32, block, 2);
    put(34, static_cast<uint32_t>(bits), 2);
    std::memcpy(&f[36], "data", 4);
    put(40, static_cast<uint32_t>(data.size()), 4);
    // With no data, index 44 would be past the end of the vector.
    if (!data.empty()) std::memcpy(&f[44], data.data(), data.size());
    return f;
}

} // namespace audio_writers
