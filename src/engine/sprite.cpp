/*
 * Implements the sprites of a screen: placing and clipping, timed effects, frame animation, hints,
 * and buttons with their drag and drop. FadeTo, SlideTo, BlendTo, RuleTransitionTo and Blink just
 * record end values, the start tick and a flag; Update then works out each flagged effect from the
 * clock until its Step method clears the flag. Fade, slide, blend and rule transition share
 * AnimStart and AnimDuration, so starting one retimes another that is still running. TButtonSprite
 * answers the mouse by changing its picture, then passes the event to TModeSprite, which calls the
 * handlers.
 */
#include "engine/sprite.h"

#include "engine/app_state.h"
#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/mode.h"
#include "engine/mode_form.h"
#include "engine/stg_bitmap.h"
#include "engine/text_draw.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/quicksort.h"

#include <algorithm>
#include <cmath>

namespace {

// The shared hint box's width as the main form makes it.
constexpr int32_t kHintWidth = 96;

// From + (To - From) * e / duration: the product in 64 bits, the division in floating point,
// the quotient truncated toward zero before From is added, so a step toward smaller values is
// not one lower than the same step toward larger ones. A duration of 0 gives the end value.
int32_t Interpolate(int32_t from, int32_t to, uint32_t elapsed, uint32_t duration) {
    // Rounding is symmetric: halfway from 10 to 5 the step is trunc(-2.5) = -2, giving 8, and
    // halfway from 0 to 5 it is +2. Past the duration the line goes on, so 0 to 100 over 100 ms
    // gives 150 at 150 ms; callers must clamp the result or set the end value themselves.
    if (duration == 0) return to;
    const int64_t span = static_cast<int64_t>(to) - from;
    // Wraps like the 64-bit product it stands for, without overflowing a signed type.
    const auto product = static_cast<int64_t>(static_cast<uint64_t>(span) * elapsed);
    const double v = from + std::trunc(static_cast<double>(product) / duration);
    // Converting a double outside the int32 range is undefined in C++, so such results are held at
    // the limits first.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t ClampOpacity(int32_t v) {
    return std::clamp(v, 0, 255);
}

// Elapsed milliseconds as an unsigned difference, so the end tests survive the counter's wrap.
uint32_t Since(uint32_t now, uint32_t start) {
    return now - start;
}

uint32_t TickOf(double tick) {
    // Goes through 64 bits to keep the low 32 bits of a tick beyond the counter's range. A blink
    // of 500 ms begun at 4294967000 has BlinkEnd 4294967500, which becomes 204; 204 - 4294967000
    // in unsigned arithmetic is 500 again.
    return static_cast<uint32_t>(static_cast<int64_t>(tick));
}

} // namespace

// Orders by ascending Z and returns 0 for equal Z, which leaves the order of such sprites to the
// sort.
int CompareSpriteZ(const TModeSprite* A, const TModeSprite* B) {
    return A->Z < B->Z ? -1 : (A->Z > B->Z ? 1 : 0);
}

bool PointInRect(TPoint Point, const TRect& Rect) {
    // All four edges count as inside, so a rectangle from 0 to 10 contains 10. RectsIntersect
    // differs: rectangles that merely touch do not intersect there.
    return Point.X >= Rect.Left && Point.X <= Rect.Right && Point.Y >= Rect.Top &&
           Point.Y <= Rect.Bottom;
}

// A is overwritten with the overlap even when the result is false, and then its Right may be less
// than its Left. Pass a copy if the original is still needed.
bool RectsIntersect(TRect& A, const TRect& B) {
    A.Left = std::max(A.Left, B.Left);
    A.Top = std::max(A.Top, B.Top);
    A.Right = std::min(A.Right, B.Right);
    A.Bottom = std::min(A.Bottom, B.Bottom);
    return A.Left < A.Right && A.Top < A.Bottom;
}

TModeSprite::TModeSprite() = default;

TModeSprite::~TModeSprite() {
    // A freed sprite must not stay the form's hovered, pressed or dragged sprite.
    if (Form) Form->ForgetSprite(this);
}

