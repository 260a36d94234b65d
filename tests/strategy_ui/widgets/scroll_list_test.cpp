#include "engine/sprite.h"
#include "strategy_ui/dialogs/dialog_fixture.h"
#include "strategy_ui/widgets/dialog_frame.h"
#include "strategy_ui/widgets/scroll_list.h"

namespace {

// Twelve rows over twenty entries, the slider running from y 100 to y 200.
struct ScrollRules : ::testing::Test {
    ScrollRules() {
        list.Count = 20;
        list.SliderTop = 100;
        list.SliderBottom = 200;
        list.Slider = &slider;
        slider.SetY(100);
        list.OnRedraw = [this] { ++redraws; };
    }
    TModeSprite slider;
    TScrollList list{12};
    int redraws = 0;
};

TEST_F(ScrollRules, ButtonsMoveOneRowWithinTheBoundsAndPlaceTheSliderRoundedHalfToEven) {
    list.ScrollUp();
    EXPECT_EQ(list.TopIndex, 0);
    EXPECT_EQ(redraws, 0);
    // TopIndex / 8 * 100: 12.5 rounds to 12, 37.5 to 38.
    const int32_t sliderAt[] = {112, 125, 138, 150, 162, 175, 188, 200};
    for (int32_t i = 0; i < 8; ++i) {
        list.ScrollDown();
        EXPECT_EQ(list.TopIndex, i + 1);
        EXPECT_EQ(slider.Y, sliderAt[i]) << i;
    }
    list.ScrollDown();
    EXPECT_EQ(list.TopIndex, 8);
    EXPECT_EQ(redraws, 8);
    list.ScrollUp();
    EXPECT_EQ(list.TopIndex, 7);
    EXPECT_EQ(slider.Y, 188);
}

TEST_F(ScrollRules, AListThatFitsNeverScrollsNorDrags) {
    list.Count = 12;
    list.ScrollDown();
    list.SliderDown(150);
    list.DragTo(190);
    EXPECT_EQ(list.TopIndex, 0);
    EXPECT_EQ(slider.Y, 100);
    EXPECT_EQ(redraws, 0);
    list.Release(); // the release still redraws
    EXPECT_EQ(slider.Y, 100);
    EXPECT_EQ(redraws, 1);
}

TEST_F(ScrollRules, DraggingMovesTheSliderWithinItsLimitsAndTheRowsWaitForTheRelease) {
    list.Release(); // no drag: nothing
    EXPECT_EQ(redraws, 0);
    list.DragTo(300); // not pressed: nothing
    EXPECT_EQ(slider.Y, 100);

    list.SliderDown(150);
    list.DragTo(156); // 6 / 100 of 8 rows: 0.48
    EXPECT_EQ(slider.Y, 106);
    EXPECT_EQ(list.TopIndex, 0);
    list.DragTo(157); // 0.56
    EXPECT_EQ(list.TopIndex, 1);
    EXPECT_EQ(redraws, 0);
    list.Release(); // snaps to row 1's place
    EXPECT_EQ(slider.Y, 112);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(list.Dragging());

    list.SliderDown(0);
    list.DragTo(500); // far below: clamped to the bottom, the last page
    EXPECT_EQ(slider.Y, 200);
    EXPECT_EQ(list.TopIndex, 8);
    list.DragTo(-500);
    EXPECT_EQ(slider.Y, 100);
    EXPECT_EQ(list.TopIndex, 0);
}

TEST_F(ScrollRules, OddListsAndTracksStayInsideTheirBounds) {
    // The list shrank to one page while scrolled: one row up, the slider at the top.
    list.TopIndex = 5;
    list.Count = 10;
    list.ScrollUp();
    EXPECT_EQ(list.TopIndex, 4);
    EXPECT_EQ(slider.Y, 100);
    // A track no longer than the slider: the slider stays put and no row is chosen from it.
    list.Count = 20;
    list.TopIndex = 3;
    list.SliderBottom = 90;
    list.SliderDown(0);
    list.DragTo(40);
    EXPECT_EQ(slider.Y, 100);
    EXPECT_EQ(list.TopIndex, 3);
}

// A dialog with a list: the frame hands it the buttons, the wheel, the drag and the release.
class ListDialog : public TDialogFrame {
  public:
    explicit ListDialog(TMode* owner) : TDialogFrame(owner, "ListDialog") {}
    void Step() override {
        if (State != 1) return;
        AddWindow("Dlg_Confirm.jpg", 8, 164, false);
        list.Count = 20;
        list.OnRedraw = [this] { ++redraws; };
        AddScrollParts(list, 512, 232, 444, "ScBtn_LinePrd.png");
        State = 2;
    }
    TScrollList list{12};
    int redraws = 0;
    using TDialogFrame::DownButton;
    using TDialogFrame::SliderButton;
    using TDialogFrame::Track;
    using TDialogFrame::UpButton;
};

using DialogList = DialogTest;

TEST_F(DialogList, ThePartsSitAtTheUpButtonAndTheFrameRoutesTheInputToTheList) {
    auto* dlg = new ListDialog(&Root());
    Frame();
    ASSERT_NE(dlg->SliderButton, nullptr);
    EXPECT_EQ(dlg->DownButton->X, 512);
    EXPECT_EQ(dlg->DownButton->Y, 444);
    EXPECT_EQ(dlg->SliderButton->Y, 232 + 16);
    EXPECT_EQ(dlg->SliderButton->Z, 102);
    EXPECT_EQ(dlg->Track->X, 522);
    EXPECT_EQ(dlg->list.SliderTop, 248);
    EXPECT_EQ(dlg->list.SliderBottom, 444 - 24);

    ClearSE();
    dlg->DownButton->Click();
    EXPECT_EQ(LastSE(), 102);
    bool handled = false;
    dlg->MouseWheelDown(nullptr, 0, TPoint{0, 0}, handled);
    EXPECT_EQ(dlg->list.TopIndex, 2);
    ClearSE();
    dlg->MouseWheelUp(nullptr, 0, TPoint{0, 0}, handled);
    EXPECT_EQ(LastSE(), 102);
    dlg->UpButton->Click();
    EXPECT_EQ(dlg->list.TopIndex, 0);

    // Pressing the slider, dragging it to the bottom and releasing the button elsewhere.
    form->DoMouseMove(nullptr, 0, dlg->SliderButton->X + 2, dlg->SliderButton->Y + 2);
    form->UpdateHover();
    form->DoMouseDown(nullptr, TMouseButton::Left, 0, dlg->SliderButton->X + 2,
                      dlg->SliderButton->Y + 2);
    form->DoMouseMove(nullptr, 0, 700, 590);
    EXPECT_EQ(dlg->list.TopIndex, 8);
    const int redrawsBefore = dlg->redraws;
    form->DoMouseUp(nullptr, TMouseButton::Left, 0, 700, 590);
    EXPECT_FALSE(dlg->list.Dragging());
    EXPECT_EQ(dlg->redraws, redrawsBefore + 1);
    EXPECT_EQ(dlg->SliderButton->Y, dlg->list.SliderBottom);
}

TEST_F(ScrollRules, TheDevelopmentListPlacesItsSliderBySpanTimesIndexFirst) {
    // 21 x 5 / 14 is 7.5 and rounds to 8; 5 / 14 x 21 falls just short of it and gives 7.
    TScrollList dev{9};
    dev.Count = 23;
    dev.SliderTop = 100;
    dev.SliderBottom = 121;
    dev.Slider = &slider;
    dev.SpanFirst = true;
    for (int32_t i = 0; i < 5; ++i)
        dev.ScrollDown();
    EXPECT_EQ(slider.Y, 108);
    list.Count = 26; // the production list's order over the same range of 14
    list.SliderBottom = 121;
    for (int32_t i = 0; i < 5; ++i)
        list.ScrollDown();
    EXPECT_EQ(slider.Y, 107);
}

} // namespace
