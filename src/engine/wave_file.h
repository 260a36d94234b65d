#pragma once
// A RIFF wave file read into its format and sample data, for the sound-effect channel.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TWave {
    int Channels = 0;
    int BitsPerSample = 0;
    int SampleRate = 0;
    std::vector<uint8_t> Data; // whole sample frames only
};

// Only what the sound output can play is accepted: PCM, 8 or 16 bits, one or two channels,
// 100 to 200,000 Hz, some sample data. Otherwise nullopt, with the reason in *error.
std::optional<TWave> ReadWave(const std::vector<uint8_t>& file, std::string* error = nullptr);
