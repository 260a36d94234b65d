/*
 * Checks the screen where a side and a difficulty are chosen, by clicking its buttons and reading
 * the main form. SetUp opens one screen and runs a frame so that it is ready for input. The choice
 * travels through SelectedCamp and SelectedDifficulty on the form, not through the root's result.
 */
#include "front_end_fixture.h"
#include "frontend/sel_head_tutor_mode.h"

namespace {

struct Selection : FrontEndTest {
    TSelHeadTutorMode* screen = nullptr;
    void SetUp() override {
        FrontEndTest::SetUp();
        // Cleared before the screen opens, so a camp seen later was written by the screen.
        form->SelectedCamp = -1;
        screen = new TSelHeadTutorMode(&Root());
        Frame();
        ASSERT_EQ(screen->State, 2);
    }
    bool EasyOn() const { return screen->EasyButton->Toggled != 0; }
    bool HardOn() const { return screen->HardButton->Toggled != 0; }
};

TEST_F(Selection, TheChoiceAndDifficultyGoIntoTheMainForm) {
    struct Case {
        bool clickHard;
        int choice;
        int32_t camp, difficulty;
    } cases[] = {{false, 1, 1, 0}, {true, 2, 6, 1}, {false, 2, 6, 0}, {true, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Frees the screen left by SetUp or by the case before, so the old pointer must not be
        // used until it is replaced below.
        form->FreeModeStack();
        // Replaces the last sound, so a 102 left from the case before cannot satisfy the check.
        form->Sound->PlaySE(0, false);
        screen = new TSelHeadTutorMode(&Root());
        Frame();
        if (c.clickHard) screen->HardButton->Click();
        // Choices count from 1 and the array from 0. Choice 1 selects camp 1 and choice 2 selects
        // camp 6.
        screen->ChoiceButtons[static_cast<size_t>(c.choice - 1)]->Click();
        EXPECT_EQ(form->SelectedCamp, c.camp);
        EXPECT_EQ(form->SelectedDifficulty, c.difficulty);
        EXPECT_EQ(LastSE(), 102);
        EXPECT_EQ(screen->State, 99);
        EXPECT_EQ(Root().Result, -1); // the screen writes no result
    }
}

TEST_F(Selection, ARightClickCancels) {
    // Starts from a real camp, so that the -1 can only come from the cancel.
    form->SelectedCamp = 6;
    screen->RightClick(nullptr);
    EXPECT_EQ(form->SelectedCamp, -1);
    Frame();
    EXPECT_EQ(form->CurrentMode, &Root());
}

TEST_F(Selection, ExactlyOneDifficultyIsOnAfterEveryClick) {
    EXPECT_TRUE(EasyOn());
    EXPECT_FALSE(HardOn());
    screen->EasyButton->Click(); // Easy while on: off, and Hard on
    EXPECT_FALSE(EasyOn());
    EXPECT_TRUE(HardOn());
    // Some buttons are clicked twice running, so the case where the clicked button is already on
    // is covered too.
    const bool onEasy[] = {true, true, false, false, true, false};
    for (bool easy : onEasy) {
        (easy ? screen->EasyButton : screen->HardButton)->Click();
        EXPECT_NE(EasyOn(), HardOn());
        EXPECT_EQ(screen->EasyButton->Image,
                  EasyOn() ? screen->EasyButton->OnImage : screen->EasyButton->NormalImage);
    }
}

TEST_F(Selection, HoverSwapsTheBackgroundAndTheThirdChoiceStaysHidden) {
    // The picture is fetched anew on each call, because hovering swaps the background's image.
    auto redder = [&] {
        const TColor c = screen->Background->Image->GetColor(400, 260); // the sky below the plate
        return ColorRed(c) > ColorBlue(c);
    };
    EXPECT_FALSE(redder()); // "PlSelBG04.jpg", the first side's sky
    screen->ChoiceButtons[1]->MouseEnter();
    EXPECT_TRUE(redder()); // "PlSelBG05.jpg"
    screen->ChoiceButtons[1]->MouseLeave();
    screen->ChoiceButtons[0]->MouseEnter();
    EXPECT_FALSE(redder());
    EXPECT_EQ(screen->Background->X, 0);
    EXPECT_EQ(screen->Background->Y, 0);
    for (TButtonSprite* b : screen->ChoiceButtons) {
        b->MouseEnter();
        b->MouseLeave();
        EXPECT_FALSE(screen->ChoiceButtons[2]->Visible);
    }
}

TEST_F(Selection, LeavingAPressedChoiceShowsItsHoverOrNormalPicture) {
    // The pressed picture is set by hand on all the choices, as no click has taken place.
    // ChoiceLeave takes no button, so it has to decide for each which picture to put back.
    for (TButtonSprite* b : screen->ChoiceButtons)
        b->Image = b->OnImage;
    screen->ChoiceLeave();
    EXPECT_EQ(screen->ChoiceButtons[0]->Image, screen->ChoiceButtons[0]->HoverImage); // Choice 1
    EXPECT_EQ(screen->ChoiceButtons[1]->Image, screen->ChoiceButtons[1]->NormalImage);
}

} // namespace