void TModeSprite::MarkDirty() {
    if (Compositor) Compositor->Dirty = 1;
}

void TModeSprite::SetAnimating(uint8_t value) {
    // The compositor has one Animating value for its sprites. An effect that ends clears it, and
    // one that still runs sets it again at its next step.
    if (Compositor) Compositor->Animating = value;
}

bool TModeSprite::ImageHasAlpha() const {
    // A null Image, or a bitmap that is not a TStgBitmap, makes the cast yield null and so counts
    // as having no alpha.
    const auto* loaded = dynamic_cast<const TStgBitmap*>(Image);
    return loaded && loaded->HasAlpha;
}

void TModeSprite::UpdateVisiblePart() {
    if (!Image) return;
    TRect r = ClipRect;
    // The result is ignored on purpose of the fields below: a picture wholly outside the clip
    // gives a size of zero or less. At X = -30 with width 100 and a clip from 0, DestX is 0 and
    // VisWidth is 70; at X = 850 with a clip ending at 800, VisWidth is -50.
    RectsIntersect(r, TRect{X, Y, X + Image->Width(), Y + Image->Height()});
    DestX = r.Left;
    DestY = r.Top;
    VisWidth = r.Right - r.Left;
    VisHeight = r.Bottom - r.Top;
}

// Prefer this to a plain assignment to Image when the new picture may have another size, because
// it recomputes the visible part.
void TModeSprite::SetImage(TABitmap* Picture) {
    Image = Picture;
    UpdateVisiblePart();
}

void TModeSprite::SetX(int32_t value) {
    // The difference must be taken before X changes, since the children are moved by the same
    // amount and so keep their places relative to this sprite.
    const int32_t dx = value - X;
    X = value;
    UpdateVisiblePart();
    // The picture's columns hidden left of the clip are skipped: with the clip at 0 and X = -30,
    // SrcX is 30.
    SrcX = std::max(0, ClipRect.Left - X);
    for (auto* child : Children)
        child->MoveBy(dx, 0);
}

void TModeSprite::SetY(int32_t value) {
    const int32_t dy = value - Y;
    Y = value;
    UpdateVisiblePart();
    SrcY = std::max(0, ClipRect.Top - Y);
    for (auto* child : Children)
        child->MoveBy(0, dy);
}

void TModeSprite::MoveBy(int32_t dx, int32_t dy) {
    // A zero step is skipped, which spares a walk through the children for an axis that does not
    // move.
    if (dx) SetX(X + dx);
    if (dy) SetY(Y + dy);
}

void TModeSprite::SetZ(int32_t value) {
    Z = value;
    // The mode's list is ordered by Z, so each change needs a new sort. The children's Z is left
    // alone.
    if (OwnerMode) OwnerMode->SortSprites();
}

void TModeSprite::SetVisible(bool value) {
    MarkDirty();
    Visible = value ? 1 : 0;
    // Restarts a stopped frame animation. The tick is renewed with it, or the idle time would
    // count as elapsed and skip frames.
    if (FrameCount >= 1 && !FrameAnimating) {
        FrameAnimating = 1;
        LastFrameTick = platform::GetTickCount();
    }
    for (auto* child : Children)
        child->SetVisible(value);
}

void TModeSprite::FadeTo(int32_t From, int32_t To, uint32_t Ms) {
    // Alpha itself does not change here; the first StepFade sets it.
    AlphaFrom = ClampOpacity(From);
    AlphaTo = ClampOpacity(To);
    AnimStart = platform::GetTickCount();
    AnimDuration = Ms;
    Fading = 1;
    SetAnimating(1);
}

void TModeSprite::SlideTo(int32_t ToX, int32_t ToY, uint32_t Ms) {
    // Starts from the present position, so a slide begun during another goes on from where the
    // sprite is.
    SlideFromX = X;
    SlideFromY = Y;
    SlideToX = ToX;
    SlideToY = ToY;
    AnimStart = platform::GetTickCount();
    AnimDuration = Ms == 0 ? 1 : Ms;
    Sliding = 1;
    SetAnimating(1);
}

