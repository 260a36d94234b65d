// What the pages' controls do to the running game. Controls whose subject (the strategy world,
// the adventure scene, combat) is not reachable from the window yet stay inert: each of them acts
// only while its mode is current, so they are wired where the mode offers what they need.
#include "engine/compositor.h"
#include "engine/main_form_base.h"
#include "engine/mode.h"
#include "engine/picture_io.h"
#include "engine/sprite.h"
#include "platform/log.h"
#include "shell/debug_window.h"

#include <algorithm>

namespace {
TMode* Current() {
    return MainForm ? MainForm->CurrentMode : nullptr;
}

bool CurrentIs(const char* name) {
    const TMode* mode = Current();
    return mode && mode->ModeName == name;
}
} // namespace

TModeSprite* TDebugWin::LiveSelectedSprite() const {
    const TMode* mode = Current();
    if (!mode || !SelectedSprite) return nullptr;
    const auto& sprites = mode->Sprites;
    const bool live = std::any_of(sprites.begin(), sprites.end(),
                                  [&](const auto& s) { return s.get() == SelectedSprite; });
    return live ? SelectedSprite : nullptr;
}

namespace {
// A field set by the program runs its change event when the value differs, as the form's did.
template <typename T>
void SetField(TDebugWin& win, T& field, T value, void (TDebugWin::*changed)()) {
    if (field == value) return;
    field = value;
    (win.*changed)();
}
} // namespace

void TDebugWin::SpinEdit1Change() {
    const TMode* mode = Current();
    if (!mode) return;
    TModeSprite* sprite = mode->GetSprite(SpinEdit1);
    if (!sprite) return;
    SelectedSprite = sprite;
    if (sprite->Image)
        SetLabel("Label5", std::to_string(sprite->Image->Width()) + "x" +
                               std::to_string(sprite->Image->Height()));
    SetField(*this, SpinEdit13, sprite->X, &TDebugWin::SpinEdit13Change);
    SetField(*this, SpinEdit14, sprite->Y, &TDebugWin::SpinEdit14Change);
    SetField(*this, SpinEdit15, sprite->Z, &TDebugWin::SpinEdit15Change);
    SetField(*this, CheckBox2, sprite->Visible != 0, &TDebugWin::CheckBox2Click);
}

void TDebugWin::SpinEdit13Change() {
    if (TModeSprite* sprite = LiveSelectedSprite()) sprite->SetX(SpinEdit13);
}

void TDebugWin::SpinEdit14Change() {
    if (TModeSprite* sprite = LiveSelectedSprite()) sprite->SetY(SpinEdit14);
}

void TDebugWin::SpinEdit15Change() {
    if (TModeSprite* sprite = LiveSelectedSprite()) sprite->SetZ(SpinEdit15);
}

void TDebugWin::CheckBox2Click() {
    TModeSprite* sprite = LiveSelectedSprite();
    if (!sprite) return;
    sprite->SetVisible(CheckBox2);
    if (Current()->Compositor) Current()->Compositor->Dirty = 1;
}

void TDebugWin::SpeedButton1Click() {
    if (!CurrentIs("AdvMode")) return;
    // The adventure mode's background sprite is hidden here once the mode exists.
}

void TDebugWin::SpeedButton2Click() {
    if (!CurrentIs("AdvMode")) return;
    // "Label2" shows whether the background sprite is visible once the adventure mode exists.
}

void TDebugWin::SpeedButton3Click() {
    const TMode* mode = Current();
    if (!mode || mode->Images.Count() == 0) return;
    const std::vector<uint8_t> bytes = EncodeBitmapBmp(mode->Images.Items(0), 32);
    if (bytes.empty() || !WriteStoredFile("tet2.bmp", bytes))
        platform::Log("tet2.bmp: not written");
}

void TDebugWin::SpeedButton4Click() {
    // "Label2" shows the domain of weapon row 200 once the world tables exist.
}

void TDebugWin::Button25Click() {
    if (!CurrentIs("SlgMode")) return;
}

void TDebugWin::Button10Click() {
    if (!CurrentIs("SlgMode")) return;
}

void TDebugWin::Button11Click() {
    if (!CurrentIs("SlgMode")) return;
}

void TDebugWin::CommButtonClick(const std::string& Name) {
    if (Name == "Button19") {
        if (!CurrentIs("TCombatDlgMode")) return;
        return; // the combat dialog's other side is wiped here once the dialog exists
    }
    if (!CurrentIs("SlgMode")) return;
    // The world actions of the page act on the strategy mode's world once it exists.
}

void TDebugWin::SpeedButton16Click() {
    // The link check reads the area table (LinkCheckLines) once the world tables exist.
}
