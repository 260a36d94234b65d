#pragma once
// A screen or dialog. Modes form a stack: creating a mode with another mode as its owner pushes it
// (it becomes the current mode, the only one that gets Tick and mouse input), freeing it pops it.
// A closing mode writes its result into its parent and sets state 99; its next Tick frees it.
#include "engine/image_list.h"
#include "engine/input_types.h"
#include "engine/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMode;
class TModeForm;
class TModeSprite;
class TABmpSprite;
class TSpriteDraws;

// The compositor's background fill, put off until the first sprite is drawn.
struct TPendingBackground {
    TColor Color = 0;
    bool Done = false;
    // Fills Dest unless done; skipped when the sprite about to be drawn covers it all.
    void Before(const TModeSprite* Sprite, const TABitmap& Dest, TSpriteDraws& Draws);
    // A keyed picture over the whole of Dest, drawn with the fill in one pass while the fill is
    // still pending; false when this sprite is not such a one.
    bool DrawWith(const TModeSprite& Sprite, const TABitmap& Dest, TSpriteDraws& Draws);
};

struct TModeMessage {
    TMode* Sender = nullptr;
    TMode* Target = nullptr;
    int32_t Value = 0;
};

// Method-pointer events: called only when set.
using TModeEvent = std::function<void(TObject* Sender)>;
using TModeMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                           int32_t X, int32_t Y)>;
using TModeMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TModeWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TModeKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TModeNotifyEvent = std::function<void(TObject* Sender, const TModeMessage& Msg)>;

class TMode : public TObject {
  public:
    // The push. With a mode as owner this mode becomes the current one and the owner's state and
    // result become -1. With no owner (the form's root) nothing is pushed. The owner frees the
    // mode when it is freed itself while the mode still lives.
    explicit TMode(TMode* Owner);
    ~TMode() override;
    TMode(const TMode&) = delete;
    TMode& operator=(const TMode&) = delete;

    // Frees the mode: first the modes it owns (the top of the stack first), then itself. The
    // destructor pops. Nothing of the mode may be touched after this call.
    void Free();

    virtual void Tick(TObject* Sender, int32_t Lag);
    virtual void Notify(const TModeMessage& Msg);
    virtual void MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                           int32_t Y);
    virtual void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y);
    virtual void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    virtual void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    virtual void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    virtual void Click(TModeSprite* Sprite);
    virtual void RightClick(TModeSprite* Sprite);
    virtual void MiddleClick(TModeSprite* Sprite);

    // Pops without freeing anything (the resident adventure mode hands control back).
    void Deactivate();
    // Pushes this existing mode again over the owner it was created with.
    void Activate();
    // Called on a parent with the dialog it has just created: no button of the parent stays lit
    // under the dialog, and the dialog draws over the parent.
    void OverlayChild(TMode* Child);
    // Sprite i, or nullptr when there is none.
    TModeSprite* GetSprite(int32_t i) const;

    // Pictures and sprites. The placing operations put a sprite (which the mode then owns) at a
    // position with its picture, Z, opacity, colour key and visibility; X, Y or Z of -1 keep the
    // sprite's value where the operation says so.
    int32_t AddImage(const std::string& Name, int32_t Cols, int32_t Rows);
    TModeSprite* AddSprite(TModeSprite* Sprite, int32_t Index, int32_t X, int32_t Y, int32_t Z,
                           int32_t Alpha, bool ColorKeyed, bool Visible);
    TModeSprite* NewSprite(TABitmap* Picture, int32_t X, int32_t Y, int32_t Z, int32_t Alpha,
                           bool ColorKeyed, bool Visible);
    TModeSprite* AddSpriteImage(TModeSprite* Sprite, TABitmap* Picture, int32_t X, int32_t Y,
                                int32_t Z, int32_t Alpha, bool ColorKeyed, bool Visible);
    TModeSprite* ReplaceSpriteImage(TModeSprite* Sprite, const std::string& Name, int32_t X,
                                    int32_t Y, int32_t Z, int32_t Alpha, bool ColorKeyed,
                                    bool Visible);
    TModeSprite* ReplaceSpriteImageAt(TModeSprite* Sprite, const std::string& Name, int32_t X,
                                      int32_t Y, int32_t Z, int32_t Alpha, bool ColorKeyed,
                                      bool Visible);
    TModeSprite* SetSpriteImage(TModeSprite* Sprite, TABitmap* Picture, int32_t X, int32_t Y,
                                int32_t Z, int32_t Alpha, bool ColorKeyed, bool Visible);
    // Draws the mode (its sub-mode, then the root's sprites over it) onto Dest. With a pending
    // background, Dest is filled just before the first sprite is drawn, unless that sprite
    // covers all of Dest with a plain copy anyway.
    void DrawSprites(TABitmap& Dest, TPendingBackground* Background = nullptr);
    // The same draws, stepping every sprite's animation, recorded for drawing later onto a
    // picture of Dest's size.
    void CollectSprites(TSpriteDraws& Draws, const TABitmap& Dest, TPendingBackground* Background);
    // Puts Sprites back in ascending Z.
    void SortSprites();

    // The modes this mode owns, in creation order.
    const std::vector<TMode*>& OwnedModes() const { return ownedModes_; }

    TMode* RootMode = nullptr;
    TMode* OwnerComponent = nullptr;
    TModeForm* Form = nullptr;
    TMode* ParentMode = nullptr;

    TModeMouseEvent OnMouseDown;
    TModeMouseEvent OnMouseUp;
    TModeMouseMoveEvent OnMouseMove;
    TModeEvent OnClick;
    TModeEvent OnRightClick;
    TModeEvent OnMiddleClick;
    TModeEvent OnActivate;
    TModeWheelEvent OnMouseWheelUp;
    TModeWheelEvent OnMouseWheelDown;
    TModeKeyEvent OnKeyUp;
    TModeKeyEvent OnKeyDown;
    TModeNotifyEvent OnNotify;

    int32_t SavedState = 0;
    TABmpSprite* Compositor = nullptr;
    uint8_t SavedFullRedraw = 0;
    TSprImageList Images;
    // Kept sorted by Z; the mode owns its sprites.
    std::vector<std::unique_ptr<TModeSprite>> Sprites;
    int32_t State = 0;
    int32_t Result = -1;
    int32_t ParentStateAtCreate = 0;
    std::string ModeName;
    uint8_t DrawParent = 0;
    TMode* SubMode = nullptr;

  private:
    void Place(TModeSprite* Sprite, TABitmap* Picture, int32_t X, int32_t Y, int32_t Z,
               int32_t Alpha, bool ColorKeyed, bool Visible);
    void ReplaceImage(TModeSprite* Sprite, const std::string& Name, int32_t X, int32_t Y, int32_t Z,
                      int32_t Alpha, bool ColorKeyed, bool Visible, bool alwaysMove);
    void CollectOwnSprites(TSpriteDraws& Draws, const TABitmap& Dest,
                           TPendingBackground* Background);
    void PushOver(TMode* parent);
    void Pop();
    void FreeOwnedModes();

    std::vector<TMode*> ownedModes_;
};
