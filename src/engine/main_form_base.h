#pragma once
// The main form as every screen reaches it (through MainForm or TMode::Form): the selection made
// on the side-selection screen, the running strategy mode, the timers and the sound operations.
// The shell's TMainForm is the one implementation.
#include "engine/mode.h"
#include "engine/mode_form.h"
#include "engine/sound_front_end.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the main form calls on the running strategy mode; TSLGMode implements it.
class TStrategyMode : public TMode {
  public:
    using TMode::TMode;
    // One turn-phase step (the handler of message 0x40A).
    virtual void StepPhase() = 0;
    // One combat step (the handler of message 0x40B).
    virtual void CombatStep() = 0;
    // Any key on the strategy screen puts its buttons back to their normal pictures.
    virtual void ResetButtonImages() = 0;
};

// The question dialog's Yes and No buttons as the keys Y and N press them; only the question
// dialog implements it (other modes named "ConfirmDlg" have no such buttons).
class TYesNoDialog {
  public:
    virtual ~TYesNoDialog() = default;
    virtual bool YesButtonVisible() const = 0;
    virtual bool NoButtonVisible() const = 0;
    // Exactly as a click on the button.
    virtual void PressYes() = 0;
    virtual void PressNo() = 0;
};

// The posted step messages.
inline constexpr uint32_t WM_SLGCOMMAND = 0x40A;
inline constexpr uint32_t WM_SLGCOMMAND2 = 0x40B;

class TMainFormBase : public TModeForm {
  public:
    using TModeForm::TModeForm;

    // The strategy mode the root flow started last; its destructor clears the field.
    TStrategyMode* SLGMode = nullptr;
    uint8_t TitleMenuShown = 0;
    // Five entries per remembered window: handle, left, top, right, bottom.
    std::vector<int32_t> SavedWindowRects;
    int32_t SelectedCamp = -1;
    int32_t SelectedDifficulty = 0;
    uint8_t NoSound = 0;
    uint32_t LastFrameTick = 0;
    int32_t DesktopWidth = 0;
    int32_t DesktopHeight = 0;

    // Applies the full-screen, volume and text-animation settings.
    virtual void ApplyScreenMode() = 0;
    // The frame timer (runs the frames while active) and the inactive-window timer.
    virtual void SetFrameTimerEnabled(bool enabled) = 0;
    virtual void SetTimer1Enabled(bool enabled) = 0;
    // Ends the program after the current frame (shut-down follows).
    virtual void Close() = 0;

    // The sound front-end; null without a sound device, and every sound call then does nothing.
    std::unique_ptr<TSoundFrontEnd> Sound;
    void PlaySE(int32_t number, bool loop = false) {
        if (Sound) Sound->PlaySE(number, loop);
    }
    void PlayBGM(int32_t number) {
        if (Sound) Sound->PlayBGM(number);
    }
    void PlayBGMEx(int32_t number, bool loop) {
        if (Sound) Sound->PlayBGMEx(number, loop);
    }
    void PlayLoop(const std::string& name, bool loop = false) {
        if (Sound) Sound->PlayLoop(name, loop);
    }
};

// The one main form, set while it exists.
extern TMainFormBase* MainForm;
