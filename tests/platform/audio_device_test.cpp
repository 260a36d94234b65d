/*
 * Pins down the software mixer by rendering a few frames at a time and comparing exact sample
 * values. Most tests build a device with inline notification, create a channel's buffer, start it
 * and pull output through Render, so playback moves only when the test asks. The last test uses
 * threaded notification instead, and one other opens the system device.
 */
#include "platform/log.h"
#include "platform/sdl/audio_device.h"
#include "platform/soft_audio_device.h"
#include "support/handshake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

using platform::AudioFormat;
using platform::SoftAudioDevice;

namespace {

// Output is interleaved stereo, hence two values per frame. Each call continues from where the
// previous one left the channels, so the order of renders in a test matters.
std::vector<int16_t> Render(SoftAudioDevice& dev, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    dev.Render(out.data(), frames);
    return out;
}

// Diverts the process-wide log sink into lines. The sink holds a pointer to this object, so the
// destructor must put the previous one back before lines goes away.
struct LogCapture {
    std::vector<std::string> lines;
    platform::LogSink previous;
    LogCapture() {
        previous = platform::SetLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { platform::SetLogSink(previous); }
};

TEST(AudioDevice, VolumeIsHundredthsOfDecibelClamped) {
    // Gain is 16.16 fixed point: 65536 * 10^(db / 2000), so -600 gives 32846. The bottom of the
    // range is cut to true silence, as the formula would still round to 1 at -10000.
    const std::pair<int32_t, int32_t> cases[] = {{0, 65536},  {-2000, 6554}, {-600, 32846},
                                                 {-10000, 0}, {-20000, 0},   {500, 65536}};
    for (auto [db, gain] : cases)
        EXPECT_EQ(SoftAudioDevice::GainOf(db), gain) << db;

    SoftAudioDevice dev(SoftAudioDevice::Notify::Inline);
    ASSERT_TRUE(dev.CreateStaticBuffer(1, 4, {2, 16, 44100}));
    dev.SetVolume(1, 2100);
    EXPECT_EQ(dev.Volume(1), 0);
    dev.SetVolume(1, -12000);
    EXPECT_EQ(dev.Volume(1), -10000);
}

TEST(AudioDevice, StaticBufferConvertsFormatAndStopsAtItsEnd) {
    SoftAudioDevice dev(SoftAudioDevice::Notify::Inline);
    // 8-bit unsigned mono at half the output rate: each sample is heard twice, on both sides.
    const uint8_t samples[] = {0x80, 0xC0, 0x00};
    ASSERT_TRUE(dev.CreateStaticBuffer(1, 3, {1, 8, 22050}));
    ASSERT_TRUE(dev.WriteBuffer(1, 0, samples, 3));
    dev.Play(1, false);
    const auto out = Render(dev, 8);
    // 0xC0 becomes (192 - 128) * 256 = 16384 and 0x00 becomes -32768. Three samples fill six
    // output frames, and the last two frames are silence past the end.
    const std::vector<int16_t> want = {0,      0,      0,      0,      16384, 16384, 16384, 16384,
                                       -32768, -32768, -32768, -32768, 0,     0,     0,     0};
    EXPECT_EQ(out, want);
    EXPECT_FALSE(dev.IsPlaying(1));

    dev.Play(1, true); // looped: starts over instead of stopping
    const auto looped = Render(dev, 8);
    // Frame 6 is the first sample again, 0x80, which is also 0; the playing flag below is what
    // tells a loop from a stop.
    EXPECT_EQ(looped[12], 0);
    EXPECT_EQ(looped[13], 0);
    EXPECT_TRUE(dev.IsPlaying(1));
}

TEST(AudioDevice, ChannelsAreSummedWithSaturation) {
    SoftAudioDevice dev(SoftAudioDevice::Notify::Inline);
    // Four bytes are a single stereo frame, so the looped channels give the same values in every
    // rendered frame. Together they reach 60000 and -60000, beyond 16 bits on both sides.
    const int16_t loud[] = {30000, -30000};
    for (int ch : {1, 3}) {
        ASSERT_TRUE(dev.CreateStaticBuffer(ch, 4, {2, 16, 44100}));
        dev.WriteBuffer(ch, 0, loud, 4);
        dev.Play(ch, true);
    }
    auto out = Render(dev, 1);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    dev.SetVolume(3, -10000);
    out = Render(dev, 1);
    EXPECT_EQ(out[0], 30000);
}

TEST(AudioDevice, StreamBufferAsksForTheFreeHalf) {
    SoftAudioDevice dev(SoftAudioDevice::Notify::Inline);
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    // The 16 bytes are four stereo frames, two per half. The fill is derived from the offset, so
    // the output shows which half was written: 1, 1, 2, 2 for offset 0 and 9, 9, 10, 10 for offset
    // 8.
    ASSERT_TRUE(dev.CreateStreamBuffer(0, 16, {2, 16, 44100}, [&](uint32_t off, uint32_t size) {
        calls.emplace_back(off, size);
        const int16_t fill[4] = {int16_t(off + 1), int16_t(off + 1), int16_t(off + 2),
                                 int16_t(off + 2)};
        dev.WriteBuffer(0, off, fill, size);
    }));
    dev.Play(0, false);        // a stream always loops
    auto out = Render(dev, 2); // half 0 (still silent): half 1 is filled
    EXPECT_EQ(out, std::vector<int16_t>(4, 0));
    out = Render(dev, 2); // half 1: half 0 is filled
    EXPECT_EQ(out, (std::vector<int16_t>{9, 9, 10, 10}));
    out = Render(dev, 3);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 1, 2, 2, 9, 9}));
    // The third render plays just one frame of half 1 yet brings two requests: a half is asked for
    // when playback enters the other one, not when that one is finished.
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{8, 8}, {0, 8}, {8, 8}, {0, 8}};
    EXPECT_EQ(calls, want);
    EXPECT_TRUE(dev.IsPlaying(0));
}

