#pragma once
// A drawable item of a mode: a picture at a position with a Z order, visibility, opacity, an
// optional colour key and the timed animations of the screens (fades, slides, picture blends,
// rule transitions, blinking, frame animation). Buttons add state pictures and press kinds.
// A sprite never owns its pictures.
#include "engine/bitmap.h"
#include "engine/input_types.h"
#include "engine/object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMode;
class TModeForm;
class TABmpSprite;

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

using TSpriteEvent = std::function<void(TObject* Sender)>;
using TSpriteMouseEvent = std::function<void(TObject* Sender, TMouseButton Button,
                                             TShiftState Shift, int32_t X, int32_t Y)>;
using TSpriteDropEvent = std::function<void(TObject* Sender, bool Accepted)>;

class TModeSprite : public TObject {
  public:
    TModeSprite();
    ~TModeSprite() override;
    TModeSprite(const TModeSprite&) = delete;
    TModeSprite& operator=(const TModeSprite&) = delete;

    TABitmap* Image = nullptr;
    TSpriteEvent OnClick, OnRightClick, OnMouseEnter, OnMouseLeave;
    TSpriteMouseEvent OnMouseDown, OnMouseUp;
    TSpriteEvent OnSlideEnd, OnUpdate, OnDragEnter, OnDragLeave, OnBlinkEnd, OnBlendEnd,
        OnTransitionEnd, OnAnimationEnd;
    uint32_t AnimStart = 0;
    uint32_t AnimDuration = 0;
    TABmpSprite* Compositor = nullptr;
    uint8_t HitTest = 0;
    // Set by the adventure mode on the sprites whose clicks advance its messages.
    uint8_t ClickAdvances = 0;
    std::vector<TModeSprite*> Children;
    TModeSprite* ParentSprite = nullptr;
    int32_t OffsetX = 0, OffsetY = 0;
    uint8_t Fading = 0, Sliding = 0, Blending = 0;
    int32_t X = 0, Y = 0, Z = 0;
    int32_t DestX = 0, DestY = 0, VisWidth = 0, VisHeight = 0, SrcX = 0, SrcY = 0;
    int32_t Alpha = 0, AlphaFrom = 0, AlphaTo = 0;
    int32_t Progress = 0, ProgressFrom = 0, ProgressTo = 0;
    uint8_t ColorKeyed = 0;
    TColor KeyColor = clLime;
    uint8_t Visible = 0;
    int32_t SlideFromX = 0, SlideFromY = 0, SlideToX = 0, SlideToY = 0;
    TRect ClipRect{0, 0, 800, 600};
    // The part of the picture, in its own coordinates, that can show anything; outside it the
    // picture is empty (transparent or the key colour), so drawing skips the rest. Set by an
    // owner that knows where it drew on a large, mostly empty layer.
    TRect ContentRect{0, 0, INT32_MAX, INT32_MAX};
    int32_t Tag = 0;
    TMode* OwnerMode = nullptr;
    TModeForm* Form = nullptr;
    TABitmap* NormalImage = nullptr;
    TABitmap* OnImage = nullptr;
    TABitmap* DisabledImage = nullptr;
    TABitmap* HoverImage = nullptr;
    TABitmap* NextImage = nullptr;
    TABitmap* RuleImage = nullptr;
    int32_t FirstFrame = 0, FrameInterval = 0, FrameCount = 0, FrameIndex = 0;
    uint8_t Loop = 0, FrameAnimating = 0;
    double LastFrameTick = 0;
    int32_t ImageIndex = 0;
    int32_t DragSavedX = 0, DragSavedY = 0, DragSavedZ = 0;
    uint8_t DragSavedHitTest = 0;
    double BlinkStart = 0, BlinkEnd = 0, LastToggle = 0;
    int32_t BlinkInterval = 0;
    uint8_t Blinking = 0;
    uint8_t RuleTransition = 0;
    uint8_t Entered = 0, HoverEffect = 0;
    void* Data = nullptr; // the world object the sprite stands for
    TModeSprite* LinkedSprite = nullptr;
    std::string Hint; // two lines of 20 bytes in the hint box

    virtual void Click();
    virtual void RightClick();
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Drop(TObject* Sender);
    virtual void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                           int32_t Y);
    virtual void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y);
    // One animation step; the compositor calls it before drawing the sprite, visible or not.
    virtual void Update();

    void SetImage(TABitmap* Picture);
    void SetX(int32_t value);
    virtual void SetY(int32_t value);
    void SetZ(int32_t value);
    void SetVisible(bool value);
    void FadeTo(int32_t From, int32_t To, uint32_t Ms);
    void SlideTo(int32_t ToX, int32_t ToY, uint32_t Ms);
    void BlendTo(int32_t From, int32_t To, uint32_t Ms);
    void RuleTransitionTo(int32_t From, int32_t To, uint32_t Ms);
    void Blink(int32_t Interval, uint32_t Ms);
    void SetFrameCount(int32_t count) { FrameCount = count; }
    void StartFrames() { FrameAnimating = 1; }
    // One frame-animation step, after the sprite is drawn.
    void AnimateFrames();

    // A sprite showing its hover picture goes back to its normal one (a dialog opens over it).
    virtual void ShowNormalIfHover();
    // Follows the dragged pointer (the form moves the cursor sprite and raises it to Z 999).
    virtual void DragTo(int32_t X, int32_t Y);
    // The picture carries its own transparency (a masked picture): drawn by its alpha bytes.
    bool ImageHasAlpha() const;

  protected:
    void MarkDirty();
    void SetAnimating(uint8_t value);
    void Show(TABitmap* picture) {
        if (picture) Image = picture;
    }

  private:
    void UpdateVisiblePart();
    void MoveBy(int32_t dx, int32_t dy);
    void StepFade(uint32_t now);
    void StepSlide(uint32_t now);
    void StepBlend(uint32_t now);
    void StepBlink(uint32_t now);
    void StepRuleTransition(uint32_t now);
    void DrawHint();
};

class TButtonSprite : public TModeSprite {
  public:
    TButtonSprite();

    uint8_t Toggled = 0;
    uint8_t Enabled = 1;
    TSpriteMouseEvent OnDragStart;
    TSpriteDropEvent OnDrop;
    int32_t ButtonKind = 0; // 0 push, 1 drag and drop, 2 flips its toggle on release
    int32_t SavedX = 0, SavedY = 0;
    uint8_t ToggleMode = 0;
    TABitmap* DragHoverImage = nullptr;
    TABitmap* DragImage = nullptr;
    TABitmap* DropImage = nullptr;

    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Drop(TObject* Sender) override;
    void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                   int32_t Y) override;
    void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                 int32_t Y) override;

    void SetToggled(bool v);
    void SetEnabled(bool v);

  private:
    bool ShowsDisabled() const { return DisabledImage && Image == DisabledImage; }
};

// The sort order of a mode's sprites.
int CompareSpriteZ(const TModeSprite* A, const TModeSprite* B);
bool PointInRect(TPoint Point, const TRect& Rect);
bool RectsIntersect(TRect& A, const TRect& B);
