/*
 * Gives dialogs a common life cycle and the parts they are built from. The constructor puts the
 * dialog in state 1, the first tick calls Open and moves on to state 2, and CloseWith or Cancel
 * sets kClosing, on which Tick frees the dialog. Input goes to the base mode and also to the
 * scrolling list or the OK button where the dialog has one. The Add functions create sprites from
 * pictures and keep pointers to the shared ones, which the other methods test for null.
 */
#include "strategy_ui/widgets/dialog_frame.h"

#include "engine/compositor.h"
#include "engine/draw_helpers.h"
#include "engine/main_form_base.h"
#include "engine/mode_form.h"
#include "engine/screen_helpers.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/window.h"
#include "strategy_ui/widgets/scroll_list.h"

using platform::operator""_sj;

namespace {
constexpr int32_t kDimZ = 99;
constexpr int32_t kDimOpacity = 128;
} // namespace

TDialogFrame::TDialogFrame(TMode* Owner, const std::string& Name) : TMode(Owner) {
    State = 1;
    ModeName = Name;
    if (Compositor) Compositor->Animating = 0;
}

TDialogFrame::~TDialogFrame() {
    if (Compositor) Compositor->Dirty = 1;
    // The parent must not keep a pointer to a dialog that is gone.
    if (ParentMode) ParentMode->SubMode = nullptr;
}

void TDialogFrame::Tick(TObject* Sender, int32_t Lag) {
    TMode::Tick(Sender, Lag);
    // This comes before the closing test, so a PressOk that calls CloseWith ends the dialog within
    // the same tick. The test is repeated on every tick, so PressOk can be called again for as
    // long as the key state and the enabled button allow it. A dialog that creates its button in
    // Open cannot be pressed before it has opened.
    if (CapsLockOn() && OkButton && OkButton->Enabled) PressOk();
    if (State == kClosing) {
        Free();
        // Step must not run on a dialog that has just been freed.
        return;
    }
    Step();
}

void TDialogFrame::Step() {
    if (State != 1) return;
    Open();
    // Open may already have closed the dialog. Setting 2 without this test would overwrite
    // kClosing, and the dialog would stay.
    if (State == 1) State = 2;
}

void TDialogFrame::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Key == platform::kVkSpace && OkButton && OkButton->Enabled) PressOk();
}

void TDialogFrame::MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    TMode::MouseMove(Sender, Shift, X, Y);
    if (List) List->DragTo(Y);
}

void TDialogFrame::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                           int32_t Y) {
    // Only the left button ends a drag, wherever the pointer is, and the list has settled before
    // the base mode handles the release.
    if (List && Button == TMouseButton::Left) List->Release();
    TMode::MouseUp(Sender, Button, Shift, X, Y);
}

void TDialogFrame::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                bool& Handled) {
    TMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
    if (List) {
        PlayClick();
        List->ScrollUp();
    }
}

void TDialogFrame::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                  bool& Handled) {
    TMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
    if (List) {
        PlayClick();
        List->ScrollDown();
    }
}

void TDialogFrame::CloseWith(int32_t Value) {
    // The parent's result is written at once, while the dialog itself lives on until a tick finds
    // kClosing.
    if (ParentMode) ParentMode->Result = Value;
    State = kClosing;
}

TModeSprite* TDialogFrame::AddDimming() {
    Overlay = AddSprite(new TModeSprite, AddImage("pic00000.jpg", 0, 0), 0, 0, kDimZ, kDimOpacity,
                        false, true);
    return Overlay;
}

TModeSprite* TDialogFrame::AddWindow(const std::string& Name, int32_t X, int32_t Y,
                                     bool ColorKeyed) {
    Window =
        AddSprite(new TModeSprite, AddImage(Name, 0, 0), X, Y, kWindowZ, 255, ColorKeyed, true);
    return Window;
}

TButtonSprite* TDialogFrame::AddButton(const std::string& Name, int32_t X, int32_t Y, int32_t Z,
                                       bool ColorKeyed, int32_t Tag,
                                       std::function<void()> OnPress) {
    const int32_t cells = AddImage(Name, 4, 1);
    auto* button = new TButtonSprite;
    AddSprite(button, cells, X, Y, Z, 255, ColorKeyed, true);
    // The four cells follow each other from the index AddImage returned, and the offsets 0 to 3
    // pick normal, hover, pressed and disabled.
    SetButtonCells(*this, *button, cells, 0, 1, 2, 3);
    button->HoverEffect = 1;
    button->Tag = Tag;
    // An empty OnPress leaves OnClick unset, as for the slider, which reacts to the mouse button
    // going down instead.
    if (OnPress) button->OnClick = [press = std::move(OnPress)](TObject*) { press(); };
    return button;
}

