/*
 * Drives TSoundFrontEnd with a software audio device, sounds held in memory and a fake Ogg
 * decoder, so that no sound hardware or game files are needed. A play call asks the source for a
 * file by name and starts it on the effect, music or loop channel; the tests then look at the
 * channel, the current number or name, the requests made and the log. Streams move on only when a
 * test renders frames through Run. The volumes in Settings are global and are read at each play
 * call, where 0 makes the call do nothing. The last tests check which wave files ReadWave takes
 * and how their data reaches the device.
 */
#include "audio_writers/wave_writer.h"
#include "engine/debug_log.h"
#include "engine/records.h"
#include "engine/sound_front_end.h"
#include "engine/wave_file.h"
#include "fake_ogg_decoder.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "platform/soft_audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using platform::operator""_sj;

namespace {

// Notes every request before the lookup, found or not, so the length of the list shows whether a
// play call went to its file at all.
class MapSource : public TSoundSource {
  public:
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> asked;
    std::optional<std::vector<uint8_t>> LoadSound(const std::string& name) override {
        asked.push_back(name);
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

// Keeps what the sound effect hands to its channel.
class RecordingDevice : public platform::SoftAudioDevice {
  public:
    RecordingDevice() : SoftAudioDevice(Notify::Inline) {}
    bool CreateStaticBuffer(int channel, uint32_t bytes,
                            const platform::AudioFormat& format) override {
        // Notes the channel count of the latest static buffer, then lets the real device create
        // it.
        channels = format.channels;
        return SoftAudioDevice::CreateStaticBuffer(channel, bytes, format);
    }
    bool WriteBuffer(int channel, uint32_t offset, const void* data, uint32_t bytes) override {
        // Each write replaces the one before and the offset is not kept, so the list equals the
        // effect's data only when it is handed over in one write.
        if (channel == TSoundFrontEnd::kEffectChannel) {
            const auto* p = static_cast<const uint8_t*>(data);
            written.assign(p, p + bytes);
        }
        return SoftAudioDevice::WriteBuffer(channel, offset, data, bytes);
    }
    int channels = 0;
    std::vector<uint8_t> written;
};

// The front end owns the source and the device. The fixture keeps plain pointers to both, taken
// before the move and valid as long as the front end lives.
class SoundFrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings.SeVolume() = 32767;
        Settings.BgmVolume() = 32767;
        // About half of the full setting, unlike the other two, so a loop played with the music's
        // volume would be noticed.
        Settings.LoopVolume() = 16384;
        auto src = std::make_unique<MapSource>();
        source = src.get();
        source->files["SE102.wav"] = audio_writers::WaveFile(1, 8, 22050, {0x80, 0xFF, 0x00, 0x80});
        // The 60 bytes are ten whole stereo frames of 6 bytes, so the sample size is the reason
        // for refusing this file.
        source->files["SE024.wav"] =
            audio_writers::WaveFile(2, 24, 44100, std::vector<uint8_t>(60));
        source->files["BGM01.ogg"] = FakeOggFile(2, 44100, 200000);
        source->files["BGM03.ogg"] = FakeOggFile(1, 22050, 200000);
        source->files["BGM04.ogg"] = {'n', 'o', 't'}; // does not decode
        source->files["rain_Loop.ogg"] = FakeOggFile(2, 44100, 1000);
        source->files["voice01.ogg"] = FakeOggFile(1, 44100, 1000);
        auto dev =
            std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline);
        device = dev.get();
        sound = std::make_unique<TSoundFrontEnd>(std::move(dev), std::move(src), &OpenFakeOgg);
        previousSink = platform::SetLogSink([this](const std::string& l) { log.push_back(l); });
        DebugMode = 1;
    }
    void TearDown() override {
        DebugMode = 0;
        // The sink installed by SetUp captures this fixture and must not outlast it.
        platform::SetLogSink(previousSink);
    }
    TOggData& Music() { return *sound->OVPlayer()->Channels(TSoundFrontEnd::kMusic); }
    TOggData& Loop() { return *sound->OVPlayer()->Channels(TSoundFrontEnd::kLoop); }
    // Lets the music stream run for a while, as the output would.
    void Run(size_t frames) {
        // Two samples per frame, as the output is stereo.
        std::vector<int16_t> out(frames * 2);
        device->Render(out.data(), frames);
    }

