/*
 * Lets the player pick a side and a difficulty and leaves the answer in the main form. The first
 * tick builds the screen; a click on a side or a right click only sets State to 99, and a later
 * tick frees the mode, so it is not freed inside its own handler. A side button both picks and
 * confirms, so the difficulty must be set before it is clicked.
 */
#include "frontend/sel_head_tutor_mode.h"

#include "engine/compositor.h"
#include "engine/main_form_base.h"
#include "engine/screen_helpers.h"

namespace {
constexpr int32_t kButtonY = 543;
constexpr int32_t kEasyTag = 7;
constexpr int32_t kHardTag = 8;
constexpr int32_t kClickSound = 102;

struct ChoiceLook {
    const char* Button;
    int32_t X;
    const char* Background;
};
// Indexed by button tag minus 1, the same position that CampIndex uses.
constexpr std::array<ChoiceLook, 3> kChoices = {{
    {"PlSelBtn01.jpg", 34, "PlSelBG04.jpg"},
    {"PlSelBtn04.jpg", 91, "PlSelBG05.jpg"},
    {"PlSelBtn03.jpg", 148, "PlSelBG03.jpg"},
}};
} // namespace

TSelHeadTutorMode::TSelHeadTutorMode(TMode* Owner) : TMode(Owner) {
    State = 1;
    ModeName = "SelHeadTutor";
    Choice = 1;
}

TSelHeadTutorMode::~TSelHeadTutorMode() {
    if (Compositor) Compositor->FullRedraw = SavedFullRedraw;
    // The parent must not keep a pointer to a mode that is going away.
    if (ParentMode) ParentMode->SubMode = nullptr;
}

void TSelHeadTutorMode::Build() {
    BackgroundName = "PlSelBG04.jpg";
    // Camp numbers by choice, not in sequence: the button with tag 2 selects camp 6.
    CampIndex = {1, 6, 0};
    PlacePointer(*this, 70, 590);
    Background =
        AddSprite(new TModeSprite, AddImage(BackgroundName, 0, 0), 0, 0, 100, 255, true, true);
    for (size_t i = 0; i < kChoices.size(); ++i) {
        const int32_t cells = AddImage(kChoices[i].Button, 4, 1);
        auto* button = new TButtonSprite;
        AddSprite(button, cells, kChoices[i].X, kButtonY, 103, 255, false, true);
        SetButtonCells(*this, *button, cells, 0, 1, 2, 3);
        button->HoverEffect = 1;
        const int32_t tag = static_cast<int32_t>(i) + 1;
        button->Tag = tag;
        // The tag is captured by value, since the loop's variables are gone when the handler runs.
        button->OnClick = [this, tag](TObject*) { ChoiceClick(tag); };
        button->OnMouseEnter = [this, tag](TObject*) { ChoiceEnter(tag); };
        button->OnMouseLeave = [this](TObject*) { ChoiceLeave(); };
        ChoiceButtons[i] = button;
    }
    auto toggle = [this](const char* name, int32_t x, int32_t tag) {
        const int32_t cells = AddImage(name, 4, 1);
        auto* button = new TButtonSprite;
        AddSprite(button, cells, x, kButtonY, 102, 255, false, true);
        SetButtonCells(*this, *button, cells, 0, 1, 2, 3);
        button->ToggleMode = 1;
        button->HoverEffect = 0;
        button->Tag = tag;
        button->OnClick = [this, tag](TObject*) { DifficultyClick(tag); };
        return button;
    };
    EasyButton = toggle("btn_Easy.jpg", 680, kEasyTag);
    HardButton = toggle("btn_Hard.jpg", 737, kHardTag);
    // The pair must start in opposite states, because DifficultyClick only flips the partner and
    // would keep equal states equal.
    EasyButton->SetToggled(true);
    HideThirdChoice();
}

// The button is still built, so tags and table positions stay in step. The hover handlers call
// this again to keep it hidden.
void TSelHeadTutorMode::HideThirdChoice() {
    // The third side is not offered.
    if (ChoiceButtons[2]) ChoiceButtons[2]->SetVisible(false);
}

void TSelHeadTutorMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    if (State == 1) {
        Build();
        State = 2;
    } else if (State == 99) {
        Free();
    }
}

void TSelHeadTutorMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    if (MainForm) MainForm->SelectedCamp = -1;
    State = 99;
}

// Shows the background of the side under the pointer. ChoiceLeave does not put the former one
// back, so the last side hovered stays visible.
void TSelHeadTutorMode::ChoiceEnter(int32_t Tag) {
    if (Tag >= 1 && Tag <= 3 && Background)
        ReplaceSpriteImage(Background, kChoices[static_cast<size_t>(Tag) - 1].Background, -1, -1,
                           -1, 255, false, true);
    HideThirdChoice();
}

// Resets only buttons still showing their OnImage: the one matching Choice gets its hover picture,
// the others the normal one.
void TSelHeadTutorMode::ChoiceLeave() {
    for (TButtonSprite* button : ChoiceButtons) {
        if (!button || !button->OnImage || button->Image != button->OnImage) continue;
        button->Image = button->Tag == Choice ? button->HoverImage : button->NormalImage;
    }
    HideThirdChoice();
}

void TSelHeadTutorMode::ChoiceClick(int32_t Tag) {
    if (Tag < 1 || Tag > 3) return;
    Choice = Tag;
    if (MainForm) {
        MainForm->SelectedCamp = CampIndex[static_cast<size_t>(Tag) - 1];
        // Reading one toggle is enough, as the two are kept opposite.
        MainForm->SelectedDifficulty = HardButton && HardButton->Toggled ? 1 : 0;
        MainForm->PlaySE(kClickSound);
    }
    State = 99;
}

// A click on either toggle swaps the pair: with Easy on, clicking Easy turns it off and Hard on.
void TSelHeadTutorMode::DifficultyClick(int32_t Tag) {
    // The clicked toggle has flipped itself already; its partner takes the other state.
    if (Tag == kEasyTag && HardButton) HardButton->SetToggled(!HardButton->Toggled);
    if (Tag == kHardTag && EasyButton) EasyButton->SetToggled(!EasyButton->Toggled);
}
