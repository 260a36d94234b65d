/*
 * Turns a RIFF wave file held in memory into a TWave. One walk over the chunks picks up the first
 * format and first data chunk, in either order; the format's values are judged only after the
 * walk. Each rejection returns an empty optional and, if the caller passed a string, the reason.
 */
#include "engine/wave_file.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t U32(const uint8_t* p) {
    // The top byte is widened to unsigned before the shift, since 0x80 or more would otherwise
    // reach an int's sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::optional<TWave> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

} // namespace

std::optional<TWave> ReadWave(const std::vector<uint8_t>& file, std::string* error) {
    const size_t size = file.size();
    if (size < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF wave file");
    TWave wave;
    bool haveFormat = false;
    bool haveData = false;
    uint16_t tag = 0;
    size_t at = 12;
    // The bound keeps the 8-byte chunk header readable and size - body from wrapping below zero.
    while (at + 8 <= size && !(haveFormat && haveData)) {
        const uint8_t* chunk = file.data() + at;
        const size_t length = U32(chunk + 4);
        const size_t body = at + 8;
        const size_t available = std::min(length, size - body); // a short last chunk is cut
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            // The fields read below end at chunk + 24, which is 16 bytes into the body.
            if (available < 16) return Fail(error, "short format block");
            tag = U16(chunk + 8);
            wave.Channels = U16(chunk + 10);
            // Capped so the conversion cannot turn negative; the range check below then rejects
            // it.
            wave.SampleRate = static_cast<int>(std::min<uint32_t>(U32(chunk + 12), 0x7FFFFFFF));
            wave.BitsPerSample = U16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            wave.Data.assign(file.begin() + static_cast<long>(body),
                             file.begin() + static_cast<long>(body + available));
            haveData = true;
        }
        // Compared by subtraction, before length is added to the position.
        if (length > size - body) break;
        at = body + length + (length & 1); // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail(error, "no format block");
    if (!haveData) return Fail(error, "no sample data");
    if (tag != 1) return Fail(error, "not PCM");
    if (wave.BitsPerSample != 8 && wave.BitsPerSample != 16)
        return Fail(error, "unsupported sample size");
    if (wave.SampleRate < 100 || wave.SampleRate > 200000)
        return Fail(error, "unsupported sample rate");
    const size_t block = static_cast<size_t>(wave.BufferChannels() * wave.BitsPerSample / 8);
    // Drops a partial last block: at 4 bytes a block, 10 bytes become 8, and 3 become none, hence
    // the empty check afterwards.
    wave.Data.resize(wave.Data.size() / block * block);
    if (wave.Data.empty()) return Fail(error, "empty sample data");
    return wave;
}
