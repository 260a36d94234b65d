/*
 * Checks how screens stack on a form: opening one over another, parking or closing it, handing a
 * result back, and which screen gets frames, keys and mouse events. Tests open probe modes under
 * the form's root and drive them through DoFrame or the form's input calls. The probes append
 * their ticks and their destruction to a shared log, so comparing it checks both what ran and in
 * which order. A mode made with new belongs to its owner, so whatever a test leaves open goes with
 * the form.
 */
#include "engine/mode.h"
#include "engine/mode_form.h"
#include "engine/mode_results.h"
#include "platform/headless_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen that records its ticks and closes with a given code when asked to.
class ProbeMode : public TMode {
  public:
    ProbeMode(TMode* owner, std::vector<std::string>* log, std::string name)
        : TMode(owner), log_(log) {
        ModeName = std::move(name);
        // Replaces the 65535 left by the base constructor, so an untouched probe logs its first
        // tick as 1/-1.
        State = 1;
    }
    ~ProbeMode() override { log_->push_back(ModeName + " freed"); }

    // Logs State and Result before acting on them, so an entry shows what the tick found. Closing
    // takes two ticks: the first hands over the code and sets State to 99, the second frees the
    // mode.
    void Tick(TObject*, int32_t) override {
        log_->push_back(ModeName + " tick " + std::to_string(State) + "/" + std::to_string(Result));
        if (State == 99) {
            Free();
            // The destructor has run by the time Free returns, so no member may be touched after
            // it.
            return;
        }
        if (closeWith >= 0) {
            ParentMode->Result = closeWith;
            State = 99;
        }
    }

    // Negative keeps the probe open; 0 and up, 0 included, is a code to close with.
    int32_t closeWith = -1;

  private:
    std::vector<std::string>* log_;
};

// Members are destroyed in reverse order, so the form goes first, while the window it was built on
// and the log its modes write to still exist.
struct Stack : ::testing::Test {
    std::vector<std::string> log; // outlives the modes that write to it
    platform::HeadlessWindow window;
    TModeForm form{window};
    TMode* root = form.RootMode.get();

    void Frame() { form.DoFrame(nullptr, 0); }
};

// Opening a child moves the parent's State, here 5, into both SavedState and the child's
// ParentStateAtCreate, then sets the parent's State and Result to -1. The old Result of 7 is not
// kept.
TEST_F(Stack, PushRecordsTheParentStateAndHandsOverTheStack) {
    root->State = 5;
    root->Result = 7;
    auto* child = new ProbeMode(root, &log, "Child");
    EXPECT_EQ(root->State, -1);
    EXPECT_EQ(root->Result, -1);
    EXPECT_EQ(root->SavedState, 5);
    EXPECT_EQ(child->ParentStateAtCreate, 5);
    EXPECT_EQ(child->ParentMode, root);
    EXPECT_EQ(child->RootMode, root);
    EXPECT_EQ(child->Form, &form);
    EXPECT_EQ(child->Result, -1);
    EXPECT_EQ(form.CurrentMode, child);
    EXPECT_EQ(form.Compositor->Mode, child);
    EXPECT_EQ(child->Compositor, form.Compositor.get());

    child->Free();
    EXPECT_EQ(form.CurrentMode, root);
    EXPECT_EQ(form.Compositor->Mode, root);
}

TEST(ModeBase, TheBaseConstructorLeavesState65535) {
    TMode root(nullptr);
    TMode child(&root);
    EXPECT_EQ(child.State, 65535);
    EXPECT_EQ(root.RootMode, &root);
    EXPECT_EQ(root.ParentMode, nullptr);
}

// The child's code reaches the parent two frames later. Frame one writes 21 into the parent, frame
// two only frees the child, and frame three ticks the parent, which still has the State of -1 it
// got when the child opened.
TEST_F(Stack, ClosingModeIsFreedOnItsNextTickAndTheParentReadsTheResultAfterwards) {
    auto* parent = new ProbeMode(root, &log, "Parent");
    auto* child = new ProbeMode(parent, &log, "Child");
    child->closeWith = 21;
    Frame(); // the child hands over 21 and closes
    EXPECT_EQ(parent->Result, 21);
    Frame(); // the child frees itself; the parent is current but not ticked
    EXPECT_EQ(form.CurrentMode, parent);
    Frame(); // the parent sees -1 and the code
    const std::vector<std::string> expected = {"Child tick 1/-1", "Child tick 99/-1", "Child freed",
                                               "Parent tick -1/21"};
    EXPECT_EQ(log, expected);
}

