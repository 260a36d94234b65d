// The generated sample sounds load through the game's sound loader and play as the game plays
// them.
#include "engine/archives.h"
#include "engine/ogg_data.h"
#include "engine/sound_front_end.h"
#include "engine/sound_source.h"
#include "engine/vorbis_file_dll.h"
#include "engine/wave_file.h"
#include "platform/file_resolver.h"

#include <gtest/gtest.h>

namespace {

// The game root is shared by the whole process, so SetUp keeps the old one before pointing it at
// the sample data and TearDown puts it back after the archives are closed. The order in SetUp
// matters: the root is set before the archives open.
class SampleSounds : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = platform::GameRoot();
        platform::SetGameRoot(GAME_DATA_DIR);
        OpenGameArchives();
        InitVorbisDLL(kVorbisLibraryName);
    }
    void TearDown() override {
        CloseGameArchives();
        platform::SetGameRoot(previous_);
    }
    std::filesystem::path previous_;
};

TEST_F(SampleSounds, EffectsTheProgramPlaysAreWavesTheOutputTakes) {
    TStgSoundSource source(&SoundArchive);
    // A missing file stops the test at once, while a wave that ReadWave refuses is reported with
    // its reason and the remaining numbers are still tried.
    for (int n : {102, 105, 107, 110, 111, 114, 120, 121, 122, 123, 124, 125, 901, 904}) {
        auto bytes = source.LoadSound(TSoundFrontEnd::SEFileName(n));
        ASSERT_TRUE(bytes) << n;
        std::string why;
        EXPECT_TRUE(ReadWave(*bytes, &why)) << n << ": " << why;
    }
    // A name the archive does not hold gives an empty result.
    EXPECT_FALSE(source.LoadSound("SE999.wav"));
}

TEST_F(SampleSounds, MusicTracksDecodeAndTheJumpTrackKeepsPlaying) {
    TStgSoundSource source(&SoundArchive);
    for (int n = 1; n <= 5; ++n) {
        TOggData d(0x28000);
        ASSERT_TRUE(d.LoadFromStream(source.LoadSound(TSoundFrontEnd::BGMFileName(n)))) << n;
        EXPECT_TRUE(d.Rate() == 44100 || d.Rate() == 22050) << n;
        EXPECT_GT(d.TotalTime(), 5.0f) << n;
    }
    // Track 2: 22,050 Hz with a jump from 6 s back to 2 s each time; it never ends.
    TOggData d(0x28000);
    d.LoadFromStream(source.LoadSound("BGM02.ogg"));
    EXPECT_EQ(d.Rate(), 22050);
    EXPECT_FLOAT_EQ(d.Jumps()[0].Trigger, 6.0f);
    EXPECT_EQ(d.Jumps()[0].Count, -1);
    d.Play(false);
    // Half of the 0x28000 bytes given to the constructor, 81,920 bytes. Full reads up to the last
    // one show that the jump keeps feeding the stream.
    std::vector<uint8_t> half(0x14000);
    for (int h = 0; h < 60; ++h) // about 28 s
        ASSERT_EQ(d.Read(half.data(), 0x14000), 0x14000) << h;
    EXPECT_TRUE(d.Playing());
}

} // namespace
