#include "engine/mode_form.h"

#include "engine/sprite.h"
#include "platform/window.h"

TModeForm::TModeForm(platform::Window& window) : window_(window) {
    RootMode = std::make_unique<TMode>(nullptr);
    RootMode->ModeName = "Root";
    RootMode->Form = this;
    CurrentMode = RootMode.get();
    Compositor = std::make_unique<TABmpSprite>();
    Compositor->Mode = RootMode.get();
    RootMode->Compositor = Compositor.get();
}

TModeForm::~TModeForm() {
    FreeModeStack();
    RootMode.reset();
    Compositor.reset();
}

void TModeForm::FreeModeStack() {
    if (!RootMode) return;
    // Freeing a mode frees what it owns first, so the top of the stack goes first.
    while (!RootMode->OwnedModes().empty())
        RootMode->OwnedModes().back()->Free();
}

void TModeForm::ForgetSprites() {
    HoverSprite = nullptr;
    CapturedSprite = nullptr;
    CursorSprite = nullptr;
    Dragging = 0;
    LeftDown = 0;
    RightDown = 0;
    pressedHere_ = 0;
    screenSettled_ = false;
    ++screenTurn_;
}

void TModeForm::ScreenReplaced() {
    ForgetSprites();
    screenReplaced_ = true;
}

void TModeForm::ForgetSprite(TModeSprite* Sprite) {
    if (HoverSprite == Sprite) HoverSprite = nullptr;
    if (CapturedSprite == Sprite) CapturedSprite = nullptr;
    if (HintSprite == Sprite) HintSprite = nullptr;
    if (CursorSprite == Sprite) {
        CursorSprite = nullptr;
        Dragging = 0;
    }
}

void TModeForm::DoFrame(TObject* Sender, int32_t Lag) {
    UpdateHover();
    TickCurrentMode(Sender, Lag);
    frameShowedScreen_ = Render() && Compositor->Mode != RootMode.get();
}

void TModeForm::TickCurrentMode(TObject* Sender, int32_t Lag) {
    TMode* const ticked = CurrentMode;
    screenReplaced_ = false;
    if (CurrentMode) CurrentMode->Tick(Sender, Lag); // may free the mode
    // A screen that opened, came back or was replaced in this Tick has not run one of its own
    // yet.
    if (CurrentMode == ticked && !screenReplaced_) screenSettled_ = true;
}

bool TModeForm::Render() {
    return Compositor && Compositor->Render(window_);
}

void TModeForm::ResetInput() {
    InputEnabled = 1;
    LeftDown = 0;
    RightDown = 0;
    CapturedSprite = nullptr;
    HoverSprite = nullptr;
}

TModeSprite* TModeForm::SpriteAt() {
    if (!CurrentMode) return nullptr;
    TMode* mode = CurrentMode->SubMode ? CurrentMode->SubMode : CurrentMode;
    if (mode == RootMode.get()) return nullptr; // the root's sprites are never hit
    for (auto it = mode->Sprites.rbegin(); it != mode->Sprites.rend(); ++it) {
        TModeSprite* s = it->get();
        const TABitmap* picture = s->Image;
        if (!picture || !s->Visible || !s->HitTest) continue;
        const int32_t px = MouseX - s->X;
        const int32_t py = MouseY - s->Y;
        if (px < 0 || py < 0 || px >= picture->Width() || py >= picture->Height()) continue;
        // Solid: not the key colour for a keyed sprite, else more opaque than half.
        const bool solid = s->ColorKeyed ? picture->GetColor(px, py) != ColorToRGB(s->KeyColor)
                                         : picture->GetAlpha(px, py) < 128;
        if (solid) return s;
    }
    return nullptr;
}

void TModeForm::UpdateHover() {
    TModeSprite* candidate = SpriteAt();
    if (candidate && candidate->Y == 32) candidate->SetY(33);
    if (HoverSprite && HoverSprite != candidate) HoverSprite->MouseLeave();
    if (candidate && candidate != HoverSprite) candidate->MouseEnter();
    HoverSprite = candidate;
}