void TModeSprite::BlendTo(int32_t From, int32_t To, uint32_t Ms) {
    ProgressFrom = From;
    ProgressTo = To;
    AnimStart = platform::GetTickCount();
    AnimDuration = Ms;
    Blending = 1;
    SetAnimating(1);
    DebugLog(platform::Format(
        "%d %d", {static_cast<int64_t>(AnimStart), static_cast<int64_t>(AnimDuration)}));
}

void TModeSprite::RuleTransitionTo(int32_t From, int32_t To, uint32_t Ms) {
    ProgressFrom = From;
    ProgressTo = To;
    AnimStart = platform::GetTickCount();
    AnimDuration = Ms;
    RuleTransition = 1;
    SetAnimating(1);
}

void TModeSprite::Blink(int32_t Interval, uint32_t Ms) {
    const uint32_t now = platform::GetTickCount();
    BlinkStart = now;
    LastToggle = now;
    // Kept as a double, so the sum does not wrap when it passes the 32-bit counter's end.
    BlinkEnd = static_cast<double>(now) + Ms;
    BlinkInterval = Interval;
    Blinking = 1;
    SetAnimating(1);
}

void TModeSprite::Update() {
    if (OnUpdate) OnUpdate(this);
    // Read after OnUpdate: an effect started by that handler would otherwise have a start later
    // than now, and the unsigned difference would be huge and end it at once.
    const uint32_t now = platform::GetTickCount();
    if (Fading) StepFade(now);
    if (Sliding) StepSlide(now);
    if (Blending) StepBlend(now);
    if (Blinking) StepBlink(now);
    if (RuleTransition) StepRuleTransition(now);
}

void TModeSprite::StepFade(uint32_t now) {
    SetAnimating(1);
    const uint32_t e = Since(now, AnimStart);
    Alpha = ClampOpacity(Interpolate(AlphaFrom, AlphaTo, e, AnimDuration));
    // InstantText ends the effect at its first step. The last assignment to Alpha is needed
    // because the interpolated value may stand beyond AlphaTo by then.
    if (e > AnimDuration || InstantText) {
        Fading = 0;
        SetAnimating(0);
        Alpha = AlphaTo;
    }
}

void TModeSprite::StepSlide(uint32_t now) {
    SetAnimating(1);
    const uint32_t e = Since(now, AnimStart);
    SetX(Interpolate(SlideFromX, SlideToX, e, AnimDuration));
    SetY(Interpolate(SlideFromY, SlideToY, e, AnimDuration));
    if (e > AnimDuration || InstantText) {
        // The flag is cleared and the end position set before the handler runs, so OnSlideEnd may
        // start another slide without having it cancelled here.
        Sliding = 0;
        SetAnimating(0);
        SetX(SlideToX);
        SetY(SlideToY);
        if (OnSlideEnd) OnSlideEnd(this);
    }
}

void TModeSprite::StepBlend(uint32_t now) {
    SetAnimating(1);
    const uint32_t e = Since(now, AnimStart);
    // From 0 to 255 over 1000 ms, Progress is 127 at 500 ms. The clamp holds it at 255 once the
    // time is past.
    Progress = std::clamp(Interpolate(ProgressFrom, ProgressTo, e, AnimDuration), 0, 255);
    if (NextImage && Image)
        NextImage->DrawBlend(0, 0, NextImage->Width(), NextImage->Height(), 0, 0, *Image, Progress);
    // Runs 50 ms beyond the duration, so a blend of 300 ms ends when e reaches 351. The sum is
    // made in 64 bits because a very long duration would wrap in 32.
    if (static_cast<uint64_t>(e) > static_cast<uint64_t>(AnimDuration) + 50 || InstantText) {
        DebugLog(platform::Format("%f %d",
                                  {static_cast<double>(e), static_cast<int64_t>(ProgressFrom)}));
        Blending = 0;
        SetAnimating(0);
        if (OnBlendEnd) OnBlendEnd(this);
    }
}

