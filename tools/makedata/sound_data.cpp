// The sample sounds: short tones for the sound effects the program plays itself, and a few
// music tracks (one at 22,050 Hz with an "ALPHAOGG" jump point), all in "Sound.nsr".
#include "audio_writers/ogg_encoder.h"
#include "audio_writers/wave_writer.h"
#include "data_sink.h"

#include <cmath>
#include <cstdio>

namespace makedata {
namespace {

using audio_writers::AlphaOggHeader;
using audio_writers::EncodeOggVorbis;
using audio_writers::OggJumpPoint;
using audio_writers::WaveFile;

constexpr double kPi = 3.14159265358979323846;

double NoteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A plucked tone: a sine with a fast attack and an exponential decay.
double Pluck(double hz, double t, double length) {
    if (t < 0 || t >= length) return 0;
    const double attack = std::min(1.0, t / 0.005);
    return attack * std::exp(-3.0 * t / length) * std::sin(2 * kPi * hz * t);
}

Bytes SoundEffect(int number) {
    // Odd numbers: 8-bit mono 22,050 Hz; even: 16-bit stereo 44,100 Hz.
    const bool small = number % 2 == 1;
    const int rate = small ? 22050 : 44100;
    const double length = 0.12 + (number % 5) * 0.04;
    const double hz = NoteHz(number % 24);
    const int frames = static_cast<int>(length * rate);
    Bytes data;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double v = 0.5 * (Pluck(hz, t, length) + 0.5 * Pluck(hz * 1.5, t - 0.03, length));
        if (small) {
            data.push_back(static_cast<uint8_t>(128 + std::lround(v * 100)));
        } else {
            const auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 20000)));
            for (int c = 0; c < 2; ++c) {
                data.push_back(static_cast<uint8_t>(s & 0xFF));
                data.push_back(static_cast<uint8_t>(s >> 8));
            }
        }
    }
    return WaveFile(small ? 1 : 2, small ? 8 : 16, rate, data);
}

struct Track {
    int number;
    int channels;
    int rate;
    double seconds;
    std::vector<int> melody; // semitones from A4, one note per beat
    std::vector<OggJumpPoint> jumps;
};

Bytes MusicTrack(const Track& t) {
    const int frames = static_cast<int>(t.seconds * t.rate);
    const double beat = t.seconds / static_cast<double>(t.melody.size());
    std::vector<int16_t> pcm;
    pcm.reserve(static_cast<size_t>(frames * t.channels));
    for (int i = 0; i < frames; ++i) {
        const double time = static_cast<double>(i) / t.rate;
        const size_t n = std::min(t.melody.size() - 1, static_cast<size_t>(time / beat));
        const double local = time - static_cast<double>(n) * beat;
        const double lead = Pluck(NoteHz(t.melody[n]), local, beat);
        const double bass = 0.6 * std::sin(2 * kPi * NoteHz(t.melody[n] - 24) * time);
        if (t.channels == 1) {
            pcm.push_back(static_cast<int16_t>(std::lround((lead + bass) * 9000)));
        } else {
            pcm.push_back(static_cast<int16_t>(std::lround((lead + 0.4 * bass) * 12000)));
            pcm.push_back(static_cast<int16_t>(std::lround((0.4 * lead + bass) * 12000)));
        }
    }
    Bytes ogg = EncodeOggVorbis(pcm, t.channels, t.rate);
    if (t.jumps.empty()) return ogg;
    Bytes file = AlphaOggHeader(t.jumps);
    file.insert(file.end(), ogg.begin(), ogg.end());
    return file;
}

void MakeSounds(const std::filesystem::path&, DataSink& sink) {
    // The sound effects the program plays by number.
    for (int number : {102, 105, 107, 110, 111, 114, 120, 121, 122, 123, 124, 125, 901, 904}) {
        char name[16];
        std::snprintf(name, sizeof name, "SE%.3d.wav", number);
        sink.Archive("Sound.nsr", name, SoundEffect(number));
    }
    const Track tracks[] = {
        {1, 2, 44100, 8.0, {0, 4, 7, 12, 7, 4, 0, -5, -3, 0, 4, 0, -5, -8, -5, 0}, {}},
        // 22,050 Hz with a jump point: after 6 s it goes back to 2 s, every time.
        {2, 2, 22050, 8.0, {-2, 2, 5, 10, 9, 5, 2, 0}, {{2.0f, 6.0f, -1}}},
        {3, 1, 44100, 6.0, {-12, -9, -5, -9, -12, -7, -3, -7}, {}},
        {4, 1, 22050, 6.0, {3, 7, 10, 15, 10, 7}, {}},
        {5, 2, 44100, 6.0, {0, 0, 7, 7, 9, 9, 7, 5, 5, 4, 4, 2}, {{0.5f, 5.5f, 1}}},
    };
    for (const Track& t : tracks) {
        char name[16];
        std::snprintf(name, sizeof name, "BGM%.2d.ogg", t.number);
        sink.Archive("Sound.nsr", name, MusicTrack(t));
    }
}

} // namespace

MAKEDATA_PIECE("sounds", MakeSounds);

} // namespace makedata