void TModeForm::DoMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    if (LeftDown) {
        if (X < 0) X = 0;
        if (Y < 0) Y = 0;
    }
    MouseX = X;
    MouseY = Y;
    if (Dragging && CursorSprite) CursorSprite->DragTo(X + CursorOffsetX, Y + CursorOffsetY);
    if (InputEnabled && CurrentMode) CurrentMode->MouseMove(Sender, Shift, X, Y);
}

bool TModeForm::TakesClick(TMouseButton Button, TShiftState Shift) {
    FirstClick& first = firstClicks_[ButtonIndex(Button)];
    if (Shift & platform::kShiftDouble) return first.Taken && first.Turn == screenTurn_;
    first = FirstClick{screenSettled_, screenTurn_};
    return true;
}

void TModeForm::DoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                            int32_t Y) {
    DownX = X;
    DownY = Y;
    if (!TakesClick(Button, Shift)) return; // the rest of a click meant for what went away
    if (!screenSettled_) return;            // the press belongs to no screen
    // Hit-tested where it is made, also when the pointer jumped there with it (a touch screen, a
    // tablet, a move and a press in one instant) and no frame has seen the pointer there yet.
    MouseX = X;
    MouseY = Y;
    UpdateHover();
    // Set before the handlers run: a press that changes the screen belongs to the old one.
    pressedHere_ |= ButtonBit(Button);
    if (InputEnabled && HoverSprite) {
        switch (Button) {
        case TMouseButton::Left:
            HoverSprite->MouseDown(Sender, Button, Shift, X, Y);
            LeftDown = 1;
            // A press that opened or closed a screen has cleared the hover sprite: nothing is
            // captured then, so no sprite of another screen can be released into a click.
            CapturedSprite = HoverSprite;
            break;
        case TMouseButton::Right:
            RightDown = 1;
            CapturedSprite = HoverSprite;
            break;
        case TMouseButton::Middle:
            MiddleDown = 1;
            CapturedSprite = HoverSprite;
            break;
        }
    }
    if (CurrentMode) CurrentMode->MouseDown(Sender, Button, Shift, X, Y);
}

void TModeForm::DoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                          int32_t Y) {
    const bool atPress = X == DownX && Y == DownY;
    // A release is a click only on the screen that took its press: a press on one screen and a
    // release on the next (which has opened or come back in between) click nothing there.
    const bool pressedHere = (pressedHere_ & ButtonBit(Button)) != 0;
    pressedHere_ &= static_cast<uint8_t>(~ButtonBit(Button));
    if (InputEnabled && pressedHere) {
        TModeSprite* const hover = HoverSprite;
        // Once a handler has pushed or popped a screen the release belongs to nobody else.
        auto unchanged = [&] { return HoverSprite == hover; };
        const bool left = Button == TMouseButton::Left;
        const bool right = Button == TMouseButton::Right;
        if (left && hover) hover->MouseUp(Sender, Button, Shift, X, Y);
        if (left && hover && unchanged() && hover == CapturedSprite) {
            CapturedSprite = nullptr;
            hover->Click();
        }
        if (right && hover && unchanged() && hover == CapturedSprite) hover->RightClick();
        if (left && !hover && atPress && CurrentMode) CurrentMode->Click(nullptr);
        if (right && unchanged() && CurrentMode &&
            ((hover && hover == CapturedSprite) || (!hover && atPress)))
            CurrentMode->RightClick(hover);
        if (Button == TMouseButton::Middle && atPress && unchanged() && CurrentMode)
            CurrentMode->MiddleClick(hover);
    }
    if (CursorSprite) CursorSprite->Drop(Sender);
    if (CurrentMode) CurrentMode->MouseUp(Sender, Button, Shift, X, Y);
    LeftDown = 0;
    RightDown = 0;
}

void TModeForm::DoKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    if (!screenSettled_) return;
    RootMode->KeyDown(Sender, Key, Shift);
    if (CurrentMode) CurrentMode->KeyDown(Sender, Key, Shift);
}

void TModeForm::DoKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    RootMode->KeyUp(Sender, Key, Shift);
    if (CurrentMode) CurrentMode->KeyUp(Sender, Key, Shift);
}

void TModeForm::DoMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
    if (CurrentMode) CurrentMode->MouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TModeForm::DoMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                 bool& Handled) {
    if (CurrentMode) CurrentMode->MouseWheelDown(Sender, Shift, MousePos, Handled);
}
