// Input around a change of screen: a release belongs to the screen it was pressed on, the rest of
// a multi-click to the screen and page its first click reached, a press to the sprite where it is
// made, and no pressed or hovered sprite outlives its screen.
#include "platform/event_loop.h"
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
    // A later click of a multi-click, as the window counts them.
    void LaterClick(int x, int y, TMouseButton b = TMouseButton::Left) {
        form.DoMouseDown(nullptr, b, platform::kShiftDouble, x, y);
        Up(x, y, b);
    }
    // A first click, a frame, and the second click of the same double click.
    void DoubleClick(int x, int y, TMouseButton b = TMouseButton::Left) {
        Down(x, y, b);
        Up(x, y, b);
        Frame();
        LaterClick(x, y, b);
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

// A double click whose first click opened a dialog or closed it lands its second click nowhere,
// for either button, whatever lies under the pointer; the next click of its own counts.
TEST_F(ScreenChange, TheRestOfAMultiClickWhoseFirstClickChangedTheScreenReachesNobody) {
    TABitmap cover;
    cover.SetSize(50, 20);
    cover.Fill(10, 20, 30, 255);
    for (TMouseButton b : {TMouseButton::Left, TMouseButton::Right}) {
        for (bool opens : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(b)) + std::to_string(opens));
            ScreenMode* dialog = nullptr;
            int clicks = 0;
            auto count = [&](TObject*) { ++clicks; };
            auto open = [&](TObject*) {
                dialog = new ScreenMode(screen);
                TModeSprite* there =
                    dialog->AddSpriteImage(new TModeSprite, &cover, 100, 100, 0, 255, false, true);
                there->OnClick = there->OnRightClick = count;
            };
            if (opens) {
                button->OnClick = button->OnRightClick = open;
            } else {
                open(nullptr);
                dialog->Sprites.front()->OnClick =
                    dialog->Sprites.front()->OnRightClick = [&](TObject*) { dialog->Free(); };
                button->OnClick = button->OnRightClick = count;
                Frame();
            }
            DoubleClick(110, 110, b);
            ScreenMode* next = opens ? dialog : screen;
            ASSERT_EQ(form.CurrentMode, next);
            EXPECT_EQ(clicks, 0);
            EXPECT_TRUE(next->log.empty());
            Frame();
            Down(110, 110, b);
            Up(110, 110, b);
            EXPECT_EQ(clicks, 1) << "a click of its own counts";
            if (opens) dialog->Free();
            screen->log.clear();
            button->OnClick = button->OnRightClick = nullptr;
            Frame();
        }
    }
}

// A double click a screen uses itself reaches it whole; one whose first click turned the page
// does not reach the new page.
TEST_F(ScreenChange, TheRestOfAMultiClickReachesTheScreenAndPageItsFirstClickReached) {
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    DoubleClick(110, 110);
    LaterClick(110, 110); // a third
    EXPECT_EQ(clicks, 3);
    button->OnClick = [&](TObject*) {
        ++clicks;
        form.PageTurned();
    };
    clicks = 0;
    DoubleClick(110, 110);
    EXPECT_EQ(clicks, 1);
    // Each button has its multi-click: a right click between keeps the left one's.
    button->OnClick = [&](TObject*) { ++clicks; };
    clicks = 0;
    Down(110, 110);
    Up(110, 110);
    Down(110, 110, TMouseButton::Right);
    Up(110, 110, TMouseButton::Right);
    LaterClick(110, 110);
    EXPECT_EQ(clicks, 2);
}

// A multi-click whose first press reached no screen (one not yet ticked) reaches nobody later.
TEST_F(ScreenChange, TheRestOfAMultiClickWhoseFirstPressReachedNoScreenReachesNobody) {
    ScreenMode* dialog = new ScreenMode(screen);
    TModeSprite* there =
        dialog->AddSpriteImage(new TModeSprite, &picture, 100, 100, 0, 255, false, true);
    int clicks = 0;
    there->OnClick = [&](TObject*) { ++clicks; };
    DoubleClick(110, 110); // the first press while the dialog has not ticked yet
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(dialog->log.empty());
    Down(110, 110);
    Up(110, 110);
    EXPECT_EQ(clicks, 1);
    dialog->Free();
}

// A press is hit-tested where it is made, though no frame saw the pointer there: a touch, or a
// motion and a press in one instant.
TEST_F(ScreenChange, APressIsHitTestedWhereItIsMade) {
    TABitmap other;
    other.SetSize(40, 40);
    other.Fill(0, 200, 0, 255);
    TModeSprite* far = Place(new TModeSprite, other, 300, 300);
    far->Tag = 8;
    int nearClicks = 0, farClicks = 0;
    button->OnClick = [&](TObject*) { ++nearClicks; };
    far->OnClick = [&](TObject*) { ++farClicks; };
    ASSERT_EQ(form.HoverSprite, button);
    Move(310, 310);
    Down(310, 310);
    Up(310, 310);
    EXPECT_EQ(farClicks, 1);
    EXPECT_EQ(nearClicks, 0);
    Down(110, 110); // without a motion at all
    Up(110, 110);
    EXPECT_EQ(nearClicks, 1);
    Down(500, 500); // on nothing: the screen's own click
    Up(500, 500);
    EXPECT_EQ(screen->log, std::vector<std::string>{"mode click nil"});
    EXPECT_EQ(farClicks + nearClicks, 2);
}

// The form under a message loop, as the main form is: the window's events reach it.
struct FormLoop : platform::LoopHandler {
    explicit FormLoop(TModeForm& f) : form(f) {}
    void HandleInput(const platform::InputEvent& e) override {
        uint16_t key = e.key;
        switch (e.type) {
        case platform::InputEvent::Type::MouseMove:
            form.DoMouseMove(nullptr, e.shift, e.x, e.y);
            break;
        case platform::InputEvent::Type::MouseDown:
            form.DoMouseDown(nullptr, e.button, e.shift, e.x, e.y);
            break;
        case platform::InputEvent::Type::MouseUp:
            form.DoMouseUp(nullptr, e.button, e.shift, e.x, e.y);
            break;
        case platform::InputEvent::Type::KeyDown:
            form.DoKeyDown(nullptr, key, e.shift);
            break;
        default:
            break;
        }
    }
    TModeForm& form;
};

// A screen replaced in its Tick (a game loaded over it) is a new screen: the input pending then,
// and what comes before its next Tick, goes to nobody, motions aside; it takes what comes after.
TEST_F(ScreenChange, InputBeforeTheFirstTickOfAReplacedScreenIsDropped) {
    FormLoop handler(form);
    platform::EventLoop loop(window, handler);
    int clicks = 0, keys = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    screen->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++keys; };
    auto queue = [&](platform::InputEvent::Type type, int x, int y) {
        platform::InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.key = 'E';
        window.Queue(e);
    };
    auto press = [&](int x) {
        queue(platform::InputEvent::Type::MouseMove, x, 112);
        queue(platform::InputEvent::Type::MouseDown, x, 112);
        queue(platform::InputEvent::Type::MouseUp, x, 112);
        queue(platform::InputEvent::Type::KeyDown, 0, 0);
    };
    press(115); // made while the load runs
    screen->onTick = [&] {
        form.ScreenReplaced();
        screen->onTick = nullptr;
    };
    Frame();
    press(116); // made after the load, before the loaded screen's first frame
    loop.ProcessMessages();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(form.MouseX, 116);
    EXPECT_EQ(window.PendingEvents(), 0u);
    Frame();
    press(117);
    loop.ProcessMessages();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, 1);
    screen->OnKeyDown = nullptr;
}

} // namespace