    MapSource* source = nullptr;
    platform::SoftAudioDevice* device = nullptr;
    std::unique_ptr<TSoundFrontEnd> sound;
    std::vector<std::string> log;
    platform::LogSink previousSink;
};

TEST(SoundNames, NumbersAndVolumes) {
    // Effect numbers are padded to three digits and music numbers to two; longer numbers are not
    // cut.
    EXPECT_EQ(TSoundFrontEnd::SEFileName(5), "SE005.wav");
    EXPECT_EQ(TSoundFrontEnd::SEFileName(1234), "SE1234.wav");
    EXPECT_EQ(TSoundFrontEnd::BGMFileName(3), "BGM03.ogg");
    EXPECT_EQ(TSoundFrontEnd::BGMFileName(100), "BGM100.ogg");
    // Settings are held to the range up to 32767 and then run in a straight line from -3000 to 0.
    // For 16384 that is 16384 * 3000 / 32767 - 3000, about -1500, while 40000 counts as 32767 and
    // -5 as 0.
    const std::pair<int32_t, int32_t> volumes[] = {{32767, 0}, {16384, -1500}, {1, -3000},
                                                   {40000, 0}, {65535, 0},     {-5, -3000}};
    for (auto [setting, db] : volumes)
        EXPECT_EQ(TSoundFrontEnd::SEChannelVolume(setting), db) << setting;
    EXPECT_DOUBLE_EQ(TSoundFrontEnd::OggGain(65535), 1.0);
}

TEST_F(SoundFrontEndTest, SoundEffectPlaysOnItsChannelWithTheSettingsVolume) {
    // Changed after the front end was built: the volume has to be read when the effect is played.
    Settings.SeVolume() = 16384;
    sound->PlaySE(102, false);
    EXPECT_TRUE(device->IsPlaying(1));
    EXPECT_EQ(device->Volume(1), -1500);
    EXPECT_EQ(sound->CurrentSE, 102);
    // Number 0 stops the effect that is playing.
    sound->PlaySE(0, false);
    EXPECT_FALSE(device->IsPlaying(1));
    EXPECT_EQ(sound->CurrentSE, 0);

    sound->PlaySE(7, true); // found nowhere: nothing plays, the number is still taken
    EXPECT_FALSE(device->IsPlaying(1));
    EXPECT_EQ(sound->CurrentSE, 7);
    sound->PlaySE(24, false); // a wave the output cannot take: refused with a log line
    EXPECT_FALSE(device->IsPlaying(1));
    EXPECT_EQ(sound->CurrentSE, 24);
    EXPECT_FALSE(log.empty());

    // With the volume at 0 the call returns before it takes the number, so 24 stays.
    Settings.SeVolume() = 0;
    sound->PlaySE(102, false);
    EXPECT_EQ(sound->CurrentSE, 24);
    EXPECT_FALSE(device->IsPlaying(1));
}

TEST_F(SoundFrontEndTest, MusicStartsOnceAndRestartsOnlyAfterStop) {
    sound->PlayBGM(1);
    EXPECT_EQ(sound->CurrentBGM, 1);
    EXPECT_EQ(AdvScreenState.Bgm, 1);
    EXPECT_EQ(Music().GetStatus(), TOggData::kPlayingLooped);
    Run(3 * 0x14000 / 4); // three halves of the stream
    // The number of requests so far; a reload of the track would raise it.
    const size_t asked = source->asked.size();
    sound->PlayBGM(1); // the same number: not restarted, not even reloaded
    EXPECT_EQ(source->asked.size(), asked);
    EXPECT_TRUE(Music().Playing());

    // Volume 0: another number neither stops nor changes anything.
    Settings.BgmVolume() = 0;
    // The rate tells the tracks apart: 44100 belongs to track 1, while track 3 has 22050.
    sound->PlayBGM(3);
    EXPECT_EQ(sound->CurrentBGM, 1);
    EXPECT_EQ(Music().Rate(), 44100);
    EXPECT_TRUE(Music().Playing());

    Settings.BgmVolume() = 16384;
    // Unlike another number at volume 0, number 0 stops the music and becomes the current number,
    // which lets track 1 start again below.
    sound->PlayBGM(0);
    EXPECT_FALSE(Music().Playing());
    EXPECT_EQ(sound->CurrentBGM, 0);
    sound->PlayBGMEx(1, false); // after a stop the same number starts again from its file
    EXPECT_EQ(source->asked.size(), asked + 1);
    EXPECT_EQ(Music().GetStatus(), TOggData::kPlayingOnce);
    // Music gain is linear, setting / 32767, unlike the scale used for effects.
    EXPECT_NEAR(Music().GetVolume(), 16384.0 / 32767, 1e-12);
}