TEST(AudioDevice, RefusedRequestsLogAndLeaveTheChannelSilent) {
    LogCapture log;
    SoftAudioDevice dev(SoftAudioDevice::Notify::Inline);
    const AudioFormat bad[] = {{2, 24, 44100}, {3, 16, 44100}, {1, 8, 50}, {2, 16, 300000}};
    for (const AudioFormat& f : bad) {
        // A good buffer is made first each time, so that the silence afterwards proves a refused
        // request also drops what the channel held. Each bad format is wrong in one field: bits,
        // channels, or a rate too low or too high.
        ASSERT_TRUE(dev.CreateStaticBuffer(1, 64, {2, 16, 44100}));
        EXPECT_FALSE(dev.CreateStaticBuffer(1, 64, f));
        dev.Play(1, false);
        EXPECT_FALSE(dev.IsPlaying(1));
    }
    EXPECT_FALSE(dev.CreateStaticBuffer(1, 0, {2, 16, 44100}));
    EXPECT_FALSE(dev.CreateStaticBuffer(8, 4, {2, 16, 44100}));
    EXPECT_FALSE(dev.CreateStreamBuffer(0, 16, {2, 16, 44100}, nullptr));
    ASSERT_TRUE(dev.CreateStaticBuffer(1, 8, {2, 16, 44100}));
    const uint8_t bytes[8] = {};
    // Offset 4 plus 8 bytes would end at 12 in an 8-byte buffer; the write is refused, not wrapped
    // round.
    EXPECT_FALSE(dev.WriteBuffer(1, 4, bytes, 8));
    EXPECT_FALSE(dev.WriteBuffer(2, 0, bytes, 4)); // no buffer
    EXPECT_GE(log.lines.size(), 8u);
}

TEST(AudioDevice, MissingDeviceIsReportedAndDummyDriverCounts) {
    platform::SimulateMissingAudioDevice(true);
    EXPECT_EQ(platform::OpenSystemAudioDevice(), nullptr);
    // The switch outlives this test's objects, so it must be turned off again before a device can
    // be opened.
    platform::SimulateMissingAudioDevice(false);
    auto dev = platform::OpenSystemAudioDevice(); // SDL_AUDIODRIVER=dummy under ctest
    ASSERT_NE(dev, nullptr);
    EXPECT_TRUE(dev->CreateStaticBuffer(1, 4, {2, 16, 44100}));
}

// The notification thread fills while another thread renders and a third keeps replacing the
// buffer; the sanitizer build checks that nothing touches a freed buffer or callback.
TEST(AudioDevice, StreamReplacedWhileNotificationsRun) {
    // Declared before the device, as is the counter, so both outlive it and the callbacks it
    // holds.
    Handshake steps;
    int fills = 0;
    SoftAudioDevice dev(SoftAudioDevice::Notify::Thread);
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        std::vector<int16_t> out(2 * 64);
        while (!done)
            dev.Render(out.data(), 64);
    });
    for (int round = 0; round < 300; ++round) {
        // Each callback shares ownership of its own samples, so they last as long as the callback
        // does, even after the loop has moved on.
        auto payload = std::make_shared<std::vector<int16_t>>(256, int16_t(round));
        dev.CreateStreamBuffer(0, 512, {2, 16, 44100},
                               [&dev, &steps, &fills, payload](uint32_t o, uint32_t s) {
                                   dev.WriteBuffer(0, o, payload->data(), s);
                                   steps.Update([&] { ++fills; });
                               });
        dev.Play(0, true);
        dev.SetVolume(0, -(round % 100));
        std::this_thread::yield();
        // Rounds 0, 3 and so on up to 297 release the buffer explicitly; in the others the next
        // creation replaces one that is still playing.
        if (round % 3 == 0 && round < 299) dev.ReleaseBuffer(0);
    }
    // The last buffer stays: its notifications keep coming while the renderer runs, so this
    // waits for one of them.
    int before = 0;
    steps.Update([&] { before = fills; });
    steps.Wait([&] { return fills > before; });
    // Only after the wait: notifications depend on the renderer, so stopping it earlier could
    // leave the wait without end.
    done = true;
    renderer.join();
    dev.ReleaseBuffer(0);
}

} // namespace
