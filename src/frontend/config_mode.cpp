/*
 * Runs the settings screen as a small state machine: the first Tick builds the sprites, clicks and
 * drags then write straight into Settings, and closing sets State 99, at which the next Tick frees
 * the mode. Values and thumb positions are converted both ways over the track from SliderMin to
 * SliderMax, which Build measures from the widths of the pictures. A drag starts in a thumb's
 * OnMouseDown, goes on in MouseMove and ends in MouseUp; DraggedVolume, DraggingSpeed and DragX
 * carry it between them.
 */
#include "frontend/config_mode.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/main_form_base.h"
#include "engine/mode_results.h"
#include "engine/records.h"
#include "engine/screen_helpers.h"
#include "engine/settings_file.h"
#include "platform/arith.h"

#include <algorithm>

namespace {
constexpr int32_t kLeftArrowX = 411;
constexpr int32_t kRightArrowX = 531;
constexpr int32_t kClickSound = 102;
// The four switches carry tags 6 to 9. ToggleClick takes setting Tag - 1 while Build takes
// kVoiceWait + k, so this value less one has to equal SettingsRecord::kVoiceWait.
constexpr int32_t kFirstSwitchTag = 6;

// A sprite that is null or has no picture counts as 0 wide, so the track can still be worked out.
int32_t Width(const TModeSprite* s) {
    return s && s->Image ? s->Image->Width() : 0;
}

// A value from the settings file may lie outside what the sliders show.
int32_t ShownVolume(int32_t stored) {
    return std::clamp(stored, 0, kConfigVolumeMax);
}
} // namespace

TConfigMode::TConfigMode(TMode* Owner) : TMode(Owner) {
    State = 1;
    ModeName = "ConfigMode";
    // Close compares the music volume with this one to set BgmVolumeChanged.
    RememberedBgmVolume = Settings.BgmVolume();
}

// The parent's SubMode must be cleared here, or it would go on pointing at the freed mode.
TConfigMode::~TConfigMode() {
    if (Compositor) Compositor->Dirty = 1;
    if (ParentMode) ParentMode->SubMode = nullptr;
}

void TConfigMode::MarkDirty() {
    if (Compositor) Compositor->Dirty = 1;
}

TButtonSprite* TConfigMode::AddButton(int32_t Cells, int32_t X, int32_t Y, int32_t Z, int32_t Tag) {
    auto* button = new TButtonSprite;
    AddSprite(button, Cells, X, Y, Z, 255, true, true);
    button->HoverEffect = 0;
    button->Tag = Tag;
    return button;
}

void TConfigMode::Build() {
    for (size_t i = 0; i < OldSettings.size(); ++i)
        OldSettings[i] = Settings[static_cast<int64_t>(i)];
    Dialog =
        AddSprite(new TModeSprite, AddImage("Dlg_Config.jpg", 0, 0), 235, 80, 1, 255, false, true);
    Veil = AddSprite(new TModeSprite, AddImage("Pic00000.jpg", 0, 0), 0, 0, 0, 128, false, true);
    OnPictures = AddImage("Btn_Cfg01.jpg", 4, 1);
    OffPictures = AddImage("Btn_Cfg00.jpg", 4, 1);
    const int32_t left = AddImage("ScBtn_Lf.png", 4, 1);
    const int32_t right = AddImage("ScBtn_Rt.png", 4, 1);
    const int32_t thumb = AddImage("ScBtn_HSlider.png", 4, 1);

    // The slider's number i is also its index in Settings, its button tag and its row: the rows
    // stand at y 110, 140 and 170, with the thumb 5 pixels lower than the arrows.
    for (int32_t i = 0; i < 3; ++i) {
        TVolumeSlider& s = VolumeSliders[static_cast<size_t>(i)];
        s.Left = AddButton(left, kLeftArrowX, 110 + 30 * i, 6, i);
        SetButtonCells(*this, *s.Left, left, 0, -1, 2, -1);
        s.Left->OnClick = [this, i](TObject*) { VolumeDown(i); };
        s.Right = AddButton(right, kRightArrowX, 110 + 30 * i, 6, i);
        SetButtonCells(*this, *s.Right, right, 0, -1, 2, -1);
        s.Right->OnClick = [this, i](TObject*) { VolumeUp(i); };
        s.Thumb = AddButton(thumb, kLeftArrowX + Width(s.Left), 115 + 30 * i, 6, i);
        SetButtonCells(*this, *s.Thumb, thumb, 0, -1, 2, -1);
        s.Thumb->OnMouseDown = [this, i](TObject*, TMouseButton, TShiftState, int32_t X, int32_t) {
            VolumeThumbDown(i, X);
        };
        // X is the thumb's left edge, so the track ends one thumb width before the right arrow.
        // With a left arrow 16 wide and a thumb 10 wide it runs from 427 to 521. Both ends must be
        // set before VolumeThumbX is called below.
        SliderMin = kLeftArrowX + Width(s.Left);
        SliderMax = kRightArrowX - Width(s.Thumb);
        MoveThumb(*s.Thumb, VolumeThumbX(Settings[i]));
    }

    const int32_t speedLeft = AddImage("ScBtn_Lf.png", 4, 1);
    const int32_t speedRight = AddImage("ScBtn_Rt.png", 4, 1);
    const int32_t speedThumb = AddImage("ScBtn_HSlider.png", 4, 1);
    SpeedDownButton = AddButton(speedLeft, kLeftArrowX, 200, 6, 0);
    SetButtonCells(*this, *SpeedDownButton, speedLeft, 0, -1, 2, 3);
    SpeedDownButton->OnClick = [this](TObject*) { SpeedDown(); };
    SpeedUpButton = AddButton(speedRight, kRightArrowX, 200, 6, 0);
    SetButtonCells(*this, *SpeedUpButton, speedRight, 0, -1, 2, 3);
    SpeedUpButton->OnClick = [this](TObject*) { SpeedUp(); };
    SpeedThumb = AddButton(speedThumb, kLeftArrowX + Width(SpeedDownButton), 205, 6, 0);
    SetButtonCells(*this, *SpeedThumb, speedThumb, 0, -1, 2, 3);
    SpeedThumb->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t X, int32_t) {
        SpeedThumbDown(X);
    };
    // All four sliders share this one range and keep what is measured here after Build. That holds
    // because the speed row uses the same picture files and arrow positions as the volume rows; a
    // row with other pictures would need a range of its own.
    SliderMin = kLeftArrowX + Width(SpeedDownButton);
    SliderMax = kRightArrowX - Width(SpeedThumb);
    MoveThumb(*SpeedThumb, SpeedThumbX(Settings.UsableTextSpeed()));

    for (int32_t k = 0; k < 4; ++k) {
        const int32_t tag = kFirstSwitchTag + k;
        const bool on = Settings.SwitchOn(SettingsRecord::kVoiceWait + k);
        auto* sw = AddButton(on ? OnPictures : OffPictures, 471, 230 + 30 * k, 6, tag);
        ShowSwitch(*sw, on);
        sw->OnClick = [this, tag](TObject*) { ToggleClick(tag); };
        Switches[static_cast<size_t>(k)] = sw;
    }

    const int32_t ok = AddImage("Btn_Cfg_Ok.jpg", 4, 1);
    OkButton = AddButton(ok, 320, 356, 2, 0);
    SetButtonCells(*this, *OkButton, ok, 0, 1, 2, -1);
    OkButton->HoverEffect = 1;
    OkButton->OnClick = [this](TObject*) { OkClick(); };
}