void TModeSprite::StepBlink(uint32_t now) {
    SetAnimating(1);
    const uint32_t sinceToggle = Since(now, TickOf(LastToggle));
    // A negative interval counts as 0, so it cannot turn into a huge unsigned wait.
    const bool due = sinceToggle > static_cast<uint32_t>(std::max(BlinkInterval, 0));
    // Without OnImage the sprite blinks by switching Visible at each interval. With OnImage it
    // stays visible: OnImage is shown at the step where the interval has passed, and the next step
    // that is not due returns to NormalImage.
    if (!OnImage) {
        if (due) {
            Visible = Visible ? 0 : 1;
            LastToggle = now;
            MarkDirty();
        }
    } else if (due) {
        Image = OnImage;
        LastToggle = now;
    } else {
        Show(NormalImage);
    }
    // Measured from the start, so the end comes even when the tick counter wraps meanwhile.
    const uint32_t length = TickOf(BlinkEnd) - TickOf(BlinkStart);
    if (Since(now, TickOf(BlinkStart)) > length) {
        Blinking = 0;
        SetAnimating(0);
        // Ends in the resting state whichever half of the blink was reached: the normal picture,
        // or visible.
        if (OnImage) {
            Show(NormalImage);
            DebugLog("Blink end");
        } else {
            Visible = 1;
            MarkDirty();
        }
        if (OnBlinkEnd) OnBlinkEnd(this);
    }
}

void TModeSprite::StepRuleTransition(uint32_t now) {
    SetAnimating(1);
    const uint32_t e = Since(now, AnimStart);
    Progress = std::clamp(Interpolate(ProgressFrom, ProgressTo, e, AnimDuration), 0, 255);
    // Covers a fixed area of 800 by 600, whatever the size of the sprite's own picture.
    if (NextImage && RuleImage && Image)
        NextImage->DrawRuleTransition(0, 0, 800, 600, 0, 0, *RuleImage, *Image, Progress, 4);
    if (static_cast<uint64_t>(e) > static_cast<uint64_t>(AnimDuration) + 50 || InstantText) {
        RuleTransition = 0;
        // The finished picture becomes the sprite's Image before OnTransitionEnd runs. StepBlend,
        // in contrast, leaves Image as it is.
        SetImage(NextImage);
        SetAnimating(0);
        if (OnTransitionEnd) OnTransitionEnd(this);
    }
}

void TModeSprite::AnimateFrames() {
    // Frames advance just while the sprite's own mode is the form's current one.
    if (FrameCount == 0 || !FrameAnimating || !OwnerMode || !Form || Form->CurrentMode != OwnerMode)
        return;
    const uint32_t now = platform::GetTickCount();
    const uint32_t e = Since(now, TickOf(LastFrameTick));
    // An interval of zero or less never advances and must not reach the division below.
    // LastFrameTick is left alone when nothing is due, so short calls add up.
    if (FrameInterval <= 0 || e <= static_cast<uint32_t>(FrameInterval)) return;
    // Late calls skip frames: at an interval of 100, 250 ms advance the index by 2, and the
    // remaining 50 ms are dropped because LastFrameTick becomes now.
    FrameIndex += static_cast<int32_t>(e / static_cast<uint32_t>(FrameInterval));
    // With FirstFrame 4 and FrameCount 3 the frames are 4 to 6; an index of 7 or more goes back to
    // 4, however far it overshot.
    if (FrameIndex > FirstFrame + FrameCount - 1) {
        FrameIndex = FirstFrame;
        if (!Loop) {
            FrameAnimating = 0;
            MarkDirty();
            if (OnAnimationEnd) OnAnimationEnd(this);
        }
    }
    // An animation that has just ended keeps its last shown picture although FrameIndex is already
    // back at FirstFrame, unless its handler set FrameAnimating again.
    if (FrameAnimating && FrameIndex >= 0 && FrameIndex < OwnerMode->Images.Count())
        Image = &OwnerMode->Images.Items(FrameIndex);
    LastFrameTick = now;
}

void TModeSprite::Click() {
    if (OnClick) OnClick(this);
}

void TModeSprite::RightClick() {
    if (OnRightClick) OnRightClick(this);
}

