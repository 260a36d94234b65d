/*
 * Drives the settings screen through its buttons, thumbs and mouse handlers and checks the stored
 * settings, the positions and pictures shown and the sounds. Loops over several cases free the
 * mode stack, store a setting and only then open a new screen, because the screen lays out its
 * thumbs and pictures from the stored values. Slider i belongs to Settings[i] and switch k to
 * Settings[5 + k]. Closing is tested last: it saves the file and reports whether the music volume
 * changed.
 */
#include "engine/app_state.h"
#include "engine/mode_results.h"
#include "engine/sound_front_end.h"
#include "front_end_fixture.h"
#include "frontend/config_mode.h"

namespace {

struct Config : FrontEndTest {
    // The screen of the latest Open; the fixture itself never deletes it.
    TConfigMode* screen = nullptr;
    void Open() {
        screen = new TConfigMode(&Root());
        // One frame brings the new screen to state 2, in which the tests use it. A failed ASSERT
        // leaves only Open, not the test that called it.
        Frame();
        ASSERT_EQ(screen->State, 2);
    }
    // The sample arrows are 16 wide and the thumb 12: the track runs from 427 to 519.
    static constexpr int32_t kMin = 411 + 16, kMax = 531 - 12;
};

TEST_F(Config, TheSliderTrackComesFromThePictures) {
    Open();
    EXPECT_EQ(screen->SliderMin, kMin);
    EXPECT_EQ(screen->SliderMax, kMax);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen->VolumeSliders[i].Left->X, 411);
        EXPECT_EQ(screen->VolumeSliders[i].Right->X, 531);
        // The three sliders lie 30 pixels apart, at 115, 145 and 175.
        EXPECT_EQ(screen->VolumeSliders[i].Thumb->Y, 115 + 30 * static_cast<int32_t>(i));
    }
}

TEST_F(Config, VolumeArrowsStepByAThousandWithinThePlayableRange) {
    // A stored value is brought into 0 to 32767 before the step: 65535 counts as 32767, and one
    // step down gives 31767, not 64535. A step that would pass an end stops there, as 500 down
    // gives 0.
    struct Case {
        int slider;
        int32_t from;
        bool up;
        int32_t to;
    } cases[] = {
        {1, 32000, true, 32767},  {1, 0, false, 0},        {0, 5000, true, 6000},
        {2, 500, false, 0},       {2, 65000, true, 32767}, // a value from a damaged file
        {1, 65535, false, 31767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slider << " " << c.from << " " << c.up);
        form->FreeModeStack();
        Settings[c.slider] = c.from;
        Open();
        auto& s = screen->VolumeSliders[static_cast<size_t>(c.slider)];
        (c.up ? s.Right : s.Left)->Click();
        EXPECT_EQ(Settings[c.slider], c.to);
        EXPECT_EQ(s.Thumb->X, screen->VolumeThumbX(c.to));
    }
    EXPECT_EQ(screen->VolumeThumbX(0), kMin);
    EXPECT_EQ(screen->VolumeThumbX(32767), kMax);
    EXPECT_EQ(screen->VolumeThumbX(65535), kMax);
}

TEST_F(Config, SpeedArrowsStopAtZeroAndTen) {
    struct Case {
        int32_t from;
        bool up;
        int32_t to;
    } cases[] = {{10, true, 10}, {0, false, 0}, {5, true, 6}, {1, false, 0}};
    for (const auto& c : cases) {
        form->FreeModeStack();
        Settings.TextSpeed() = c.from;
        Open();
        (c.up ? screen->SpeedUpButton : screen->SpeedDownButton)->Click();
        EXPECT_EQ(Settings.TextSpeed(), c.to);
        // min + round(v / 10 * 92): 6 gives 55.2 -> 55.
        EXPECT_EQ(screen->SpeedThumb->X, kMin + (c.to * 92 + 5) / 10);
    }
}