// Free comes last and in a later tick than the click that asked for it, so no handler of a button
// is still running when the mode goes.
void TConfigMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    if (State == 1) {
        Build();
        DraggedVolume = -1;
        State = 2;
    } else if (State == 99) {
        Free();
    }
}

// On a track from 400 to 500 a volume of 8000 gives 8000 / 32767 * 100, rounded to 24, so the
// thumb stands at 424. VolumeAt(424) gives 7864: a position is coarser than a value, so a stored
// volume should not be read back from a thumb that has not been dragged.
int32_t TConfigMode::VolumeThumbX(int32_t Value) const {
    return SliderMin + platform::Round(static_cast<long double>(ShownVolume(Value)) /
                                       kConfigVolumeMax * (SliderMax - SliderMin));
}

int32_t TConfigMode::SpeedThumbX(int32_t Value) const {
    return SliderMin + platform::Round(static_cast<long double>(Value) / kConfigSpeedMax *
                                       (SliderMax - SliderMin));
}

int32_t TConfigMode::VolumeAt(int32_t ThumbX) const {
    if (SliderMax <= SliderMin) return 0; // no track to slide on
    return platform::Round(static_cast<long double>(kConfigVolumeMax) * (ThumbX - SliderMin) /
                           (SliderMax - SliderMin));
}

// As in VolumeAt, a track of no length gives 0 instead of a division by zero.
int32_t TConfigMode::SpeedAt(int32_t ThumbX) const {
    if (SliderMax <= SliderMin) return 0;
    return platform::Round(static_cast<long double>(kConfigSpeedMax) * (ThumbX - SliderMin) /
                           (SliderMax - SliderMin));
}

void TConfigMode::MoveThumb(TButtonSprite& Thumb, int32_t X) {
    Thumb.SetX(X);
    MarkDirty();
}

void TConfigMode::VolumeDown(int32_t Slider) {
    if (Slider < 0 || Slider > 2) return;
    int32_t& v = Settings[Slider];
    // The step starts from the shown volume, not the stored one: 40000 from a damaged file counts
    // as 32767 and becomes 31767, and 500 stops at 0. As v refers into Settings, this line is the
    // change itself.
    v = std::clamp(ShownVolume(v) - kConfigVolumeStep, 0, kConfigVolumeMax);
    MoveThumb(*VolumeSliders[static_cast<size_t>(Slider)].Thumb, VolumeThumbX(v));
}

void TConfigMode::VolumeUp(int32_t Slider) {
    if (Slider < 0 || Slider > 2) return;
    int32_t& v = Settings[Slider];
    v = std::clamp(ShownVolume(v) + kConfigVolumeStep, 0, kConfigVolumeMax);
    MoveThumb(*VolumeSliders[static_cast<size_t>(Slider)].Thumb, VolumeThumbX(v));
}