void TModeSprite::MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift,
                            int32_t PointerX, int32_t PointerY) {
    if (OnMouseDown) OnMouseDown(Sender, Button, Shift, PointerX, PointerY);
}

void TModeSprite::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t PointerX,
                          int32_t PointerY) {
    if (OnMouseUp) OnMouseUp(Sender, Button, Shift, PointerX, PointerY);
}

void TModeSprite::Drop(TObject*) {}

void TModeSprite::MouseEnter() {
    if (Form && Form->Dragging && OnDragEnter) OnDragEnter(this);
    TModeSprite* hint = Form ? Form->HintSprite : nullptr;
    if (!Hint.empty() && hint && Visible && hint->Image) {
        // Drawn first because it may change the box's width, which the placing below relies on.
        // With the pointer at 780 and a width of 96 the box goes to 704.
        DrawHint();
        hint->SetVisible(true);
        // A box widened for a long line stays inside the screen's right edge as well.
        hint->SetX(std::min(Form->MouseX, 800 - hint->Image->Width()));
        hint->SetY(Y + (Image ? Image->Height() : 0));
    }
    if (OnMouseEnter) OnMouseEnter(this);
}

void TModeSprite::MouseLeave() {
    if (Form && Form->Dragging && OnDragLeave) OnDragLeave(this);
    TModeSprite* hint = Form ? Form->HintSprite : nullptr;
    if (!Hint.empty() && hint && hint->Visible) hint->SetVisible(false);
    if (OnMouseLeave) OnMouseLeave(this);
}

void TModeSprite::DrawHint() {
    TABitmap& box = *Form->HintSprite->Image;
    box.Font.Color = clBlack;
    box.Font.Height = 10;
    // The hint is cut by bytes: 20 to a line, two lines, and nothing past byte 40 is drawn.
    const std::string first = Hint.substr(0, 20);
    const std::string second = Hint.size() > 20 ? Hint.substr(20, 20) : std::string();
    // Ten full-width characters are wider than the box: it grows to its longest line, so no
    // line loses its last character, and shrinks back for the next short hint.
    const int32_t width =
        std::max({kHintWidth, TextWidth(box.Font, first) + 4, TextWidth(box.Font, second) + 4});
    if (box.Width() != width) {
        box.SetSize(width, box.Height());
        // The same bitmap is set again so that the visible part follows its new width.
        Form->HintSprite->SetImage(&box);
        Form->HintSprite->MarkDirty();
    }
    CanvasFillRect(box, 0, 0, box.Width(), box.Height(), clWhite);
    CanvasFrameRect(box, 0, 0, box.Width(), box.Height(), clBlack);
    CanvasTextOut(box, 2, 2, first);
    if (!second.empty()) CanvasTextOut(box, 2, 12, second);
}

void TModeSprite::ShowNormalIfHover() {
    if (HoverImage && Image == HoverImage && NormalImage) Image = NormalImage;
}

void TModeSprite::DragTo(int32_t x, int32_t y) {
    SetX(x);
    SetY(y);
    // Drop puts the saved Z back when the drop is not accepted.
    SetZ(999);
}

TButtonSprite::TButtonSprite() {
    Enabled = 1;
}

void TButtonSprite::SetToggled(bool v) {
    MarkDirty();
    // Switching on also sets ToggleMode, and switching off does not clear it, so later clicks go
    // on toggling the button.
    if (v) ToggleMode = 1;
    // Acts on a change alone. Without OnImage the button is moved one pixel down and right while
    // on, and repeated calls with the same value would make it drift.
    if (static_cast<uint8_t>(v) != Toggled) {
        if (!OnImage) {
            const int32_t d = v ? 1 : -1;
            SetX(X + d);
            SetY(Y + d);
        } else if (v) {
            Image = OnImage;
        } else {
            Show(NormalImage);
        }
    }
    Toggled = v ? 1 : 0;
}

void TButtonSprite::SetEnabled(bool v) {
    MarkDirty();
    Enabled = v ? 1 : 0;
    if (v)
        Show(NormalImage);
    else
        Show(DisabledImage);
}

