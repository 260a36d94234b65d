#pragma once
// What every dialog over the strategy screen shares: the screen dimmed under its window, buttons
// of four cells, the black and red digit strips, the pointer on the default button, and the
// close, with a result written into the parent or, cancelled, with none (the parent's result
// then stays -1, as the dialog's creation set it).
#include "engine/mode.h"
#include "engine/sprite.h"

#include <cstdint>
#include <functional>
#include <string>

class TScrollList;

class TDialogFrame : public TMode {
  public:
    // Pushes the dialog over Owner in state 1 under its mode name; nothing animates meanwhile.
    TDialogFrame(TMode* Owner, const std::string& Name);
    ~TDialogFrame() override;

    // The frame's tick, then Caps Lock held pressing OK, then the close once State is
    // kClosing; in any other state the dialog's own Step.
    void Tick(TObject* Sender, int32_t Lag) override;
    // The space key presses OK.
    void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
    // A dialog with a scrolling list hands it its wheel, drags and releases.
    void MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                 int32_t Y) override;
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;

    // Writes Value into the parent's result and closes on the next Tick.
    void CloseWith(int32_t Value);
    // Closes on the next Tick without a result.
    void Cancel() { State = kClosing; }

    static constexpr int32_t kClosing = 99;
    static constexpr int32_t kWindowZ = 100;
    static constexpr int32_t kClickSound = 102;

    TModeSprite* Overlay = nullptr;
    TModeSprite* Window = nullptr;
    // The dialog's OK button, if it has one; the keys press it only while it is enabled.
    TButtonSprite* OkButton = nullptr;
    // Indexes of "Mj14.png" and "Mj14r.png" in the image list once loaded, else -1.
    int32_t BlackDigits = -1;
    int32_t RedDigits = -1;

  protected:
    // What one tick does in the dialog's own states (every state but kClosing): unless the
    // dialog has more of its own, the first tick opens it and it then waits on input in state 2.
    virtual void Step();
    // Builds and draws the dialog on its first tick; it may close it at once.
    virtual void Open() {}
    // What the OK keys do; dialogs without an OK button leave it empty.
    virtual void PressOk() {}
    // "pic00000.jpg" over the whole screen at half opacity, just under the window.
    TModeSprite* AddDimming();
    TModeSprite* AddWindow(const std::string& Name, int32_t X, int32_t Y, bool ColorKeyed);
    // A button from a picture of four cells in one row (normal, hover, pressed, disabled), its
    // hover effect on.
    TButtonSprite* AddButton(const std::string& Name, int32_t X, int32_t Y, int32_t Z,
                             bool ColorKeyed, int32_t Tag, std::function<void()> OnPress);
    // The up and down buttons, the slider and its track of List at the up button's place;
    // the slider runs from the up button's bottom edge to the down button's top less its height.
    void AddScrollParts(TScrollList& L, int32_t UpX, int32_t UpY, int32_t DownY,
                        const std::string& Track);
    void LoadDigitStrips();
    // The black strip once loaded, else null.
    const TABitmap* BlackStrip() const { return DigitStrip(BlackDigits); }
    // Value formatted by Fmt ("%3d", "%6d") and drawn from the black strip, or from the red one
    // for a cost above the faction's means; nothing without the strip.
    void DrawNumber(TABitmap& Dest, int32_t X, int32_t Y, const char* Fmt, int32_t Value,
                    bool Red = false);
    // The system pointer on the default button (game coordinates).
    void PointAt(int32_t X, int32_t Y);
    void PlayClick() const;
    bool CapsLockOn() const;
    int32_t WindowX() const { return Window ? Window->X : 0; }
    int32_t WindowY() const { return Window ? Window->Y : 0; }
    int32_t WindowWidth() const;

    // The scrolling list of the dialog, if it has one; not owned.
    TScrollList* List = nullptr;
    TButtonSprite* UpButton = nullptr;
    TButtonSprite* DownButton = nullptr;
    TButtonSprite* SliderButton = nullptr;
    TModeSprite* Track = nullptr;

  private:
    const TABitmap* DigitStrip(int32_t Index) const;
};

// The comparison line of the refit, development and building dialogs: old value, an arrow, the
// new value and the difference in brackets, the digits from Strip and the signs in Dest's font.
void DrawValueChange(TABitmap& Dest, int32_t X, int32_t Y, const TABitmap& Strip, int32_t Old,
                     int32_t New);
