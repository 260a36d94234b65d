#include "audio_writers/ogg_encoder.h"
#include "engine/ogg_data.h"
#include "engine/ogg_player.h"
#include "fake_ogg_decoder.h"
#include "support/handshake.h"
#include "support/waiting_call.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr uint32_t kBuffer = 0x28000;
constexpr int kHalf = 0x14000;
constexpr double kUnity = 259.0 / 256; // the volume whose factor is exactly 256

int16_t At(const std::vector<uint8_t>& pcm, size_t sample) {
    return static_cast<int16_t>(pcm[2 * sample] | (pcm[2 * sample + 1] << 8));
}
// The source frame an output frame came from (see fake_ogg_decoder.h), for stereo sources.
int64_t FrameAt(const std::vector<uint8_t>& pcm, size_t frame) {
    return (static_cast<int64_t>(At(pcm, 2 * frame + 1)) << 14) | At(pcm, 2 * frame);
}

std::unique_ptr<TOggData> Source(int channels, int rate, uint32_t frames,
                                 std::vector<uint8_t> header = {}) {
    auto d = std::make_unique<TOggData>(kBuffer, &OpenFakeOgg);
    auto file = FakeOggFile(channels, rate, frames);
    header.insert(header.end(), file.begin(), file.end());
    EXPECT_TRUE(d->LoadFromStream(std::move(header)));
    d->SetVolumeImmediate(kUnity);
    return d;
}

std::vector<uint8_t> ReadBytes(TOggData& d, int bytes, int* result = nullptr) {
    std::vector<uint8_t> out(static_cast<size_t>(bytes), 0xEE);
    const int r = d.Read(out.data(), bytes);
    if (result) *result = r;
    return out;
}

