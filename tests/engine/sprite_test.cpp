/*
 * Checks how sprites clip, animate and answer the mouse, to the exact pixel and millisecond. The
 * animation tests start an effect, set the clock and call the sprite's update directly, so the
 * expected values follow from integer arithmetic on the elapsed time. The button, hint and capture
 * tests go through the form instead: a move is followed by a frame before hover is checked, while
 * presses and releases show their result at once. Many checks sit on both sides of a limit, since
 * an effect still counts as running at its exact duration.
 */
#include "engine/text_draw.h"
#include "sprite_fixture.h"

namespace {

TEST_F(SpriteTest, VisiblePartFollowsTheClipRectangle) {
    TABitmap pic = Solid(50, 20, {1, 2, 3, 0});
    // The screen is 800 by 600. At x -10 the first 10 columns are cut, so drawing starts at source
    // column 10 with 40 of 50 left; at (780, 590) there is room for 20 columns and 10 rows.
    struct Case {
        int x, y, destX, srcX, width, height;
    } cases[] = {{-10, 0, 0, 10, 40, 20}, {780, 590, 780, 0, 20, 10}, {100, 100, 100, 0, 50, 20}};
    for (const auto& c : cases) {
        TModeSprite* s = Place(new TModeSprite, pic, c.x, c.y);
        EXPECT_EQ(s->DestX, c.destX) << c.x;
        EXPECT_EQ(s->SrcX, c.srcX) << c.x;
        EXPECT_EQ(s->VisWidth, c.width) << c.x;
        EXPECT_EQ(s->VisHeight, c.height) << c.x;
    }
    TModeSprite* off = Place(new TModeSprite, pic, 900, 0);
    // Entirely off the screen the width may come out as zero or negative, so drawing code has to
    // treat both as nothing to draw.
    EXPECT_LE(off->VisWidth, 0);
    TModeSprite* child = Place(new TModeSprite, pic, 5, 6);
    off->Children.push_back(child);
    // A child keeps screen coordinates and is moved by its parent's change, not set to its
    // position: 900 to 910 adds 10 to 5, and 0 to 3 adds 3 to 6.
    off->SetX(910);
    off->SetY(3);
    EXPECT_EQ(child->X, 15);
    EXPECT_EQ(child->Y, 9);
}

TEST_F(SpriteTest, FadeInterpolatesTruncatedAndEndsPastItsDuration) {
    TABitmap pic = Solid(4, 4, {0, 0, 0, 0});
    TModeSprite* s = Place(new TModeSprite, pic, 0, 0);
    s->FadeTo(0, 255, 500);
    // Halfway is 255 * 250 / 500 = 127.5, cut to 127. At 500 the final opacity is reached but the
    // fade still runs; it ends once the elapsed time exceeds the duration.
    struct Step {
        uint32_t at;
        int alpha;
        int fading;
    } steps[] = {{250, 127, 1}, {500, 255, 1}, {501, 255, 0}};
    for (const auto& st : steps) {
        At(st.at);
        s->Update();
        EXPECT_EQ(s->Alpha, st.alpha) << st.at;
        EXPECT_EQ(s->Fading, st.fading) << st.at;
    }
    // Opacities out of range are held to 0..255; a duration of 0 ends at the next tick.
    At(1000);
    s->FadeTo(-50, 300, 0);
    s->Update();
    EXPECT_EQ(s->Alpha, 255);
    EXPECT_EQ(s->Fading, 1);
    At(1001);
    s->Update();
    EXPECT_EQ(s->Fading, 0);
    // With InstantText set, the first update jumps to the final opacity and ends the fade, though
    // no time has passed of its 5000 ms.
    InstantText = 1;
    s->FadeTo(0, 100, 5000);
    s->Update();
    EXPECT_EQ(s->Fading, 0);
    EXPECT_EQ(s->Alpha, 100);
}

// The step is From plus the quotient truncated toward zero, the same size whichever way the
// value goes: 255 to 0 halfway is 128, not 127.
TEST_F(SpriteTest, StepsTowardSmallerAndLargerValuesTruncateTheQuotient) {
    TABitmap pic = Solid(4, 4, {0, 0, 0, 0});
    // Worked rows: 200 to 0 after 1 of 3 ms is -200 / 3 = -66, giving 134, and the way back gives
    // 66. From -10 to -20 the step is -10 / 3 = -3, giving -13; rounding down instead would give
    // -14.
    struct Case {
        bool slide;
        int32_t from, to;
        uint32_t duration, at;
        int32_t value;
    } cases[] = {
        {false, 0, 255, 500, 250, 127}, {false, 255, 0, 500, 250, 128},
        {false, 200, 0, 3, 1, 134},     {false, 0, 200, 3, 1, 66},
        {false, 255, 0, 500, 1, 255},   {false, 100, 100, 7, 3, 100},
        {true, 100, 0, 300, 100, 67},   {true, 0, 100, 300, 100, 33},
        {true, 10, -10, 3, 1, 4},       {true, -10, 0, 3, 1, -7},
        {true, -10, -20, 3, 1, -13},    {true, -20, -10, 3, 2, -14},
        {true, 0, -1, 1000, 999, 0},    {true, 0, 1, 1000, 999, 0},
    };
    for (const Case& c : cases) {
        // The clock goes back before each case, because an effect measures its time from the call
        // that starts it.
        At(0);
        // SlideTo takes just a target and starts from where the sprite stands, so a slide case is
        // placed at its starting value; a fade is given both ends.
        const int32_t start = c.slide ? c.from : 0;
        TModeSprite* s = Place(new TModeSprite, pic, start, start);
        if (c.slide)
            s->SlideTo(c.to, c.to, c.duration);
        else
            s->FadeTo(c.from, c.to, c.duration);
        At(c.at);
        s->Update();
        EXPECT_EQ(c.slide ? s->X : s->Alpha, c.value)
            << (c.slide ? "slide " : "fade ") << c.from << " to " << c.to << " at " << c.at;
        if (c.slide) {
            EXPECT_EQ(s->Y, c.value);
        }
    }
}

TEST_F(SpriteTest, AnimationsSurviveTheTickCounterWrapping) {
    TABitmap pic = Solid(4, 4, {0, 0, 0, 0});
    TModeSprite* s = Place(new TModeSprite, pic, 0, 0);
    // The start lies 256 ms before the 32-bit counter wraps. Unsigned subtraction still gives
    // 0x100 - 0xFFFFFF00 = 512, so the opacity is 200 * 512 / 1000 = 102. Comparing the raw times
    // instead would break here.
    clock.Set(0xFFFFFF00u);
    s->FadeTo(0, 200, 1000);
    s->Blink(100, 1000);
    clock.Set(0x100u); // 512 ms later, past the wrap
    s->Update();
    EXPECT_EQ(s->Fading, 1);
    EXPECT_EQ(s->Alpha, 102);
    EXPECT_EQ(s->Blinking, 1);
    // Now 1024 ms have passed, more than the 1000 of both effects.
    clock.Set(0x300u);
    s->Update();
    EXPECT_EQ(s->Fading, 0);
    EXPECT_EQ(s->Blinking, 0);
}

TEST_F(SpriteTest, SlideOfZeroMillisecondsEndsAtItsFirstStep) {
    TABitmap pic = Solid(4, 4, {0, 0, 0, 0});
    TModeSprite* s = Place(new TModeSprite, pic, 10, 10);
    int ends = 0;
    s->OnSlideEnd = [&](TObject*) { ++ends; };
    // The axes move independently over the same time: after 100 of 200 ms, x is 10 + 50 = 60 and y
    // is 10 + 25 = 35.
    s->SlideTo(110, 60, 200);
    At(100);
    s->Update();
    EXPECT_EQ(s->X, 60);
    EXPECT_EQ(s->Y, 35);
    At(300);
    // This replaces the first slide, which has had no update since its halfway point and so never
    // reports an end; the single end counted below belongs to the second slide.
    s->SlideTo(0, 0, 0);
    s->Update();
    EXPECT_EQ(s->Sliding, 1);
    At(301); // counted as 1 ms: at the target, and it ends with the next step
    s->Update();
    EXPECT_EQ(s->X, 0);
    EXPECT_EQ(s->Sliding, 1);
    At(302);
    s->Update();
    s->Update();
    EXPECT_EQ(s->Sliding, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpriteTest, BlendDrawsCumulativelyAndEndsFiftyMillisecondsLate) {
    TABitmap pic = Solid(2, 2, {0, 0, 0, 0});
    TABitmap next = Solid(2, 2, {200, 200, 200, 0});
    TModeSprite* s = Place(new TModeSprite, pic, 0, 0);
    s->NextImage = &next;
    int ends = 0;
    s->OnBlendEnd = [&](TObject*) { ++ends; };
    s->BlendTo(0, 255, 100);
    At(50);
    s->Update();
    // Progress is 255 * 50 / 100, cut to 127, and the pixel becomes 200 * 127 / 256 = 99.
    EXPECT_EQ(s->Progress, 127);
    // The fixture's At sets the clock and hides the pixel reader of the same name, hence the
    // leading colons.
    EXPECT_EQ(::At(pic, 0, 0)[0], 200 * 127 / 256);
    const uint8_t afterOne = ::At(pic, 0, 0)[0];
    At(150);
    s->Update(); // past the duration: progress capped at 255, still drawing
    EXPECT_EQ(s->Progress, 255);
    EXPECT_EQ(s->Blending, 1);
    // The blend is drawn into pic itself, so this step mixes with the 99 left by the one before,
    // not with the black it began as: (200 * 255 + 99) / 256 = 199.
    EXPECT_EQ(::At(pic, 0, 0)[0], (200 * 255 + afterOne * 1) / 256);
    At(151);
    s->Update();
    // The second update shows that a finished blend does not report its end again.
    s->Update();
    EXPECT_EQ(s->Blending, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpriteTest, RuleTransitionUnderInstantTextTakesTheNextPictureAtOnce) {
    TABitmap pic = Solid(800, 600, {0, 0, 0, 0});
    TABitmap next = Solid(800, 600, {9, 9, 9, 0});
    TABitmap rule;
    rule.SetSize(800, 600);
    rule.SetPixelFormat(TPixelFormat::pf8bit);
    TModeSprite* s = Place(new TModeSprite, pic, 0, 0);
    s->NextImage = &next;
    s->RuleImage = &rule;
    InstantText = 1;
    s->RuleTransitionTo(0, 255, 1000);
    s->Update();
    EXPECT_EQ(s->RuleTransition, 0);
    // The sprite now points at next itself rather than at pixels copied into pic.
    EXPECT_EQ(s->Image, &next);
}

TEST_F(SpriteTest, BlinkHidesOrFlashesItsOnPictureAndEndsShown) {
    TABitmap normal = Solid(2, 2, {1, 1, 1, 0});
    TABitmap on = Solid(2, 2, {2, 2, 2, 0});
    TModeSprite* plain = Place(new TModeSprite, normal, 0, 0);
    TModeSprite* flash = Place(new TModeSprite, normal, 0, 0);
    flash->OnImage = &on;
    int ends = 0;
    plain->OnBlinkEnd = [&](TObject*) { ++ends; };
    plain->Blink(100, 350);
    flash->Blink(100, 350);
    // A change comes once more than 100 ms have passed, hence the steps at 101 and 202. The plain
    // sprite stays hidden between them, while the flashing one is already back on its normal
    // picture at 150.
    struct Step {
        uint32_t at;
        int visible;
        TABitmap* flashImage;
    } steps[] = {{50, 1, &normal}, {101, 0, &on}, {150, 0, &normal}, {202, 1, &on}};
    for (const auto& st : steps) {
        At(st.at);
        plain->Update();
        flash->Update();
        EXPECT_EQ(plain->Visible, st.visible) << st.at;
        EXPECT_EQ(flash->Image, st.flashImage) << st.at;
    }
    // A third change hides the plain sprite just before the end, so that the check at 351 proves
    // the end itself shows it again.
    At(303);
    plain->Update();
    EXPECT_EQ(plain->Visible, 0);
    At(351);
    plain->Update();
    flash->Update();
    EXPECT_EQ(plain->Visible, 1);
    EXPECT_EQ(plain->Blinking, 0);
    EXPECT_EQ(flash->Image, &normal);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpriteTest, FrameAnimationStepsThroughTheOwnersPicturesAndEnds) {
    for (int i = 0; i < 3; ++i) {
        auto frame = std::make_unique<TStgBitmap>();
        // Solid returns the base bitmap type, so its pixels are assigned through a base reference.
        static_cast<TABitmap&>(*frame) = Solid(2, 2, {uint8_t(i), 0, 0, 0});
        screen->Images.Append(std::move(frame));
    }
    TModeSprite* s = screen->AddSprite(new TModeSprite, 0, 0, 0, 0, 255, false, false);
    int ends = 0;
    s->OnAnimationEnd = [&](TObject*) { ++ends; };
    // Interval and count are set before the sprite is shown, because showing it starts the
    // animation with them.
    s->FrameInterval = 100;
    s->SetFrameCount(3);
    s->SetVisible(true); // starts it
    EXPECT_EQ(s->FrameAnimating, 1);
    At(50);
    s->AnimateFrames();
    EXPECT_EQ(s->FrameIndex, 0);
    At(101);
    s->AnimateFrames();
    EXPECT_EQ(s->Image, &screen->Images.Items(1));
    // From frame 1 at 101, the 201 ms passed hold two intervals: 1 + 2 = 3 equals the frame count,
    // so the index returns to 0.
    At(302); // two intervals at once: past the last frame, back to the first, and it stops
    s->AnimateFrames();
    EXPECT_EQ(s->FrameIndex, 0);
    EXPECT_EQ(s->FrameAnimating, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpriteTest, AnEndingAnimationClearsTheSharedFlagUntilTheNextStep) {
    TABitmap pic = Solid(2, 2, {0, 0, 0, 0});
    TModeSprite* a = Place(new TModeSprite, pic, 0, 0);
    TModeSprite* b = Place(new TModeSprite, pic, 0, 0);
    a->FadeTo(0, 255, 10);
    b->FadeTo(0, 255, 1000);
    At(20);
    // The order matters: b sets the compositor's flag first, then a, past its 10 ms, clears it on
    // ending although b is still fading. The next update of b sets it again.
    b->Update();
    a->Update();
    EXPECT_EQ(form.Compositor->Animating, 0);
    b->Update();
    EXPECT_EQ(form.Compositor->Animating, 1);
}

// Cells 0 normal, 1 hover, 2 on, 3 disabled, moved by the form's own input handling.
struct ButtonTest : SpriteTest {
    void SetUp() override {
        SpriteTest::SetUp();
        for (int i = 0; i < 4; ++i)
            cells[i] = Solid(40, 20, {uint8_t(i), 0, 0, 0});
        // The button covers 100 to 139 across and 100 to 119 down, so (110, 110) is on it and
        // (300, 300) is not.
        button = static_cast<TButtonSprite*>(Place(new TButtonSprite, cells[0], 100, 100));
        button->HoverEffect = 1;
        button->OnClick = [this](TObject*) { events.push_back("click"); };
        button->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
            events.push_back("down");
        };
        button->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
            events.push_back("up");
        };
    }
    void WithCells() {
        button->NormalImage = &cells[0];
        button->HoverImage = &cells[1];
        button->OnImage = &cells[2];
        button->DisabledImage = &cells[3];
    }
    // Solid gave each cell its own index as first colour byte, so that byte tells which picture is
    // shown.
    int Cell() const { return button->Image->ScanLine(0)[0]; }
    TABitmap cells[4];
    TButtonSprite* button = nullptr;
    std::vector<std::string> events;
};

TEST_F(ButtonTest, HoverPressReleaseAndLeaveShowTheCells) {
    WithCells();
    Move(110, 110);
    Frame();
    EXPECT_EQ(Cell(), 1);
    Down(110, 110);
    EXPECT_EQ(Cell(), 2);
    Up(110, 110);
    EXPECT_EQ(Cell(), 1);
    Move(300, 300);
    Frame();
    EXPECT_EQ(Cell(), 0);
    // The release handler runs before the click handler.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(ButtonTest, WithoutAHoverPictureTheButtonShiftsOnePixel) {
    Move(110, 110);
    Frame();
    EXPECT_EQ(button->X, 101);
    EXPECT_EQ(button->Y, 101);
    Move(300, 300);
    Frame();
    EXPECT_EQ(button->X, 100);
    EXPECT_EQ(button->Y, 100);
    // Toggling shows itself by the same one-pixel shift when no pictures are set.
    button->SetToggled(true);
    EXPECT_EQ(button->X, 101);
    button->SetToggled(false);
    EXPECT_EQ(button->X, 100);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreEverythingAndKeepTheirLook) {
    WithCells();
    button->SetEnabled(false);
    EXPECT_EQ(Cell(), 3);
    Move(110, 110);
    Frame();
    Down(110, 110);
    Up(110, 110);
    EXPECT_EQ(Cell(), 3);
    EXPECT_TRUE(events.empty());
    button->SetEnabled(true);
    // The mouse still rests on the button, yet enabling it shows the normal cell, with no frame
    // run in between.
    EXPECT_EQ(Cell(), 0);
}

TEST_F(ButtonTest, PressOnOneSpriteAndReleaseOnAnotherGivesNoClick) {
    TABitmap other = Solid(40, 20, {0, 0, 0, 0});
    TModeSprite* b = Place(new TModeSprite, other, 300, 300);
    b->Tag = 7;
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    Move(110, 110);
    Frame();
    Down(110, 110);
    Move(310, 310);
    Frame();
    Up(310, 310);
    EXPECT_EQ(clicks, 0);
    // The release over the other sprite is not reported to the pressed button either: it gets no
    // "up".
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    // A right click reaches the sprite, then the mode with it.
    int rights = 0;
    b->OnRightClick = [&](TObject*) { ++rights; };
    Down(310, 310, TMouseButton::Right);
    Up(310, 310, TMouseButton::Right);
    EXPECT_EQ(rights, 1);
    EXPECT_EQ(screen->log, (std::vector<std::string>{"mode right 7"}));
    // The background: a click only where it was pressed.
    Move(600, 10);
    Frame();
    Down(600, 10);
    // One pixel away from the press is enough to give no click, so the log gains a single entry
    // from these two pairs.
    Up(601, 10);
    Down(600, 10);
    Up(600, 10);
    EXPECT_EQ(screen->log, (std::vector<std::string>{"mode right 7", "mode click nil"}));
}

TEST_F(ButtonTest, DragAndDropButtonReturnsUnlessItsDropIsAccepted) {
    TABitmap dragHover = Solid(40, 20, {5, 0, 0, 0});
    TABitmap drag = Solid(40, 20, {6, 0, 0, 0});
    TABitmap drop = Solid(40, 20, {7, 0, 0, 0});
    button->ButtonKind = 1;
    button->NormalImage = &cells[0];
    button->DragHoverImage = &dragHover;
    button->DragImage = &drag;
    button->DropImage = &drop;
    std::vector<bool> drops;
    button->OnDrop = [&](TObject*, bool accepted) { drops.push_back(accepted); };
    Move(110, 110);
    Frame();
    EXPECT_EQ(Cell(), 5);
    Down(110, 110);
    EXPECT_EQ(Cell(), 6);
    EXPECT_EQ(form.Dragging, 1);
    // While dragged, the button is itself left out of hit testing; the drop restores this along
    // with its position and depth.
    EXPECT_EQ(button->HitTest, 0);
    Move(400, 300);
    // The left edge goes to the mouse position itself, without keeping the 9 pixels between edge
    // and press, and needs no frame to follow.
    EXPECT_EQ(button->X, 400);
    EXPECT_EQ(button->Z, 999);
    Up(400, 300);
    EXPECT_EQ(drops, (std::vector<bool>{false}));
    EXPECT_EQ(button->X, 101); // where the drag began: shifted by the hover
    EXPECT_EQ(button->Z, 0);
    EXPECT_EQ(button->HitTest, 1);
    EXPECT_EQ(form.Dragging, 0);
}

TEST_F(SpriteTest, HintBoxShowsTwentyBytesALineBelowTheSpriteWideEnoughForThem) {
    auto hintPicture = std::make_unique<TStgBitmap>();
    hintPicture->SetSize(96, 24);
    const int index = form.RootMode->Images.Append(std::move(hintPicture));
    form.HintSprite =
        form.RootMode->AddSprite(new TModeSprite, index, 0, 0, 1000, 255, true, false);
    TABitmap pic = Solid(40, 20, {0, 0, 0, 0});
    TModeSprite* s = Place(new TModeSprite, pic, 760, 50);
    // Thirty letters make two lines, of 20 and 10, so the first one sets the width.
    s->Hint = std::string(30, 'A');
    Move(770, 60);
    Frame();
    TModeSprite* hint = form.HintSprite;
    // Twenty letters are wider than the box as made: it takes their width and a margin, and
    // stays inside the screen.
    TFont font;
    font.Height = 10;
    const int32_t width = TextWidth(font, std::string(20, 'A')) + 4;
    // If the text fitted the original 96 pixels, the box would not have to grow and the checks
    // below would prove nothing.
    ASSERT_GT(width, 96);
    EXPECT_EQ(hint->Visible, 1);
    EXPECT_EQ(hint->Image->Width(), width);
    EXPECT_EQ(hint->Image->Height(), 24);
    EXPECT_EQ(hint->X, 800 - width);
    // The box hangs from the sprite's lower edge: 50 + 20.
    EXPECT_EQ(hint->Y, 70);
    EXPECT_EQ(hint->Image->GetColor(0, 0), clBlack); // the frame
    EXPECT_EQ(hint->Image->GetColor(width - 1, 23), clBlack);
    EXPECT_EQ(hint->Image->GetColor(width - 3, 20), clWhite); // past both lines of text
    Move(10, 500);
    Frame();
    EXPECT_EQ(hint->Visible, 0);
    // A short hint gets the box of the first size back.
    s->Hint = "AB";
    Move(770, 60);
    Frame();
    EXPECT_EQ(hint->Image->Width(), 96);
    // The box would run from 760 to 856, so it is pushed left to 800 - 96 = 704.
    EXPECT_EQ(hint->X, 704);
}

TEST_F(SpriteTest, FreedSpritesAreForgottenByTheForm) {
    TABitmap pic = Solid(40, 20, {1, 1, 1, 0});
    Place(new TModeSprite, pic, 100, 100);
    Move(110, 110);
    Frame();
    Down(110, 110, TMouseButton::Right);
    Up(110, 110, TMouseButton::Right); // leaves the sprite captured
    // Without a captured sprite here, the null check after the clear would pass for no reason.
    ASSERT_NE(form.CapturedSprite, nullptr);
    screen->Sprites.clear();
    EXPECT_EQ(form.CapturedSprite, nullptr);
    EXPECT_EQ(form.HoverSprite, nullptr);
}

} // namespace