void TDialogFrame::AddScrollParts(TScrollList& L, int32_t UpX, int32_t UpY, int32_t DownY,
                                  const std::string& TrackName) {
    // The button handlers read List when they are pressed, so L has to outlive their use and List
    // must not be set to null while the buttons remain.
    List = &L;
    UpButton = AddButton("ScBtn_UP.png", UpX, UpY, kWindowZ + 1, true, 0, [this] {
        PlayClick();
        List->ScrollUp();
    });
    DownButton = AddButton("ScBtn_DW.png", UpX, DownY, kWindowZ + 1, true, 0, [this] {
        PlayClick();
        List->ScrollDown();
    });
    // A button without a picture counts as 0 high. With UpY 100, DownY 300, an up button 20 high
    // and a slider 30 high, the slider runs from 120 to 270.
    const int32_t top = UpY + (UpButton->Image ? UpButton->Image->Height() : 0);
    // One level above the track, so that the slider is drawn over it.
    SliderButton = AddButton("ScBtn_Slider.png", UpX, top, kWindowZ + 2, true, 0, nullptr);
    SliderButton->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t Y) {
        List->SliderDown(Y);
    };
    Track = AddSprite(new TModeSprite, AddImage(TrackName, 0, 0), UpX + 10, top, kWindowZ + 1, 255,
                      false, true);
    // The list moves its slider only once this pointer is set, so a SetCount made earlier places
    // nothing on the screen.
    L.Slider = SliderButton;
    L.SliderTop = top;
    L.SliderBottom = DownY - (SliderButton->Image ? SliderButton->Image->Height() : 0);
}

void TDialogFrame::LoadDigitStrips() {
    BlackDigits = AddImage("Mj14.png", 0, 0);
    RedDigits = AddImage("Mj14r.png", 0, 0);
}

void TDialogFrame::DrawNumber(TABitmap& Dest, int32_t X, int32_t Y, const char* Fmt, int32_t Value,
                              bool Red) {
    if (const TABitmap* strip = DigitStrip(Red ? RedDigits : BlackDigits))
        DrawDigits(Dest, X, Y, *strip, platform::Format(Fmt, {Value}));
}

const TABitmap* TDialogFrame::DigitStrip(int32_t Index) const {
    // The initial -1 of a strip not yet loaded falls outside the range and gives null, which
    // DrawNumber takes as nothing to draw.
    return Index >= 0 && Index < Images.Count() ? &Images.Items(Index) : nullptr;
}

void TDialogFrame::PointAt(int32_t X, int32_t Y) {
    PlacePointer(*this, X, Y);
}

void TDialogFrame::PlayClick() const {
    if (MainForm) MainForm->PlaySE(kClickSound);
}

bool TDialogFrame::CapsLockOn() const {
    return Form && Form->Canvas().KeyToggled(platform::kVkCapital);
}

int32_t TDialogFrame::WindowWidth() const {
    return Window && Window->Image ? Window->Image->Width() : 0;
}

void DrawValueChange(TABitmap& Dest, int32_t X, int32_t Y, const TABitmap& Strip, int32_t Old,
                     int32_t New) {
    DrawDigits(Dest, X, Y, Strip, platform::Format("%3d", {Old}));
    DrawTextHard(Dest, X + 32, Y, Dest.Font, "⇒"_sj);
    DrawDigits(Dest, X + 48, Y, Strip, platform::Format("%3d", {New}));
    DrawTextHard(Dest, X + 80, Y, Dest.Font, "(");
    // Wraps as the game's 32-bit arithmetic does (platform/arith.h).
    const int32_t diff =
        static_cast<int32_t>(static_cast<uint32_t>(New) - static_cast<uint32_t>(Old));
    // A fall carries its minus sign and a rise has no plus: 80 to 65 is passed on as "-15", 65 to
    // 80 as " 15".
    DrawDigits(Dest, X + 92, Y, Strip, platform::Format("%3d", {diff}));
    DrawTextHard(Dest, X + 124, Y, Dest.Font, ")");
}
