/*
 * Shows the five-item in-game menu over its parent: the first Tick builds it, a choice is left in
 * ParentMode->Result, and the next Tick finds State 99 and frees the mode.
 */
#include "frontend/game_menu_mode.h"

#include "engine/compositor.h"
#include "engine/main_form_base.h"
#include "engine/mode_results.h"
#include "engine/screen_helpers.h"

namespace {
constexpr int32_t kDialogX = 235;
constexpr int32_t kDialogY = 10;
constexpr int32_t kClickSound = 102;
} // namespace

TGameMenuMode::TGameMenuMode(TMode* Owner) : TMode(Owner) {
    State = 1;
    ModeName = "GameMenuMode";
}

TGameMenuMode::~TGameMenuMode() {
    if (Compositor) Compositor->Dirty = 1;
    if (ParentMode) ParentMode->SubMode = nullptr;
}

void TGameMenuMode::Build() {
    PlacePointer(*this, 424, 216);
    Dialog = AddSprite(new TModeSprite, AddImage("Dlg_Menu.jpg", 0, 0), kDialogX, kDialogY, 0, 255,
                       false, true);
    const int32_t cells = AddImage("Btn_MenuItem.jpg", 4, 5);
    // Each item takes four cells of the sheet, one for each button state: i = 2 uses cells + 8 to
    // cells + 11, stands at y 124 and has tag 3.
    for (int32_t i = 0; i < 5; ++i) {
        auto* button = new TButtonSprite;
        AddSprite(button, cells + 4 * i, kDialogX + 77, kDialogY + 50 + 32 * i, 1, 255, true, true);
        SetButtonCells(*this, *button, cells + 4 * i, 0, 1, 2, 3);
        button->HoverEffect = 1;
        button->Tag = i + 1;
        button->OnClick = [this, tag = i + 1](TObject*) { ItemClick(tag); };
        ItemButtons[static_cast<size_t>(i)] = button;
    }
}

void TGameMenuMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    if (State == 1) {
        Build();
        State = 2;
    } else if (State == 99) {
        Free();
    }
}

// The handler belongs to one of the menu's own buttons, so it only sets State and leaves the
// freeing to Tick.
void TGameMenuMode::ItemClick(int32_t Tag) {
    if (MainForm) MainForm->PlaySE(kClickSound);
    if (ParentMode) ParentMode->Result = ResultMenu + Tag;
    State = 99;
}

// Counts as choosing to resume, without the click sound.
void TGameMenuMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    if (ParentMode) ParentMode->Result = ResultMenuResume;
    State = 99;
}
