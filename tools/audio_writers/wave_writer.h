#pragma once
// RIFF wave files of generated PCM, for the sample sound effects and for test fixtures.
#include <cstdint>
#include <vector>

namespace audio_writers {

// A PCM wave file: `data` holds the samples as stored (8-bit unsigned or 16-bit LE signed).
std::vector<uint8_t> WaveFile(int channels, int bits, int rate, const std::vector<uint8_t>& data,
                              uint16_t formatTag = 1);

} // namespace audio_writers