TEST_F(SoundFrontEndTest, MissingOrBrokenMusicLeavesTheChannelSilent) {
    sound->PlayBGM(1);
    sound->PlayBGM(2); // found nowhere: the previous track must not start again
    EXPECT_FALSE(Music().Playing());
    EXPECT_EQ(sound->CurrentBGM, 2);
    EXPECT_EQ(AdvScreenState.Bgm, 2);

    DebugMode = 0; // the game's own log, not only the debug build's
    // Counts the log lines that contain a file name, whatever else they say.
    auto named = [this](const char* file) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(file) != std::string::npos;
        });
    };
    sound->PlayBGM(4); // not Ogg Vorbis: logged, then the number counts as played
    EXPECT_FALSE(Music().Opened());
    EXPECT_EQ(sound->CurrentBGM, 4);
    sound->PlayBGM(4);
    // Another track in between makes the next call for 4 a real new attempt, not a repeat of the
    // current number. The broken file must still have been logged only once.
    sound->PlayBGM(3);
    EXPECT_TRUE(Music().Playing());
    EXPECT_EQ(Music().Rate(), 22050);
    sound->PlayBGM(4); // played again: not logged again
    EXPECT_EQ(named("BGM04.ogg"), 1);
}

TEST_F(SoundFrontEndTest, LoopsAndVoicesShareChannelTwo) {
    sound->PlayLoop("rain_Loop", false); // "LOOP" in any case loops
    EXPECT_EQ(Loop().GetStatus(), TOggData::kPlayingLooped);
    EXPECT_NEAR(Loop().GetVolume(), 16384.0 / 32767, 1e-12);
    EXPECT_EQ(sound->CurrentLoop, "rain_Loop");

    sound->PlayLoop("voice01", false);
    EXPECT_EQ(Loop().GetStatus(), TOggData::kPlayingOnce);
    // 61,440 frames, far more than the 1,000 of the voice.
    Run(3 * 0x14000 / 4); // the voice ends
    EXPECT_FALSE(Loop().Playing());
    sound->PlayLoop("voice01", false); // the same name: nothing, even though it has ended
    EXPECT_FALSE(Loop().Playing());

    // "キ" is 83 4C: its trail byte and "OOP" are not the word.
    const std::string notLoop = "キOOP"_sj;
    // A search byte by byte would take the trail byte 4C for an L and find LOOP here, so the
    // search has to step over whole Shift-JIS characters.
    source->files[notLoop + ".ogg"] = FakeOggFile(2, 44100, 1000);
    sound->PlayLoop(notLoop, false);
    EXPECT_EQ(Loop().GetStatus(), TOggData::kPlayingOnce);
    // The source has no file of this name, so only the name that was taken is checked.
    sound->PlayLoop("キloop"_sj, false);
    EXPECT_EQ(sound->CurrentLoop, "キloop"_sj);

    // A name that is not found still becomes the current one, as with effects and music.
    sound->PlayLoop("nowhere", true);
    EXPECT_EQ(sound->CurrentLoop, "nowhere");
    sound->PlayLoop("", false);
    EXPECT_EQ(sound->CurrentLoop, "");
    // At volume 0 the call returns before it takes the name.
    Settings.LoopVolume() = 0;
    sound->PlayLoop("voice01", false);
    EXPECT_EQ(sound->CurrentLoop, "");
}

