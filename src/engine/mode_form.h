#pragma once
// The form that hosts the mode stack: the root mode, the current mode, the shared compositor and
// the input state. Mouse input goes to the current mode; keys go to the root mode first (the main
// form's global key handler) and then to the current mode.
#include "engine/compositor.h"
#include "engine/input_types.h"
#include "engine/mode.h"
#include "engine/object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {
class Window;
}

class TModeForm : public TObject {
  public:
    // The window is the form's canvas; it outlives the form.
    explicit TModeForm(platform::Window& window);
    ~TModeForm() override;
    TModeForm(const TModeForm&) = delete;
    TModeForm& operator=(const TModeForm&) = delete;

    virtual void DoFrame(TObject* Sender, int32_t Lag);
    virtual void DoMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
    virtual void DoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                             int32_t Y);
    virtual void DoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                           int32_t Y);
    virtual void DoKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    virtual void DoKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    virtual void DoMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    virtual void DoMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                  bool& Handled);

    // Tick of the current mode, which from then on takes presses and keys.
    void TickCurrentMode(TObject* Sender, int32_t Lag);
    void ResetInput();
    // Composes and presents the frame when a redraw is asked for; true when it did.
    bool Render();
    // The last frame presented the picture of a screen, not of the bare root.
    bool FrameShowedScreen() const { return frameShowedScreen_; }
    void UpdateHover();
    TModeSprite* SpriteAt();

    // The pressed, dragged and hovered sprites never outlive a change of the current mode.
    void ForgetSprites();
    // The current screen shows another page of itself (the turn report's second page): what was
    // under the pointer is gone as after a change of screen, and the rest of a multi-click whose
    // first click came before reaches nobody.
    void PageTurned() { ++screenTurn_; }
    // The current screen shows something else from this Tick on (a game loaded over it, or the
    // game a new strategy screen read): it is a new screen, and presses and keys reach nobody
    // until it has run a Tick of its own, as after a change of screen. Input made with the
    // click that loaded it, or while the save was read, does not act on what was loaded.
    void ScreenReplaced();
    // Nor a sprite that is freed.
    void ForgetSprite(TModeSprite* Sprite);
    // Every mode still on the stack, freed from the top down to (not including) the root.
    void FreeModeStack();

    platform::Window& Canvas() { return window_; }

    std::unique_ptr<TMode> RootMode;
    uint8_t InputEnabled = 0;
    TModeSprite* CapturedSprite = nullptr;
    int32_t CursorOffsetX = 0;
    int32_t CursorOffsetY = 0;
    uint8_t Dragging = 0;
    TModeSprite* CursorSprite = nullptr;
    TModeSprite* HoverSprite = nullptr;
    TMode* CurrentMode = nullptr;
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    uint8_t LeftDown = 0;
    uint8_t RightDown = 0;
    uint8_t MiddleDown = 0;
    int32_t DownX = 0;
    int32_t DownY = 0;
    std::unique_ptr<TABmpSprite> Compositor;
    TModeSprite* HintSprite = nullptr;

  private:
    static uint8_t ButtonBit(TMouseButton Button) {
        return Button == TMouseButton::Left ? 1 : Button == TMouseButton::Right ? 2 : 4;
    }
    static std::size_t ButtonIndex(TMouseButton Button) {
        return Button == TMouseButton::Left ? 0 : Button == TMouseButton::Right ? 1 : 2;
    }
    // Whether a press goes on to the screen as far as its place in a multi-click goes: the
    // first click of one is remembered with the screen and page it reached, and a later click
    // reaches only that same screen and page (a double click a screen uses itself); one whose
    // first click went to another screen, turned this one's page or reached nobody is dropped.
    bool TakesClick(TMouseButton Button, TShiftState Shift);

    platform::Window& window_;
    bool frameShowedScreen_ = false;
    // The buttons pressed since the current screen came up and not yet released.
    uint8_t pressedHere_ = 0;
    // The current screen has run a Tick of its own since it became current: until then it has
    // not built itself or read its child's result, and presses and keys reach nobody (a dialog
    // closed by a right click before it showed, or a screen opened over a result not yet read,
    // would lose the result its parent waits for).
    bool screenSettled_ = true;
    // ScreenReplaced was called during the Tick that is running.
    bool screenReplaced_ = false;
    // Counts the changes of the current screen and of its page.
    uint32_t screenTurn_ = 0;
    // For each button (left, right, middle), the screen turn the first click of its latest
    // multi-click reached, if it reached a screen.
    struct FirstClick {
        bool Taken = false;
        uint32_t Turn = 0;
    };
    std::array<FirstClick, 3> firstClicks_{};
};
