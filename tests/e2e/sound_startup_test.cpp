// The game's sound at start-up: with SDL's dummy driver there is a device and the sample sounds
// play; without a device every sound call is silent.
#include "engine/archives.h"
#include "engine/records.h"
#include "fake_screens.h"
#include "game_harness.h"
#include "platform/sdl/audio_device.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundStartup, DummyDriverCountsAsADevice) {
    FakeRootScreens fakes;
    GameHarness game{{}, fakes.Screens()};
    ASSERT_EQ(game.form->NoSound, 0);
    ASSERT_NE(game.form->Sound, nullptr);
    Settings.SeVolume() = 20000;
    Settings.BgmVolume() = 20000;
    game.form->PlaySE(102);
    game.form->PlayBGM(1);
    EXPECT_EQ(game.form->Sound->CurrentSE, 102);
    EXPECT_EQ(game.form->Sound->CurrentBGM, 1);
    if (SoundArchive && SoundArchive->Exists("BGM01.ogg")) { // once start-up opens the archives
        EXPECT_TRUE(game.form->Sound->OVPlayer()->Channels(0)->Playing());
    }
}

TEST(SoundStartup, WithoutADeviceEverySoundCallIsSilent) {
    FakeRootScreens fakes;
    GameHarness game{{}, fakes.Screens(), false};
    platform::SimulateMissingAudioDevice(true);
    game.Start();
    platform::SimulateMissingAudioDevice(false);
    EXPECT_EQ(game.form->NoSound, 1);
    EXPECT_EQ(game.form->Sound, nullptr);
    game.form->PlaySE(102);
    game.form->PlayBGM(1);
    game.form->PlayLoop("rain", true);
}

} // namespace
