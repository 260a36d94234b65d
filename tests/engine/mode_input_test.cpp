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

} // namespace
