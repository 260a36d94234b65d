#pragma once
// A RIFF wave file read into its format and sample data, for the sound-effect channel.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TWave {
    int Channels = 0; // as the format block gives it
    int BitsPerSample = 0;
    int SampleRate = 0;
    std::vector<uint8_t> Data; // whole samples of the buffer it is played from

    // The sound-effect buffer is stereo for two channels and mono for any other count; the
    // sample data goes into it as it is.
    int BufferChannels() const { return Channels == 2 ? 2 : 1; }
};

// Only what the sound output can play is accepted: PCM, 8 or 16 bits, 100 to 200,000 Hz, some
// sample data. Otherwise nullopt, with the reason in *error.
std::optional<TWave> ReadWave(const std::vector<uint8_t>& file, std::string* error = nullptr);