void TConfigMode::SpeedDown() {
    int32_t& v = Settings.TextSpeed();
    // Steps from the same usable speed that placed the thumb in Build, so one click moves it by
    // one step whatever number the file held.
    v = std::clamp(Settings.UsableTextSpeed() - 1, 0, kConfigSpeedMax);
    MoveThumb(*SpeedThumb, SpeedThumbX(v));
}

void TConfigMode::SpeedUp() {
    int32_t& v = Settings.TextSpeed();
    v = std::clamp(Settings.UsableTextSpeed() + 1, 0, kConfigSpeedMax);
    MoveThumb(*SpeedThumb, SpeedThumbX(v));
}

void TConfigMode::VolumeThumbDown(int32_t Slider, int32_t X) {
    DragX = X;
    DraggedVolume = Slider;
}

void TConfigMode::SpeedThumbDown(int32_t X) {
    DragX = X;
    DraggingSpeed = 1;
}

// Moves the thumb by the distance the mouse went since the last event: a thumb at 450 with DragX
// 10 and X 13 goes to 453. The new setting is then taken from the clamped position, which keeps it
// within the slider's range.
void TConfigMode::MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    if (DraggedVolume >= 0 && DraggedVolume <= 2) {
        TButtonSprite& thumb = *VolumeSliders[static_cast<size_t>(DraggedVolume)].Thumb;
        // std::clamp needs its lower bound not to exceed the upper one; std::max ensures that even
        // when the pictures leave no track.
        const int32_t x =
            std::clamp(thumb.X + X - DragX, SliderMin, std::max(SliderMin, SliderMax));
        // Follows the mouse even while the thumb is held at an end, so the thumb moves back as
        // soon as the mouse turns round.
        DragX = X;
        thumb.SetX(x);
        Settings[DraggedVolume] = VolumeAt(x);
        PreviewVolume(DraggedVolume, Settings[DraggedVolume]);
        MarkDirty();
    }
    if (DraggingSpeed) {
        const int32_t x =
            std::clamp(SpeedThumb->X + X - DragX, SliderMin, std::max(SliderMin, SliderMax));
        DragX = X;
        SpeedThumb->SetX(x);
        Settings.TextSpeed() = SpeedAt(x);
        MarkDirty();
    }
    TMode::MouseMove(Sender, Shift, X, Y);
}

void TConfigMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                          int32_t Y) {
    // A drag ends wherever the button is released, off the thumb and off the window too: the
    // thumb pressed at its start shows its normal picture again.
    if (DraggedVolume >= 0 && DraggedVolume <= 2)
        ReleaseThumb(*VolumeSliders[static_cast<size_t>(DraggedVolume)].Thumb);
    if (DraggingSpeed) ReleaseThumb(*SpeedThumb);
    DraggedVolume = -1;
    DraggingSpeed = 0;
    TMode::MouseUp(Sender, Button, Shift, X, Y);
}

// Acts only on a thumb that shows its pressed picture; without a normal picture to go back to, the
// present one stays.
void TConfigMode::ReleaseThumb(TButtonSprite& Thumb) {
    if (Thumb.Image != Thumb.OnImage || !Thumb.NormalImage) return;
    Thumb.Image = Thumb.NormalImage;
    MarkDirty();
}

// Replaces all four cells of the button, so its hover and pressed pictures match the new state
// too.
void TConfigMode::ShowSwitch(TButtonSprite& Switch, bool On) {
    SetButtonCells(*this, Switch, On ? OnPictures : OffPictures, 0, 1, 2, 3);
    MarkDirty();
}

// Tag 7, for example, changes setting 6 and redraws Switches[1]. Tags outside 6 to 9 are dropped
// before they can index either array.
void TConfigMode::ToggleClick(int32_t Tag) {
    if (Tag < kFirstSwitchTag || Tag > kFirstSwitchTag + 3) return;
    // 0 and 1 swap; a damaged file's other value turns to the opposite of what the switch
    // showed, so a click always flips what the player sees.
    const bool on = !Settings.SwitchOn(Tag - 1);
    Settings[Tag - 1] = on ? 1 : 0;
    ShowSwitch(*Switches[static_cast<size_t>(Tag - kFirstSwitchTag)], on);
    DebugLog(std::to_string(Tag) + " " + std::to_string(Settings.VoiceWait()));
}

// Runs inside a click handler, so it only sets State 99 and leaves the freeing to Tick. The
// parent's Result is set here, while the mode still exists.
void TConfigMode::Close(bool WithSound) {
    if (WithSound && MainForm) MainForm->PlaySE(kClickSound);
    if (ParentMode) ParentMode->Result = ResultClosed;
    BgmVolumeChanged = Settings.BgmVolume() != RememberedBgmVolume ? 1 : 0;
    SaveConfig();
    if (MainForm) MainForm->ApplyScreenMode();
    State = 99;
}

void TConfigMode::OkClick() {
    Close(true);
}

// Closes without the click sound but is no cancel: the changes are already in Settings and are
// saved just as with OK.
void TConfigMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    Close(false);
}