// Without a device there is no Ogg player either, so each call has to return before it uses the
// player, asks the source or changes a current value.
TEST(SoundFrontEnd, WithoutADeviceEverythingReturnsAtOnce) {
    auto src = std::make_unique<MapSource>();
    MapSource* source = src.get();
    TSoundFrontEnd sound(nullptr, std::move(src));
    EXPECT_TRUE(sound.NoSound);
    sound.PlaySE(102, false);
    sound.PlayBGM(1);
    sound.PlayLoop("rain", true);
    EXPECT_EQ(sound.CurrentSE, 0);
    EXPECT_EQ(sound.CurrentBGM, 0);
    EXPECT_EQ(sound.CurrentLoop, "");
    EXPECT_TRUE(source->asked.empty());
    EXPECT_EQ(sound.OVPlayer(), nullptr);
}

// Two channels play in stereo, any other count in mono, the sample data as it is, cut to whole
// samples of that buffer.
TEST(WaveFile, AnyChannelCountButTwoPlaysItsDataInMono) {
    std::vector<uint8_t> pcm(15);
    // Every byte is different, so data that was mixed, shifted or converted on the way would not
    // match.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<uint8_t>(0x10 + i);
    // The cut follows the frame of the buffer, not of the file. Six channels of 16 bits make
    // 12-byte frames in the file, but the mono buffer has 2-byte frames, so 14 of the 15 bytes are
    // kept; 16-bit stereo keeps 12 and 8-bit mono all 15.
    const struct {
        int channels, bits, played;
        size_t bytes;
    } cases[] = {{0, 16, 1, 14}, {1, 16, 1, 14}, {2, 16, 2, 12}, {3, 16, 1, 14},
                 {6, 16, 1, 14}, {3, 8, 1, 15},  {2, 8, 2, 14}};
    for (const auto& c : cases) {
        auto src = std::make_unique<MapSource>();
        src->files["SE001.wav"] = audio_writers::WaveFile(c.channels, c.bits, 22050, pcm);
        auto dev = std::make_unique<RecordingDevice>();
        RecordingDevice* device = dev.get();
        // The setting is global, and an earlier test may have left it at 0, where PlaySE does
        // nothing.
        Settings.SeVolume() = 32767;
        TSoundFrontEnd sound(std::move(dev), std::move(src), &OpenFakeOgg);
        sound.PlaySE(1, false);
        EXPECT_TRUE(device->IsPlaying(TSoundFrontEnd::kEffectChannel)) << c.channels;
        EXPECT_EQ(device->channels, c.played) << c.channels;
        EXPECT_EQ(device->written, std::vector<uint8_t>(pcm.begin(), pcm.begin() + c.bytes))
            << c.channels << " channels, " << c.bits << " bits";
    }
}

TEST(WaveFile, AcceptsOnlyWhatTheOutputCanPlay) {
    // Five bytes are one 4-byte frame of 16-bit stereo and one byte over, which is dropped.
    const std::vector<uint8_t> pcm = {1, 2, 3, 4, 5};
    auto ok = ReadWave(audio_writers::WaveFile(2, 16, 44100, pcm));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->Data.size(), 4u); // whole frames only
    EXPECT_EQ(ok->SampleRate, 44100);

    struct Case {
        std::vector<uint8_t> file;
        const char* why;
    };
    auto truncated = audio_writers::WaveFile(1, 8, 8000, std::vector<uint8_t>(100, 0x80));
    // The header still announces 100 bytes of samples, but only 40 are left after it.
    truncated.resize(truncated.size() - 60);
    EXPECT_EQ(ReadWave(truncated)->Data.size(), 40u); // a short data chunk is cut, not over-read
    const Case bad[] = {
        {audio_writers::WaveFile(2, 16, 44100, pcm, 2), "not PCM"},
        {audio_writers::WaveFile(2, 24, 44100, pcm), "unsupported sample size"},
        {audio_writers::WaveFile(1, 16, 50, pcm), "unsupported sample rate"},
        {audio_writers::WaveFile(1, 16, 44100, {}), "empty sample data"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no format block"},
        {{'J', 'U', 'N', 'K'}, "not a RIFF wave file"},
    };
    for (const Case& c : bad) {
        // The reason is compared as well as the refusal, so a file turned down by the wrong check
        // fails. A new string for each case keeps an old reason from passing.
        std::string why;
        EXPECT_FALSE(ReadWave(c.file, &why));
        EXPECT_EQ(why, c.why);
    }
}

} // namespace
