// Input around a change of screen: a release belongs to the screen it was pressed on, and no
// pressed or hovered sprite outlives its screen.
#include "sprite_fixture.h"

namespace {

struct ScreenChange : SpriteTest {
    TABitmap picture;
    TModeSprite* button = nullptr;

    void SetUp() override {
        SpriteTest::SetUp();
        picture.SetSize(50, 20);
        picture.Fill(200, 100, 50, 255);
        button = Place(new TModeSprite, picture, 100, 100);
        button->Tag = 7;
        Move(110, 110);
        Frame(); // the button is under the mouse
        ASSERT_EQ(form.HoverSprite, button);
    }
};

TEST_F(ScreenChange, AClickThatOpensADialogDoesNotAlsoClickTheDialog) {
    ScreenMode* dialog = nullptr;
    button->OnClick = [&](TObject*) { dialog = new ScreenMode(screen); };
    Down(110, 110);
    Up(110, 110);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(form.CurrentMode, dialog);
    EXPECT_TRUE(dialog->log.empty());
    EXPECT_TRUE(screen->log.empty());
    EXPECT_EQ(form.CapturedSprite, nullptr);
    EXPECT_EQ(form.HoverSprite, nullptr);
}

TEST_F(ScreenChange, ASpriteKeptPressedByARightClickIsForgottenWhenItsScreenCloses) {
    Down(110, 110, TMouseButton::Right);
    Up(110, 110, TMouseButton::Right);
    EXPECT_EQ(screen->log, std::vector<std::string>{"mode right 7"});
    EXPECT_EQ(form.CapturedSprite, button); // a right click leaves it captured
    screen->Free();
    EXPECT_EQ(form.CapturedSprite, nullptr);
    EXPECT_EQ(form.HoverSprite, nullptr);
    EXPECT_EQ(form.CursorSprite, nullptr);
    EXPECT_EQ(form.LeftDown, 0);
}

// A press on one screen and its release on the next, which opened or came back in between, is no
// click there: not on a sprite at the same place, nor on the bare screen, for either button; the
// next whole click is.
TEST_F(ScreenChange, AReleaseWhosePressBelongedToAnotherScreenClicksNothing) {
    struct Case {
        bool opens; // a dialog opens over the screen, else the dialog closes back to it
        bool spriteThere;
        TMouseButton button;
    };
    for (const Case& c :
         {Case{true, true, TMouseButton::Left}, Case{true, false, TMouseButton::Left},
          Case{true, true, TMouseButton::Right}, Case{true, false, TMouseButton::Right},
          Case{false, true, TMouseButton::Left}, Case{false, true, TMouseButton::Right},
          Case{false, false, TMouseButton::Left}, Case{false, false, TMouseButton::Right}}) {
        SCOPED_TRACE(std::to_string(c.opens) + std::to_string(c.spriteThere) +
                     std::to_string(static_cast<int>(c.button)));
        int clicks = 0;
        ScreenMode* dialog = nullptr;
        TABitmap cover;
        cover.SetSize(50, 20);
        cover.Fill(10, 20, 30, 255);
        // The screen the release lands on, with a sprite that counts its clicks.
        ScreenMode* next = screen;
        if (c.opens) {
            Down(110, 110, c.button);
            dialog = new ScreenMode(screen);
            next = dialog;
        } else {
            dialog = new ScreenMode(screen);
            Frame();
            Down(110, 110, c.button);
            dialog->Free();
        }
        TModeSprite* target = c.spriteThere
                                  ? (c.opens ? dialog->AddSpriteImage(new TModeSprite, &cover, 100,
                                                                      100, 0, 255, false, true)
                                             : button)
                                  : nullptr;
        if (!c.spriteThere) button->SetVisible(false);
        if (target) {
            target->OnClick = [&](TObject*) { ++clicks; };
            target->OnRightClick = [&](TObject*) { ++clicks; };
        }
        Frame();
        ASSERT_EQ(form.HoverSprite, target);
        Up(110, 110, c.button);
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(next->log.empty());
        Down(110, 110, c.button);
        Up(110, 110, c.button);
        // The next whole click counts: on the sprite when one is there, else on the bare screen.
        if (target) {
            EXPECT_EQ(clicks, 1);
        } else {
            EXPECT_EQ(clicks, 0);
            EXPECT_EQ(next->log,
                      (std::vector<std::string>{
                          c.button == TMouseButton::Left ? "mode click nil" : "mode right nil"}));
        }
        if (c.opens) dialog->Free();
        screen->log.clear();
        button->SetVisible(true);
        button->OnClick = nullptr;
        button->OnRightClick = nullptr;
        Frame();
    }
}

// A screen takes presses and keys only once it has run a Tick of its own: a dialog not yet built
// is not closed by a right click, and a screen back from its child does not act before it has
// read the child's result.
TEST_F(ScreenChange, AScreenTakesNoPressOrKeyBeforeItsFirstTick) {
    int keys = 0;
    for (bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        ScreenMode* dialog = new ScreenMode(screen);
        dialog->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++keys; };
        screen->OnKeyDown = dialog->OnKeyDown;
        if (!opens) {
            Frame();
            dialog->Free();
        }
        ScreenMode* next = opens ? dialog : screen;
        uint16_t space = 32;
        for (int settled = 0; settled < 2; ++settled) {
            keys = 0;
            Down(300, 300, TMouseButton::Right);
            Up(300, 300, TMouseButton::Right);
            form.DoKeyDown(nullptr, space, 0);
            EXPECT_EQ(next->log.size(), static_cast<std::size_t>(settled)) << settled;
            EXPECT_EQ(keys, settled);
            Frame();
        }
        if (opens) dialog->Free();
        screen->log.clear();
        screen->OnKeyDown = nullptr;
        Frame();
    }
}

} // namespace
