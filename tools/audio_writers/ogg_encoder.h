#pragma once
// Ogg Vorbis encoding of generated PCM, for the sample music and for test fixtures.
#include <cstdint>
#include <vector>

namespace audio_writers {

// Interleaved 16-bit samples (channels 1 or 2) to an Ogg Vorbis file; throws on failure.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& interleaved, int channels,
                                     int rate, float quality = 0.4f);

struct OggJumpPoint {
    float target;  // seconds
    float trigger; // seconds
    int32_t count; // -1: every time
};
// The 200-byte "ALPHAOGG" header with up to 16 jump points, to put in front of Ogg data.
std::vector<uint8_t> AlphaOggHeader(const std::vector<OggJumpPoint>& jumps);

} // namespace audio_writers