TEST_F(Stack, NotifyWritesTheTargetsResultAndAlwaysFiresTheEvent) {
    auto* mode = new ProbeMode(root, &log, "Dialog");
    int fired = 0;
    mode->OnNotify = [&](TObject* sender, const TModeMessage& msg) {
        EXPECT_EQ(sender, mode);
        EXPECT_EQ(msg.Value, 0x10003);
        ++fired;
    };
    mode->Notify(TModeMessage{mode, nullptr, 0x10003});
    // With a null target only the event fires, so the root keeps the -1 it got when the dialog
    // opened.
    EXPECT_EQ(root->Result, -1);
    mode->Notify(TModeMessage{mode, root, 0x10003});
    EXPECT_EQ(root->Result, 0x10003);
    EXPECT_EQ(fired, 2);
}

TEST_F(Stack, DeactivateAndActivateKeepTheResidentModesOwnState) {
    auto* strategy = new ProbeMode(root, &log, "SlgMode");
    strategy->State = 12;
    auto* adventure = new ProbeMode(strategy, &log, "AdvMode");
    adventure->State = 40;
    int activated = 0;
    adventure->OnActivate = [&](TObject* sender) {
        EXPECT_EQ(sender, adventure);
        ++activated;
    };
    // Activate has to put this back to -1, so that an old result is not taken for a new one.
    strategy->Result = ResultAdvReturn;
    adventure->Deactivate();
    EXPECT_EQ(form.CurrentMode, strategy);
    EXPECT_EQ(form.Compositor->Mode, strategy);
    EXPECT_EQ(adventure->State, 40);

    // Differs from the 12 recorded at creation, so the 30 expected below can only come from
    // Activate recording the parent's state afresh.
    strategy->State = 30;
    adventure->Activate();
    EXPECT_EQ(form.CurrentMode, adventure);
    EXPECT_EQ(adventure->State, 40);
    EXPECT_EQ(strategy->State, -1);
    EXPECT_EQ(strategy->Result, -1);
    EXPECT_EQ(strategy->SavedState, 30);
    EXPECT_EQ(adventure->ParentStateAtCreate, 30);
    EXPECT_EQ(activated, 1);
}

// A parked mode is still owned, so AdvMode is freed too, after the newer ConfirmDlg. A probe logs
// before its base destructor runs, so this order requires the children to be gone before the
// parent's destructor starts.
TEST_F(Stack, FreeingAParentFreesItsChildrenFirst) {
    auto* strategy = new ProbeMode(root, &log, "SlgMode");
    auto* adventure = new ProbeMode(strategy, &log, "AdvMode");
    adventure->Deactivate();
    new ProbeMode(strategy, &log, "ConfirmDlg");
    strategy->Free();
    EXPECT_EQ(form.CurrentMode, root);
    const std::vector<std::string> expected = {"ConfirmDlg freed", "AdvMode freed",
                                               "SlgMode freed"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(root->OwnedModes().empty());
}

// A becomes current although C, opened later, is still open and was current until then.
TEST_F(Stack, FreeingAModeThatIsNotCurrentStillMakesItsParentCurrent) {
    auto* a = new ProbeMode(root, &log, "A");
    auto* b = new ProbeMode(a, &log, "B");
    b->Deactivate(); // A is current again, B lives on
    auto* c = new ProbeMode(a, &log, "C");
    EXPECT_EQ(form.CurrentMode, c);
    b->Free();
    EXPECT_EQ(form.CurrentMode, a);
}

// Uses its own form on the heap so that the log can be read after the form is gone. The window is
// deleted second because the form refers to it.
TEST_F(Stack, TheFormFreesWhateverIsStillOpen) {
    auto* platformWindow = new platform::HeadlessWindow;
    auto* owner = new TModeForm(*platformWindow);
    auto* a = new ProbeMode(owner->RootMode.get(), &log, "A");
    new ProbeMode(a, &log, "B");
    delete owner;
    delete platformWindow;
    const std::vector<std::string> expected = {"B freed", "A freed"};
    EXPECT_EQ(log, expected);
}

TEST_F(Stack, KeysGoToTheRootFirstMouseAndWheelOnlyToTheCurrentMode) {
    auto* mode = new ProbeMode(root, &log, "Title");
    form.DoFrame(nullptr, 0); // a screen takes input once it has run a Tick
    std::vector<std::string> seen;
    root->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seen.push_back("root key " + std::to_string(key));
        key = 90; // the current mode sees what the root's handler left
    };
    // Must stay silent: a call would add an entry that the expected list lacks.
    root->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        seen.push_back("root mouse");
    };
    mode->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seen.push_back("mode key " + std::to_string(key));
    };
    mode->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
        seen.push_back("mode mouse " + std::to_string(x) + "," + std::to_string(y));
    };
    mode->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) {
        seen.push_back("mode wheel");
    };
    uint16_t key = 89;
    form.DoKeyDown(&form, key, 0);
    form.DoMouseDown(&form, TMouseButton::Left, 0, 10, 20);
    bool handled = false;
    form.DoMouseWheelDown(&form, 0, TPoint{10, 20}, handled);
    const std::vector<std::string> expected = {"root key 89", "mode key 90", "mode mouse 10,20",
                                               "mode wheel"};
    EXPECT_EQ(seen, expected);
}

