/*
 * Encodes a tone in memory, loads it into TOggData through the shared Vorbis library and compares
 * the 16-bit samples that come back. The tests that load a stream bind the library with
 * InitVorbisDLL first, which can be repeated because the first instance stays. Failures arrive as
 * std::runtime_error, whose exact text is checked, and the callbacks over a memory stream are
 * tested on their own.
 */
#include "audio_writers/ogg_encoder.h"
#include "engine/ogg_data.h"
#include "engine/vorbis_file_dll.h"
#include "platform/cp932.h"
#include "platform/vorbis_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using platform::operator""_sj;

namespace {

// Samples are interleaved, and channel c sounds at (c + 1) times the pitch, so swapped channels
// would not match. The peak of 12000 leaves ample room within 16 bits.
std::vector<int16_t> Tone(int channels, int rate, int frames, double hz) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.push_back(
                static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * (c + 1) * i / rate)));
    return pcm;
}

// Returns an empty string when nothing is thrown; an exception of another type passes through and
// fails the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(VorbisFileDLL, DecodesAGeneratedFileThroughTheSystemLibrary) {
    InitVorbisDLL(kVorbisLibraryName);
    TVorbisFileDLL* first = VorbisDLL();
    ASSERT_NE(first, nullptr);
    InitVorbisDLL(kVorbisLibraryName);
    EXPECT_EQ(VorbisDLL(), first); // the first instance stays

    const auto pcm = Tone(2, 44100, 44100, 441);
    TOggData d(0x28000);
    ASSERT_TRUE(d.LoadFromStream(audio_writers::EncodeOggVorbis(pcm, 2, 44100)));
    EXPECT_EQ(d.Channels(), 2);
    EXPECT_EQ(d.Rate(), 44100);
    EXPECT_NEAR(d.TotalTime(), 1.0, 1e-6);
    d.SetVolumeImmediate(259.0 / 256); // factor 256: the decoder's own samples
    d.Play(false);
    std::vector<uint8_t> all;
    std::vector<uint8_t> half(0x14000);
    // The last read may fill only part of the buffer, so just the r bytes delivered are appended.
    for (int r; (r = d.Read(half.data(), 0x14000)) > 0;)
        all.insert(all.end(), half.begin(), half.begin() + r);
    // One second holds 44100 frames of two 16-bit samples, four bytes each.
    EXPECT_EQ(all.size(), 44100u * 4);
    EXPECT_FALSE(d.Playing());
    // Lossy, but the first samples follow the tone closely.
    for (size_t i = 0; i < 200; ++i) {
        // The samples come low byte first.
        const int16_t got = static_cast<int16_t>(all[2 * i] | (all[2 * i + 1] << 8));
        EXPECT_NEAR(got, pcm[i], 600) << i;
    }
}

TEST(VorbisFileDLL, UndecodableDataIsAnErrorAndLeavesTheSourceCleared) {
    InitVorbisDLL(kVorbisLibraryName);
    TOggData d(0x28000);
    auto good = audio_writers::EncodeOggVorbis(Tone(1, 22050, 2205, 300), 1, 22050);
    // A good stream is loaded first, so the failures that follow have something to clear.
    ASSERT_TRUE(d.LoadFromStream(good));
    EXPECT_EQ(d.Rate(), 22050);
    std::vector<uint8_t> corrupt(good.begin(), good.begin() + 100);
    // A file cut after 100 bytes, the right first four bytes with rubbish behind them, and no data
    // at all.
    const std::vector<std::vector<uint8_t>> bad = {corrupt, {'O', 'g', 'g', 'S', 1, 2, 3}, {}};
    for (const auto& bytes : bad) {
        EXPECT_EQ(ErrorOf([&] { d.LoadFromStream(bytes); }), "ファイルの読み込みに失敗"_sj);
        EXPECT_FALSE(d.Opened());
        EXPECT_EQ(d.GetStatus(), TOggData::kNoStream);
    }
}

TEST(VorbisFileDLL, MissingLibraryOrEntryPointGivesTheGameMessage) {
    EXPECT_EQ(ErrorOf([] { TVorbisFileDLL("libtolvek-absent.so.7", true); }),
              "libtolvek-absent.so.7が存在しません。\r\n(libtolvek-absent.so.7)"_sj);
    // A real library without the decoder's functions: the first name bound is reported.
    EXPECT_EQ(ErrorOf([] { TVorbisFileDLL("libogg.so.0", true); }),
              "関数(ov_info)の所得に失敗しました"_sj);
    // Never a path: nothing is loaded from the working directory.
    EXPECT_NE(ErrorOf([] { TVorbisFileDLL("./libvorbisfile.so.3", true); }), "");
}

TEST(VorbisCallbacks, ReadSeekTellOverMemory) {
    // The stream starts at offset 2, so position 0 is the byte 1 and six bytes can be read.
    auto* s = new platform::MemoryReadStream({9, 9, 1, 2, 3, 4, 5, 6}, 2);
    uint8_t buf[8] = {};
    EXPECT_EQ(platform::vorbis_callbacks::Read(buf, 0, 4, s), 0u);
    EXPECT_EQ(platform::vorbis_callbacks::Read(buf, 4, 0, s), 0u);
    EXPECT_EQ(platform::vorbis_callbacks::Tell(s), 0);
    EXPECT_EQ(platform::vorbis_callbacks::Read(buf, 2, 2, s), 4u); // bytes delivered
    EXPECT_EQ(buf[0], 1);
    // Two bytes are left of the four asked for, and they are counted as bytes, where fread would
    // report 0 whole items.
    EXPECT_EQ(platform::vorbis_callbacks::Read(buf, 4, 1, s), 2u);
    // Only the low 32 bits of the offset count, and a seek always succeeds.
    EXPECT_EQ(platform::vorbis_callbacks::Seek(s, 0x100000001LL, 0), 1);
    // The origins are those of fseek: 2 counts from the end, 6 - 2 = 4, and 1 from the current
    // position, 4 + 1 = 5. A target before the start stops at 0.
    EXPECT_EQ(platform::vorbis_callbacks::Seek(s, -2, 2), 4);
    EXPECT_EQ(platform::vorbis_callbacks::Seek(s, 1, 1), 5);
    EXPECT_EQ(platform::vorbis_callbacks::Seek(s, -100, 1), 0);
    EXPECT_EQ(platform::vorbis_callbacks::Close(s), 0);
}

} // namespace