TEST_F(Config, ADamagedTextSpeedCountsAsTheNearestEndOfTheSlider) {
    // The value is limited to 0 to 10 before it is used, so 300000000 counts as 10 and one step
    // down gives 9. Multiplied by the 92 pixels of the track as it stands, it would overflow 32
    // bits.
    struct Case {
        int32_t stored;
        bool up;
        int32_t thumbAt, after;
    } cases[] = {{300000000, false, kMax, 9},
                 {2147483647, true, kMax, 10},
                 {-2147483647 - 1, false, kMin, 0},
                 {-1000000000, true, kMin, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        form->FreeModeStack();
        Settings.TextSpeed() = c.stored;
        Open();
        EXPECT_EQ(screen->SpeedThumb->X, c.thumbAt);
        EXPECT_EQ(Settings.TextSpeed(), c.stored); // kept until the player changes it
        (c.up ? screen->SpeedUpButton : screen->SpeedDownButton)->Click();
        EXPECT_EQ(Settings.TextSpeed(), c.after);
    }
}

TEST_F(Config, DraggingAThumbSetsItsValueAndPreviewsIt) {
    Settings.SeVolume() = 0;
    // The effect channel as a played effect leaves it.
    ASSERT_TRUE(audio->CreateStaticBuffer(TSoundFrontEnd::kEffectChannel, 4, {}));
    Open();
    auto& se = screen->VolumeSliders[2];
    ASSERT_EQ(se.Thumb->X, kMin);
    // The second argument is the mouse position at the grab. Only the distance from it matters, so
    // 500 need not lie on the thumb.
    screen->VolumeThumbDown(2, 500);
    screen->MouseMove(nullptr, 0, 546, 300); // +46, half the track
    EXPECT_EQ(se.Thumb->X, kMin + 46);
    // Half the track is 46 / 92 * 32767 = 16383.5.
    EXPECT_EQ(Settings.SeVolume(), 16384); // 16383.5 rounds to even
    // The effect channel follows during the drag, before the button is released.
    EXPECT_EQ(audio->Volume(TSoundFrontEnd::kEffectChannel),
              TSoundFrontEnd::SEChannelVolume(16384));
    screen->MouseMove(nullptr, 0, 900, 300); // far past the end
    EXPECT_EQ(se.Thumb->X, kMax);
    EXPECT_EQ(Settings.SeVolume(), 32767);
    screen->MouseMove(nullptr, 0, 0, 300);
    EXPECT_EQ(se.Thumb->X, kMin);
    EXPECT_EQ(Settings.SeVolume(), 0);
    screen->MouseUp(nullptr, TMouseButton::Left, 0, 0, 300);
    screen->MouseMove(nullptr, 0, 200, 300); // the drag has ended
    EXPECT_EQ(Settings.SeVolume(), 0);

    screen->VolumeThumbDown(1, 0);
    // 92 pixels from the grab is the full track, so the music reaches its top value and the
    // player's volume 1.0 at once.
    screen->MouseMove(nullptr, 0, 92, 300);
    EXPECT_EQ(Settings.BgmVolume(), 32767);
    EXPECT_DOUBLE_EQ(form->Sound->OVPlayer()->Channels(TSoundFrontEnd::kMusic)->GetVolume(), 1.0);
    screen->MouseUp(nullptr, TMouseButton::Left, 0, 92, 300);

    Settings.TextSpeed() = 0;
    screen->SpeedThumbDown(100);
    screen->MouseMove(nullptr, 0, 146, 300);
    EXPECT_EQ(screen->SpeedThumb->X, kMin + 46);
    // 46 of 92 pixels on a scale of 10 gives 5.
    EXPECT_EQ(Settings.TextSpeed(), 5);
}

TEST_F(Config, AThumbReleasedOffItselfOrOffTheWindowShowsItsNormalPictureAgain) {
    Open();
    for (TButtonSprite* thumb : {screen->VolumeSliders[2].Thumb, screen->SpeedThumb}) {
        // Two pixels inside the thumb's corner, so the press lands on it.
        thumb->MouseDown(nullptr, TMouseButton::Left, 0, thumb->X + 2, thumb->Y + 2);
        ASSERT_EQ(thumb->Image, thumb->OnImage);
        // The thumb stops at the end of its track while the mouse goes on, so the release happens
        // away from it.
        screen->MouseMove(nullptr, 0, 900, 300);
        // Released far from the thumb, where no sprite of the screen is.
        screen->MouseUp(nullptr, TMouseButton::Left, 0, 900, 300);
        EXPECT_EQ(thumb->Image, thumb->NormalImage);
    }
}

TEST_F(Config, SwitchesFlipTheirSettingAndShowTheMatchingPictures) {
    Settings.TextAnimation() = 1;
    Open();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        TButtonSprite& sw = *screen->Switches[static_cast<size_t>(k)];
        // The tag is one more than the index of the setting the switch changes.
        EXPECT_EQ(sw.Tag, 6 + k);
        EXPECT_EQ(sw.Y, 230 + 30 * k);
        const int32_t before = Settings[5 + k];
        // Two clicks try both directions and end at the value the switch began with.
        for (int flip = 1; flip <= 2; ++flip) {
            sw.Click();
            const int32_t now = Settings[5 + k];
            EXPECT_EQ(now, (before + flip) % 2);
            const int32_t first = now ? screen->OnPictures : screen->OffPictures;
            EXPECT_EQ(sw.Image, &screen->Images.Items(first));
            // The hover picture directly follows the normal one in the image list.
            EXPECT_EQ(sw.HoverImage, &screen->Images.Items(first + 1));
        }
    }
    EXPECT_EQ(LastSE(), 0); // switches make no sound
}