TEST(OggData, ConvertsMonoAndHalfRateToStereo44k) {
    struct Case {
        int channels, rate;
        std::vector<int16_t> want; // first 8 output samples
    };
    const Case cases[] = {
        {2, 44100, {0, 0, 1, 0, 2, 0, 3, 0}},
        {1, 44100, {0, 0, 1, 1, 2, 2, 3, 3}},
        {2, 22050, {0, 0, 0, 0, 1, 0, 1, 0}},
        {1, 22050, {0, 0, 0, 0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto d = Source(c.channels, c.rate, 100000);
        d->Play(false);
        int r = 0;
        const auto out = ReadBytes(*d, kHalf, &r);
        EXPECT_EQ(r, kHalf) << c.channels << "ch " << c.rate;
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(At(out, i), c.want[i]) << c.channels << "ch " << c.rate << " #" << i;
        // Right at the end of the half the source has kept pace: a half is 20480 output frames.
        const int64_t last = c.rate == 44100 ? 20479 : 10239;
        EXPECT_EQ(At(out, kHalf / 2 - 2), FakeOggDecoder::Sample(last, 0));
    }
}

TEST(OggData, UnsupportedRateStopsSilently) {
    auto d = Source(2, 48000, 100000);
    d->Play(true);
    int r = 0;
    ReadBytes(*d, kHalf, &r);
    EXPECT_LT(r, 0);
    EXPECT_FALSE(d->Playing());
    EXPECT_EQ(d->GetStatus(), TOggData::kPlayingLooped); // seen as ended only at the next call
    ReadBytes(*d, kHalf);
    EXPECT_EQ(d->GetStatus(), TOggData::kOpen);
}

TEST(OggData, VolumeLaw) {
    struct Case {
        double volume;
        int16_t sample, want;
    };
    // 1.0 gives the factor 254, not 256; above it the result is clamped to +-32766.
    const Case cases[] = {{1.0, 32767, 32511}, {1.0, -3, -2},         {0.5, 1000, 496},
                          {2.0, 32767, 32766}, {2.0, -32768, -32766}, {3.0, 20000, 32766},
                          {0.02, 32767, 511}};
    for (const Case& c : cases) {
        TOggData d(kBuffer, ConstantOgg(c.sample));
        d.LoadFromStream(std::vector<uint8_t>{});
        d.SetVolumeImmediate(c.volume);
        d.Play(false);
        const auto out = ReadBytes(d, 4);
        EXPECT_EQ(At(out, 0), c.want) << c.volume << " " << c.sample;
    }
    auto d = Source(2, 44100, 40000);
    EXPECT_DOUBLE_EQ((d->SetVolumeImmediate(-1), d->GetVolume()), 0.0);
    d->SetVolumeImmediate(0.005);
    d->Seek(0.5);
    d->Play(true);
    int r = 1;
    ReadBytes(*d, kHalf, &r);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(d->Playing()); // stopped by itself, where it was
    d->SetVolumeImmediate(kUnity);
    d->Play(false);
    EXPECT_EQ(FrameAt(ReadBytes(*d, 4), 0), 22050);
}

TEST(OggData, EndOfStreamLoopsOrStopsInsideTheHalf) {
    auto looped = Source(2, 44100, 1000);
    looped->Play(true);
    auto out = ReadBytes(*looped, 4 * 2500);
    EXPECT_EQ(FrameAt(out, 999), 999);
    EXPECT_EQ(FrameAt(out, 1000), 0);
    EXPECT_EQ(FrameAt(out, 2499), 499);
    EXPECT_EQ(looped->GetStatus(), TOggData::kPlayingLooped);

    auto once = Source(2, 44100, 1000);
    once->Play(false);
    int r = 0;
    out = ReadBytes(*once, 4 * 2500, &r);
    EXPECT_EQ(r, 4000);
    EXPECT_EQ(FrameAt(out, 999), 999);
    for (size_t i = 1000 * 2; i < 2500 * 2; ++i)
        ASSERT_EQ(At(out, i), 0) << i;
    EXPECT_FALSE(once->Playing());
    EXPECT_EQ(once->GetStatus(), TOggData::kPlayingOnce); // the status lags one decode call
    ReadBytes(*once, 4);
    EXPECT_EQ(once->GetStatus(), TOggData::kOpen);
    once->Play(false); // rewound
    EXPECT_EQ(FrameAt(ReadBytes(*once, 4), 0), 0);
}

// Plays a looped source half by half; answers the (from, to) source frames of every jump.
std::vector<std::pair<int64_t, int64_t>> Discontinuities(TOggData& d, int halves) {
    std::vector<std::pair<int64_t, int64_t>> jumps;
    int64_t previous = -1;
    for (int h = 0; h < halves; ++h) {
        const auto out = ReadBytes(d, kHalf);
        for (size_t f = 0; f < kHalf / 4; ++f) {
            const int64_t frame = FrameAt(out, f);
            if (previous >= 0 && frame != previous + 1) jumps.emplace_back(previous, frame);
            previous = frame;
        }
    }
    return jumps;
}

TEST(OggData, JumpPointsWithCountsRearmAfterPassing) {
    // Trigger 30 s, target 10 s, twice; the source is 35 s long and loops.
    auto d = Source(2, 44100, 35 * 44100, audio_writers::AlphaOggHeader({{10.0f, 30.0f, 2}}));
    EXPECT_EQ(d->Jumps()[0].Count, 2);
    d->Play(true);
    const auto jumps = Discontinuities(*d, 340); // about 158 s
    const std::vector<std::pair<int64_t, int64_t>> want = {
        {1322999, 441000}, {1322999, 441000}, {35 * 44100 - 1, 0},
        {1322999, 441000}, {1322999, 441000}, {35 * 44100 - 1, 0}};
    ASSERT_GE(jumps.size(), want.size());
    EXPECT_EQ(std::vector(jumps.begin(), jumps.begin() + 6), want);
}

TEST(OggData, JumpPointWithoutCountJumpsEveryTime) {
    auto d = Source(2, 44100, 4 * 44100, audio_writers::AlphaOggHeader({{0.5f, 1.0f, -1}}));
    d->Play(false);
    const auto jumps = Discontinuities(*d, 20);
    ASSERT_GE(jumps.size(), 10u);
    for (const auto& j : jumps)
        EXPECT_EQ(j, std::make_pair(int64_t{44099}, int64_t{22050}));
    EXPECT_TRUE(d->Playing());
}

TEST(OggData, HalfRateJumpSplitsOnWholeSourceFrames) {
    // The trigger falls on an odd output frame; a 22,050 Hz source must keep playing.
    for (int channels : {1, 2}) {
        auto d = Source(channels, 22050, 22050 * 3,
                        audio_writers::AlphaOggHeader({{0.5f, 4411.0f / 44100, -1}}));
        d->Play(true);
        for (int h = 0; h < 12; ++h) {
            int r = 0;
            ReadBytes(*d, kHalf, &r);
            ASSERT_EQ(r, kHalf) << channels << "ch half " << h;
        }
        EXPECT_TRUE(d->Playing());
    }
}

TEST(OggData, HeaderIsOptional) {
    std::array<TOggJump, TOggData::kJumpCount> jumps;
    auto header = audio_writers::AlphaOggHeader({{1.5f, 2.5f, 3}});
    EXPECT_EQ(TOggData::ReadAlphaHeader(header, jumps), 200u);
    EXPECT_FLOAT_EQ(jumps[0].Target, 1.5f);
    EXPECT_FLOAT_EQ(jumps[0].Trigger, 2.5f);
    EXPECT_EQ(jumps[0].Count, 3);
    header[0] = 'a'; // wrong magic
    EXPECT_EQ(TOggData::ReadAlphaHeader(header, jumps), 0u);
    EXPECT_EQ(jumps[0].Count, 0);
    std::vector<uint8_t> shortFile(header.begin(), header.begin() + 199);
    shortFile[0] = 'A';
    EXPECT_EQ(TOggData::ReadAlphaHeader(shortFile, jumps), 0u);

    // A plain file loaded after one with a header keeps none of its jumps.
    auto d = Source(2, 44100, 1000, audio_writers::AlphaOggHeader({{0.0f, 0.01f, -1}}));
    ASSERT_TRUE(d->LoadFromStream(FakeOggFile(2, 44100, 1000)));
    EXPECT_EQ(d->Jumps()[0].Count, 0);
    EXPECT_FALSE(d->LoadFromStream(std::nullopt));
}

std::unique_ptr<TOggData> Constant(int16_t value) {
    auto d = std::make_unique<TOggData>(kBuffer, ConstantOgg(value));
    d->LoadFromStream(std::vector<uint8_t>{});
    d->SetVolumeImmediate(kUnity);
    return d;
}

std::vector<uint8_t> MixedHalf(TOggPlayer& player) {
    player.FillHalf();
    return std::vector<uint8_t>(player.HalfData(), player.HalfData() + player.HalfBytes());
}

TEST(OggPlayer, MixesFourSlotsWithSaturation) {
    TOggPlayer player(kBuffer, 4);
    std::vector<std::unique_ptr<TOggData>> sources;
    for (int16_t v : {16000, 100, 20, 3}) {
        sources.push_back(Constant(v));
        player.SetChannel(static_cast<int>(sources.size()) - 1, sources.back().get());
        player.SetLoop(static_cast<int>(sources.size()) - 1, true);
    }
    auto half = MixedHalf(player);
    EXPECT_EQ(At(half, 0), 16123);
    EXPECT_EQ(At(half, kHalf / 2 - 1), 16123);

    // Moving a decoder to another slot empties its old one: mixed once, not twice.
    player.SetChannel(1, sources[3].get());
    EXPECT_EQ(player.Channel(3), nullptr);
    player.Stop(2);
    EXPECT_EQ(At(MixedHalf(player), 0), 16003);
    player.SetChannel(0, nullptr);
    EXPECT_EQ(At(MixedHalf(player), 0), 3);

    // Two full-scale sources give the limits, never a wrapped value.
    for (int16_t v : {int16_t(32767), int16_t(-32768)}) {
        auto a = Constant(v), b = Constant(v);
        player.SetChannel(0, a.get());
        player.SetChannel(1, b.get());
        player.SetLoop(0, true);
        player.SetLoop(1, true);
        half = MixedHalf(player);
        EXPECT_EQ(At(half, 0), v > 0 ? 32767 : -32767);
        EXPECT_EQ(At(half, 1), v > 0 ? 32767 : -32767);
        player.SetChannel(0, nullptr);
        player.SetChannel(1, nullptr);
    }
    EXPECT_EQ(At(MixedHalf(player), 0), 0); // no source: silence
}

// The main thread changes slots, volumes and streams while another thread mixes: a mix sees the
// same slots from its start to its end, and a stream is never sought, stopped or replaced while
// the mix decodes it. Each mix runs when the main thread lets it, and its first read is held
// while the main thread makes the round's change on a thread of its own, until the change has
// gone through or waits on the player's or the source's lock. A change that does not wait for
// the mix so lands inside the held read.
TEST(OggPlayer, ChannelsChangeOnlyBetweenMixes) {
    constexpr int kMixes = 400;
    enum Change { kSlot, kSeek, kStop, kLoad, kChanges };
    const char* const kNames[kChanges] = {"SetChannel", "Seek", "Stop", "LoadFromStream"};
    TOggPlayer player(0x2000, 4);
    DecoderWatch watches[3];
    std::vector<std::unique_ptr<TOggData>> sources;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(std::make_unique<TOggData>(0x2000, WatchedFakeOgg(watches[i])));
        sources[i]->LoadFromStream(FakeOggFile(i == 1 ? 1 : 2, i == 2 ? 22050 : 44100, 3000));
    }
    Handshake steps;
    int allowed = 0;              // mixes the main thread let run
    int reading = 0;              // the last mix that reached a read
    TOggData* readFrom = nullptr; // the source it reads
    int released = 0;             // the last mix whose held read may go on
    int finished = 0;             // mixes done
    int mix = 0;                  // the mix running, on the mixer thread
    int held = 0;                 // the last mix whose read was held, on the mixer thread
    int changedInAMix = 0;        // on the mixer thread
    for (int i = 0; i < 3; ++i)
        watches[i].duringRead = [&, i](const TOggDecoder&) {
            if (held == mix) return;
            held = mix;
            TOggData* before[4];
            for (int s = 0; s < 4; ++s)
                before[s] = player.Channel(s);
            steps.Update([&] {
                reading = mix;
                readFrom = sources[static_cast<size_t>(i)].get();
            });
            steps.Wait([&] { return released == mix; });
            for (int s = 0; s < 4; ++s)
                if (player.Channel(s) != before[s]) ++changedInAMix;
        };
    std::thread mixer([&] {
        for (mix = 1; mix <= kMixes; ++mix) {
            steps.Wait([&] { return allowed >= mix; });
            player.FillHalf();
            steps.Update([&] { finished = mix; });
        }
    });
    int heldChanges[kChanges] = {}; // changes made while a read was held
    int wentThrough[kChanges] = {}; // of those, the ones that did not wait for the mix
    for (int round = 0; round < kMixes; ++round) {
        const int m = round + 1;
        TOggData* read = nullptr; // the source whose read is held
        steps.Update([&] { allowed = m; });
        steps.Wait([&] { return reading == m || finished == m; });
        steps.Update([&] {
            if (finished < m) read = readFrom;
        });
        const auto change = static_cast<Change>(round % kChanges);
        // The stream changes act on the source being read, when a read is held.
        TOggData& d = read ? *read : *sources[static_cast<size_t>(round % 3)];
        const auto act = [&] {
            switch (change) {
            case kSlot:
                player.SetChannel(round / kChanges % 4,
                                  sources[static_cast<size_t>(round % 3)].get());
                break;
            case kSeek:
                d.Seek(0.01 * (round % 9));
                break;
            case kStop:
                d.Stop();
                break;
            default:
                d.LoadFromStream(FakeOggFile(round % 3 == 1 ? 1 : 2, 44100, 500 + round));
            }
        };
        const auto retune = [&] { // changes that need not wait
            player.SetVolume(round % 4, (round % 7) / 3.0);
            player.SetLoop((round + 1) % 4, round % 5 != 0);
            (void)d.GetStatus();
        };
        if (read) {
            WaitingCall call(act);
            ++heldChanges[change];
            wentThrough[change] +=
                change == kSlot ? call.ReturnsOrWaitsOn(player) : call.ReturnsOrWaitsOn(d);
            retune();
            steps.Update([&] { released = m; });
        } else {
            act();
            retune();
        }
        steps.Wait([&] { return finished == m; });
    }
    mixer.join();
    for (int c = 0; c < kChanges; ++c) {
        EXPECT_GE(heldChanges[c], kMixes / kChanges / 2) << kNames[c]; // half met a held read
        EXPECT_EQ(wentThrough[c], 0) << kNames[c] << " went through while a mix read";
    }
    EXPECT_EQ(changedInAMix, 0);
    for (const DecoderWatch& w : watches) {
        EXPECT_EQ(w.closedWhileReading, 0);
        EXPECT_EQ(w.soughtWhileReading, 0);
    }
}

} // namespace
