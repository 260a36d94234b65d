/*
 * Plays sound effects, music and loops by number or name. An effect is loaded whole into a static
 * device buffer, while music and loops go through TOVPlayer. The three play methods follow one
 * pattern: return without a device, stop on number 0 or an empty name, return at volume 0,
 * otherwise stop the old sound, try to load the new one and record it as current even if loading
 * failed. A file that cannot be decoded is logged once by ReportUnplayable.
 */
#include "engine/sound_front_end.h"

#include "engine/records.h"
#include "engine/wave_file.h"
#include "platform/arith.h"
#include "platform/audio_device.h"
#include "platform/cp932.h"
#include "platform/log.h"

#include <cstdio>
#include <stdexcept>

namespace {

// Whether the name holds the ASCII word in any letter case, starting at a character: the
// trail byte of a double-byte character is never taken as a letter.
bool ContainsWordIgnoringCase(const std::string& name, const std::string& upperWord) {
    // Tries a match at each character start. For "seaLoop1" and "LOOP" it succeeds at i = 3; a
    // lead byte inside a candidate ends that attempt.
    for (size_t i = 0; i < name.size();) {
        size_t k = 0;
        for (size_t j = i; k < upperWord.size() && j < name.size(); ++j, ++k) {
            const auto b = static_cast<unsigned char>(name[j]);
            if (platform::IsSjisLeadByte(b)) break;
            const char up = (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : name[j];
            if (up != upperWord[k]) break;
        }
        if (k == upperWord.size()) return true;
        // Steps over both bytes of a double-byte character, so the next attempt cannot begin on a
        // trail byte.
        i += platform::IsSjisLeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1;
    }
    return false;
}

} // namespace

TSoundFrontEnd::TSoundFrontEnd(std::unique_ptr<platform::AudioDevice> device,
                               std::unique_ptr<TSoundSource> source, TOggDecoderFactory factory)
    : device_(std::move(device)), source_(std::move(source)) {
    // Without a device player_ stays null, which is why each play method tests NoSound before it
    // uses player_ or device_.
    NoSound = device_ == nullptr;
    if (!NoSound)
        player_ = std::make_unique<TOVPlayer>(device_.get(), kMusicStreamChannel, source_.get(),
                                              std::move(factory));
}

TSoundFrontEnd::~TSoundFrontEnd() {
    player_.reset(); // the stream stops before the device closes
    device_.reset();
}

// 7 gives "SE007.wav" and 1234 gives "SE1234.wav": the precision is a minimum number of digits,
// not a limit.
std::string TSoundFrontEnd::SEFileName(int32_t number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "SE%.3d.wav", static_cast<int>(number));
    return buf;
}

std::string TSoundFrontEnd::BGMFileName(int32_t number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "BGM%.2d.ogg", static_cast<int>(number));
    return buf;
}

int32_t TSoundFrontEnd::SEChannelVolume(int32_t settingsVolume) {
    const int32_t v = SettingsRecord::UsableVolume(settingsVolume);
    // Linear in hundredths of a decibel: a usable volume of 0 gives -3000, 16384 gives 1500 - 3000
    // = -1500, and 32767 gives 0.
    return platform::Trunc(static_cast<long double>(v) / 32767 * 3000) - 3000;
}

double TSoundFrontEnd::OggGain(int32_t settingsVolume) {
    return SettingsRecord::UsableVolume(settingsVolume) / 32767.0;
}

void TSoundFrontEnd::PlaySE(int32_t number, bool loop) {
    if (NoSound) return;
    if (number == 0) {
        device_->Stop(kEffectChannel);
        CurrentSE = 0;
        return;
    }
    const int32_t volume = SettingsRecord::UsableVolume(Settings.SeVolume());
    // Leaves before the stop below, so an effect already playing goes on and CurrentSE keeps its
    // number.
    if (volume == 0) return;
    // There is no test for the same number, unlike music and loops: asking for the current effect
    // again starts it afresh.
    if (CurrentSE != 0) device_->Stop(kEffectChannel);
    const std::string name = SEFileName(number);
    if (auto bytes = source_->LoadSound(name)) {
        std::string why;
        if (auto wave = ReadWave(*bytes, &why)) {
            const platform::AudioFormat format{wave->BufferChannels(), wave->BitsPerSample,
                                               wave->SampleRate};
            const auto size = static_cast<uint32_t>(wave->Data.size());
            if (device_->CreateStaticBuffer(kEffectChannel, size, format) &&
                device_->WriteBuffer(kEffectChannel, 0, wave->Data.data(), size)) {
                // The volume is set before Play so that the effect does not begin at the channel's
                // earlier level.
                device_->SetVolume(kEffectChannel, SEChannelVolume(volume));
                device_->Play(kEffectChannel, loop);
            }
        } else {
            ReportUnplayable(name, why);
        }
    }
    // Set whether or not the file could be played, so CurrentSE holds the last number asked for,
    // not proof that it sounds.
    CurrentSE = number;
}

bool TSoundFrontEnd::Load(int channel, const std::string& fileName) {
    // A file that does not decode is logged and then treated as missing, so a script that
    // asks again each frame sees its request done instead of an error each time.
    try {
        return player_->Load(channel, fileName);
    } catch (const std::runtime_error& e) {
        ReportUnplayable(fileName, e.what());
        return false;
    }
}

void TSoundFrontEnd::ReportUnplayable(const std::string& fileName, const std::string& why) {
    // insert reports true just for a name not yet in the set. The key is the file name alone, so a
    // later failure of that file for another reason is not logged.
    if (reported_.insert(fileName).second)
        platform::Log("sound: " + fileName + " cannot be played: " + why);
}

void TSoundFrontEnd::PlayBGMEx(int32_t number, bool loop) {
    if (NoSound) return;
    if (number == 0) {
        player_->Stop(kMusic);
        CurrentBGM = 0;
        return;
    }
    // A repeated request leaves the track running and ignores a different loop value. It also
    // spares a new load each time for a track that failed, since CurrentBGM is set in that case
    // too.
    if (number == CurrentBGM) return;
    const int32_t volume = SettingsRecord::UsableVolume(Settings.BgmVolume());
    if (volume == 0) return;
    if (CurrentBGM != 0) player_->Stop(kMusic);
    player_->Channels(kMusic)->SetVolumeImmediate(OggGain(volume));
    // Only a track that was loaded starts: the decoder may still hold the previous one.
    if (Load(kMusic, BGMFileName(number))) player_->SetChannel(kMusic, loop, OggGain(volume));
    // The number is also kept in the screen state, cut to 16 bits.
    AdvScreenState.Bgm = static_cast<uint16_t>(number);
    CurrentBGM = number;
}

void TSoundFrontEnd::PlayLoop(const std::string& name, bool loop) {
    if (NoSound) return;
    if (name.empty()) {
        player_->Stop(kLoop);
        CurrentLoop.clear();
        return;
    }
    // Compares the bare name, without ".ogg" and with letter case counting.
    if (name == CurrentLoop) return;
    const int32_t volume = SettingsRecord::UsableVolume(Settings.LoopVolume());
    if (volume == 0) return;
    if (!CurrentLoop.empty()) player_->Stop(kLoop);
    // The word in the name overrides the caller: "seaLoop1" repeats even when loop is false.
    if (ContainsWordIgnoringCase(name, "LOOP")) loop = true;
    if (Load(kLoop, name + ".ogg")) player_->SetChannel(kLoop, loop, OggGain(volume));
    CurrentLoop = name;
}
