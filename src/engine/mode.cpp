/*
 * Keeps the stack of screens: a mode made over an owner suspends it and becomes the current mode
 * of the form and the compositor, and when it ends it hands both back to its parent. The
 * constructor and Activate share PushOver; Deactivate and the destructor share Pop. Owned modes
 * are deleted with their owner, the last added first. Input events go to the handler set on the
 * mode, if there is one, and ticks go down to SubMode.
 */
#include "engine/mode.h"

#include "engine/compositor.h"
#include "engine/main_form_base.h"
#include "engine/mode_form.h"
#include "engine/sprite.h"

#include <algorithm>

TMode::TMode(TMode* Owner) : OwnerComponent(Owner) {
    Result = -1;
    if (Owner) {
        Owner->ownedModes_.push_back(this);
        PushOver(Owner);
    } else {
        RootMode = this;
        ParentMode = nullptr;
    }
    State = 65535;
}

TMode::~TMode() {
    // No step message may reach a strategy mode that is gone (compared as addresses: the
    // strategy part of this object no longer exists here).
    if (MainForm && static_cast<void*>(MainForm->SLGMode) == static_cast<void*>(this))
        MainForm->SLGMode = nullptr;
    // Children go first: each one's Pop points the form at its own parent, so this mode's Pop has
    // to come last for the form to end at the mode below.
    FreeOwnedModes();
    Sprites.clear();
    Pop();
    if (OwnerComponent) {
        auto& siblings = OwnerComponent->ownedModes_;
        // Keeps the owner from freeing this mode a second time when it was deleted on its own.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TMode::Free() {
    // The owned modes go while this mode is still whole, so their destructors may read it.
    FreeOwnedModes();
    // The mode must have been made with new, and nothing may touch it after this call.
    delete this;
}

void TMode::FreeOwnedModes() {
    while (!ownedModes_.empty())
        ownedModes_.back()->Free(); // the child removes itself from the list
}

void TMode::PushOver(TMode* parent) {
    RootMode = parent->RootMode;
    ParentMode = parent;
    // Copied at push time, so a form given to the root later reaches this mode only at its next
    // push.
    Form = RootMode ? RootMode->Form : nullptr;
    if (Form) {
        Form->CurrentMode = this;
        Form->ForgetSprites();
    }
    // Both copies are taken before State becomes -1. Pop does not put the state back, so the
    // parent's earlier state is found only in these copies.
    parent->SavedState = parent->State;
    ParentStateAtCreate = parent->State;
    parent->State = -1;
    parent->Result = -1;
    if (Form) {
        Compositor = Form->Compositor.get();
        if (Compositor) Compositor->Mode = this;
    }
}

void TMode::Pop() {
    if (!Form) return;
    if (ParentMode && Compositor) Compositor->Mode = ParentMode;
    // A root mode has no parent, so the form is left without a current mode.
    Form->CurrentMode = ParentMode;
    Form->ForgetSprites();
}

void TMode::Deactivate() {
    Pop();
}

void TMode::Activate() {
    // A root mode has nothing to be pushed over, so OnActivate is not called for it either.
    if (!OwnerComponent) return;
    PushOver(OwnerComponent);
    if (OnActivate) OnActivate(this);
}

void TMode::Tick(TObject* Sender, int32_t Lag) {
    if (SubMode) SubMode->Tick(Sender, Lag);
}

void TMode::Notify(const TModeMessage& Msg) {
    // Stored first, so the handler already sees the new Result.
    if (Msg.Target) Msg.Target->Result = Msg.Value;
    if (OnNotify) OnNotify(this, Msg);
}

void TMode::MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseMove) OnMouseMove(Sender, Shift, X, Y);
}

void TMode::MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                      int32_t Y) {
    if (OnMouseDown) OnMouseDown(Sender, Button, Shift, X, Y);
}

void TMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (OnMouseUp) OnMouseUp(Sender, Button, Shift, X, Y);
}

void TMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
    if (OnMouseWheelUp) OnMouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
    if (OnMouseWheelDown) OnMouseWheelDown(Sender, Shift, MousePos, Handled);
}

void TMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    // Key goes by reference, so the handler can change it for the caller; without a handler it
    // stays as it was.
    if (OnKeyDown) OnKeyDown(Sender, Key, Shift);
}

void TMode::KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(Sender, Key, Shift);
}

void TMode::Click(TModeSprite* /*Sprite*/) {
    // The handler receives the mode, not the sprite that was clicked.
    if (OnClick) OnClick(this);
}

void TMode::RightClick(TModeSprite* /*Sprite*/) {
    if (OnRightClick) OnRightClick(this);
}

void TMode::MiddleClick(TModeSprite* /*Sprite*/) {
    if (OnMiddleClick) OnMiddleClick(this);
}

void TMode::OverlayChild(TMode* Child) {
    for (auto& sprite : Sprites)
        sprite->ShowNormalIfHover();
    // A null Child is allowed; the sprites have still dropped their hover look.
    if (Child) Child->DrawParent = 1;
}

TModeSprite* TMode::GetSprite(int32_t i) const {
    // An index out of range gives null, not an exception, so callers have to test the answer.
    if (i < 0 || static_cast<size_t>(i) >= Sprites.size()) return nullptr;
    return Sprites[static_cast<size_t>(i)].get();
}