// The root is called once as root and once as the current mode, and no frame has to run first.
TEST_F(Stack, TheRootGetsEachKeyTwiceWhileItIsCurrent) {
    int calls = 0;
    root->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++calls; };
    uint16_t key = 32;
    form.DoKeyDown(&form, key, 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(Stack, BackgroundClicksNeedReleaseAtThePressPixel) {
    auto* mode = new ProbeMode(root, &log, "Title");
    form.ResetInput();
    form.DoFrame(nullptr, 0);
    int clicks = 0, rightClicks = 0, middleClicks = 0;
    mode->OnClick = [&](TObject*) { ++clicks; };
    mode->OnRightClick = [&](TObject*) { ++rightClicks; };
    mode->OnMiddleClick = [&](TObject*) { ++middleClicks; };
    struct Case {
        TMouseButton button;
        int32_t upX;
    } cases[] = {{TMouseButton::Left, 100},   {TMouseButton::Left, 101},
                 {TMouseButton::Right, 100},  {TMouseButton::Right, 99},
                 {TMouseButton::Middle, 100}, {TMouseButton::Middle, 101}};
    // Each button gets one release on the press pixel and one a single pixel off, to the left for
    // the right button, so each counter ends at 1.
    for (const auto& c : cases) {
        form.DoMouseDown(&form, c.button, 0, 100, 50);
        form.DoMouseUp(&form, c.button, 0, c.upX, 50);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(middleClicks, 1);
}

TEST_F(Stack, NegativeMousePositionsAreClampedOnlyWhileTheLeftButtonIsHeld) {
    form.DoMouseMove(&form, 0, -5, -7);
    EXPECT_EQ(form.MouseX, -5);
    EXPECT_EQ(form.MouseY, -7);
    // Set directly, so no press is involved. With it set, x goes from -5 to 0 while y stays 700.
    form.LeftDown = 1;
    form.DoMouseMove(&form, 0, -5, 700);
    EXPECT_EQ(form.MouseX, 0);
    EXPECT_EQ(form.MouseY, 700);
}

TEST_F(Stack, OverlayChildLetsTheDialogDrawOverItsParent) {
    auto* parent = new ProbeMode(root, &log, "SlgMode");
    auto* dialog = new ProbeMode(parent, &log, "ConfirmDlg");
    parent->OverlayChild(dialog);
    EXPECT_EQ(dialog->DrawParent, 1);
    // The parent has no sprites, so index 0 is already past the end; it gives null, as a negative
    // index does.
    EXPECT_EQ(parent->GetSprite(0), nullptr);
    EXPECT_EQ(parent->GetSprite(-1), nullptr);
}

TEST_F(Stack, AFrameIsComposedOnlyWhenARedrawIsAskedFor) {
    auto& compositor = *form.Compositor;
    compositor.BackColor = RGBColor(10, 20, 30);
    window.KeepScreen();
    Frame(); // full redraw is on at creation
    EXPECT_EQ(window.presentCount, 1);
    // Red is in bits 16 to 23 and blue in the lowest byte: 10, 20, 30 are 0A, 14, 1E.
    EXPECT_EQ(window.screen[0], 0x000A141Eu);
    // Leaves neither redraw flag set, so the next frame presents nothing.
    compositor.FullRedraw = 0;
    Frame();
    EXPECT_EQ(window.presentCount, 1);
    compositor.Dirty = 1;
    Frame();
    EXPECT_EQ(window.presentCount, 2);
    EXPECT_EQ(compositor.Dirty, 0);
    // Disabling wins over a pending Dirty, so the count stays at 2.
    compositor.Enabled = 0;
    compositor.Dirty = 1;
    Frame();
    EXPECT_EQ(window.presentCount, 2);
}

} // namespace