// A damaged file's value shows as the game takes it: full screen and the read skip only at 1,
// the voice wait and the text animation whenever not 0; a click flips what the switch shows.
TEST_F(Config, ASwitchOverADamagedValueShowsWhatTheGameUses) {
    for (const int32_t stored : {2, -1, 200000000, -2147483647 - 1}) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << stored << " switch " << k);
            form->FreeModeStack();
            Settings[5 + k] = stored;
            const bool used = k < 2; // none of the values is 1
            Open();
            TButtonSprite& sw = *screen->Switches[static_cast<size_t>(k)];
            EXPECT_EQ(sw.Image,
                      &screen->Images.Items(used ? screen->OnPictures : screen->OffPictures));
            sw.Click();
            // The click writes the opposite of what is shown, not of what is stored: a 2 under the
            // third switch shows off and becomes 1.
            EXPECT_EQ(Settings[5 + k], used ? 0 : 1);
            EXPECT_EQ(sw.Image,
                      &screen->Images.Items(used ? screen->OffPictures : screen->OnPictures));
            // Cleared so that the damaged value does not carry over into the next switch's case.
            Settings[5 + k] = 0;
        }
    }
}

TEST_F(Config, OkAndRightClickCloseAlikeButOnlyOkClicks) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        form->FreeModeStack();
        // Resets the last sound, so that a value found later comes from this round's clicks.
        form->Sound->PlaySE(0, false);
        form->screenModeApplied = 0;
        Settings.BgmVolume() = 0;
        Open();
        screen->VolumeSliders[1].Right->Click(); // the music from 0 to 1000
        screen->Switches[2]->Click();            // full screen on
        if (ok)
            screen->OkButton->Click();
        else
            screen->RightClick(nullptr);
        EXPECT_EQ(LastSE(), ok ? 102 : 0);
        EXPECT_EQ(Root().Result, ResultClosed);
        // The music went from 0 to 1000, so closing has to report a change either way.
        EXPECT_EQ(BgmVolumeChanged, 1);
        EXPECT_EQ(form->screenModeApplied, 1);
        EXPECT_TRUE(Exists("Save/config.sav"));
        EXPECT_EQ(Settings.BgmVolume(), 1000); // the changes stay
        EXPECT_EQ(Settings.FullScreen(), 1);
        // The click above flips the setting, so the second round needs it at 0 to turn it on
        // again.
        Settings.FullScreen() = 0;
        // Closing only sets the result; the next frame makes the root the current mode again.
        Frame();
        EXPECT_EQ(form->CurrentMode, &Root());
    }
}

TEST_F(Config, TheMusicCountsAsChangedOnlyWhenItsVolumeDiffers) {
    Open();
    screen->VolumeSliders[2].Right->Click();
    // Up and down again ends at the old volume, and that is what counts, not the clicks. This
    // needs a starting volume of at most 31767: nearer the top the step up would be cut short and
    // the step down would end lower.
    screen->VolumeSliders[1].Right->Click();
    screen->VolumeSliders[1].Left->Click();
    screen->OkButton->Click();
    EXPECT_EQ(BgmVolumeChanged, 0);
}

} // namespace