void TButtonSprite::MouseEnter() {
    MarkDirty();
    // Entered stops a second enter without a leave from shifting the button again or overwriting
    // SavedX and SavedY.
    if (Enabled && !Entered && HoverEffect) {
        if (HoverImage) {
            Image = Toggled && OnImage ? OnImage : HoverImage;
        } else {
            SavedX = X;
            SavedY = Y;
            SetX(X + 1);
            SetY(Y + 1);
        }
        // MouseDown starts a drag only while this picture is the one shown.
        if (ButtonKind == 1) Show(DragHoverImage);
        Entered = 1;
    }
    TModeSprite::MouseEnter();
}

void TButtonSprite::MouseLeave() {
    MarkDirty();
    if (Enabled && Entered && HoverEffect) {
        if (!HoverImage) {
            // Returns to the saved place instead of moving back by one, so a move made while the
            // pointer was over the button is undone too.
            SetX(SavedX);
            SetY(SavedY);
        } else if (Toggled) {
            Show(OnImage);
        } else {
            Show(NormalImage);
        }
        Entered = 0;
    }
    TModeSprite::MouseLeave();
}

void TButtonSprite::MouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState Shift,
                              int32_t PointerX, int32_t PointerY) {
    if (!Enabled) return;
    if (ButtonKind == 1) {
        if (!DragHoverImage || Image != DragHoverImage) return;
        MarkDirty();
        if (DragImage && Form) {
            Image = DragImage;
            Form->Dragging = 1;
            Form->CursorSprite = this;
            // Place, Z and HitTest are saved before HitTest is cleared and OnDragStart is called;
            // Drop reads them back.
            DragSavedX = X;
            DragSavedY = Y;
            DragSavedZ = Z;
            DragSavedHitTest = HitTest;
            HitTest = 0;
            if (OnDragStart) OnDragStart(this, Button, Shift, PointerX, PointerY);
        }
    } else {
        if (ShowsDisabled()) return;
        MarkDirty();
        // Previews the state that the release will bring: MouseUp flips Toggled for this kind and
        // leaves the picture alone.
        if (ButtonKind == 2 && Toggled)
            Show(NormalImage);
        else
            Show(OnImage);
    }
    // The handler receives this button as Sender, not the object passed in.
    TModeSprite::MouseDown(this, Button, Shift, PointerX, PointerY);
}

void TButtonSprite::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift,
                            int32_t PointerX, int32_t PointerY) {
    if (!Enabled) return;
    if (ButtonKind == 0) {
        if (ShowsDisabled()) return;
        MarkDirty();
        // A released button returns to its hover picture if it has one, not to the normal one.
        if (NormalImage) Image = HoverImage ? HoverImage : NormalImage;
    } else if (ButtonKind == 2) {
        if (ShowsDisabled()) return;
        Toggled = Toggled ? 0 : 1;
    }
    TModeSprite::MouseUp(Sender, Button, Shift, PointerX, PointerY);
}

void TButtonSprite::Click() {
    if (!Enabled) return;
    // Toggled and the picture change before the handler runs, so OnClick sees the new state.
    if (ToggleMode) {
        Toggled = Toggled ? 0 : 1;
        Show(Toggled ? OnImage : NormalImage);
    }
    TModeSprite::Click();
}

void TButtonSprite::Drop(TObject* Sender) {
    if (ButtonKind != 1) return;
    MarkDirty();
    // Must be read before the normal picture is shown below, because the picture at the moment of
    // release is what tells whether the drop counts.
    const bool accepted = DropImage && Image == DropImage;
    // Runs before the drag state is cleared, so the handler still finds Form->Dragging and
    // Form->CursorSprite set.
    if (OnDrop) OnDrop(Sender, accepted);
    Show(NormalImage);
    if (Form) {
        Form->Dragging = 0;
        Form->CursorSprite = nullptr;
    }
    HitTest = DragSavedHitTest;
    // A refused drop goes back to where the drag began; an accepted one stays at its present place
    // and Z.
    if (!accepted) {
        SetX(DragSavedX);
        SetY(DragSavedY);
        SetZ(DragSavedZ);
    }
}
