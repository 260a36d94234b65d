/*
 * Runs the title screen as a state machine driven by Tick. State 13 loads a picture and its
 * successor, 3 waits for a fade and then follows NextState, 11 holds the picture, 12 crossfades,
 * 20 starts the opening, -1 waits for a child's result, 4 shows the menu, 2 idles and 99 ends the
 * mode. All full-screen pictures share two adjacent image slots, the first shown and the second
 * blended into it, while loaded_ records which file each slot still holds unaltered.
 */
#include "frontend/title_mode.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/main_form_base.h"
#include "engine/mode_results.h"
#include "engine/screen_helpers.h"
#include "engine/text_draw.h"
#include "frontend/config_mode.h"
#include "frontend/front_end_children.h"
#include "platform/cp932.h"

using platform::operator""_sj;

const std::array<TTitleSequenceEntry, 5> TitleSequence = {{
    {"kvlogo.jpg", 500},
    {"pic00099.jpg", 500},
    {"pic99998.jpg", 100},
    {"title.jpg", 500},
    {nullptr, -1},
}};

namespace {
constexpr const char* kTitlePicture = "title.jpg";
constexpr uint16_t kEscape = 27;
constexpr int32_t kButtonX = 600;
constexpr int32_t kFirstButtonY = 354;
constexpr int32_t kButtonPitch = 40;
constexpr int32_t kCrossfadeStepMs = 50;
constexpr int32_t kClickSound = 102;
constexpr int32_t kTitleMusic = 1;
} // namespace

TTitleMode::TTitleMode(TMode* Owner) : TMode(Owner) {
    State = 1;
    ModeName = "TitleMode";
    OnClick = [](TObject*) {};
    if (Compositor) Compositor->FullRedraw = 0;
}

// Loads a file into a slot unless the slot already holds it unaltered. An empty recorded name
// forces a reload, and a slot outside the tracked pair is loaded on every call.
void TTitleMode::ShowPicture(int32_t Slot, const char* Name) {
    if (Slot < 0 || Slot >= Images.Count()) return;
    // A picture still as it was loaded is not decoded again.
    std::string* loaded = LoadedName(Slot);
    if (!loaded || *loaded != Name) Images.Items(Slot).LoadImage(Name);
    if (loaded) *loaded = Name;
    if (Slot == pictureSlot_ && PictureSprite) PictureSprite->SetImage(&Images.Items(Slot));
}

// Gives the name record of one of the two picture slots, or null for another slot such as a button
// cell.
std::string* TTitleMode::LoadedName(int32_t Slot) {
    const int32_t i = Slot - pictureSlot_;
    return i >= 0 && i < static_cast<int32_t>(loaded_.size()) ? &loaded_[static_cast<size_t>(i)]
                                                              : nullptr;
}

void TTitleMode::Build() {
    pictureSlot_ = AddImage(TitleSequence[0].Name, 0, 0);
    PictureSprite = AddSprite(new TModeSprite, pictureSlot_, 0, 0, 0, 255, false, true);
    AddImage(TitleSequence[1].Name, 0, 0); // the crossfade's next picture, right after it
    loaded_ = {TitleSequence[0].Name, TitleSequence[1].Name};
    const int32_t cells = AddImage("ttlbtn.png", 4, 5);
    // Each button owns four consecutive cells: the fourth (i = 3) starts at cells + 12 and stands
    // at y = 354 + 3 * 40 = 474. Click handlers are attached later, in ShowMenu.
    for (int32_t i = 0; i < 5; ++i) {
        auto* button = new TButtonSprite;
        AddSprite(button, cells + 4 * i, kButtonX, kFirstButtonY + kButtonPitch * i, i == 0 ? 1 : 2,
                  0, true, true);
        // Load, gallery and settings can be shown disabled; new game and end cannot.
        const bool canDisable = i >= 1 && i <= 3;
        SetButtonCells(*this, *button, cells + 4 * i, 0, 1, 2, canDisable ? 3 : -1);
        button->HoverEffect = 1;
        button->Tag = i + 1;
        Buttons[static_cast<size_t>(i)] = button;
    }
    PictureSprite->FadeTo(0, 255, 1000);
    const TABitmap* first = Buttons[0]->Image;
    const int32_t w = first ? first->Width() : 0, h = first ? first->Height() : 0;
    // Puts the pointer at the middle of the first button's lower edge; without an image the size
    // counts as 0.
    PlacePointer(*this, kButtonX + w / 2, kFirstButtonY + h);
}

void TTitleMode::Tick(TObject* Sender, int32_t Lag) {
    TMode::Tick(Sender, Lag);
    switch (State) {
    case 1:
        if (Compositor) Compositor->Enabled = 0; // nothing is composed while the pictures load
        Build();
        SeqIndex = 0;
        State = 13;
        break;
    case 13:
        if (Compositor) Compositor->Enabled = 1;
        ShowPicture(pictureSlot_, TitleSequence[static_cast<size_t>(SeqIndex)].Name);
        ShowPicture(pictureSlot_ + 1, TitleSequence[static_cast<size_t>(SeqIndex) + 1].Name);
        // ShowMenu sets this flag in the main form, so a title screen opened later skips the
        // pictures and goes straight to the menu.
        if (MainForm && MainForm->TitleMenuShown) {
            ShowPicture(pictureSlot_, kTitlePicture);
            State = 4;
        } else {
            State = 3;
        }
        NextState = 11;
        break;
    case 3:
        if (Compositor) Compositor->Dirty = 1;
        if (PictureSprite && PictureSprite->Fading) break;
        if (NextState == 2) {
            if (MainForm) MainForm->PlayBGM(kTitleMusic);
            State = 2;
        } else if (NextState == 11) {
            // The hold time starts here, after the fade has finished, so the fade does not shorten
            // it.
            StartTick = Now();
            State = 11;
        }
        break;
    case 11:
        if (Now() - StartTick >
            static_cast<uint32_t>(TitleSequence[static_cast<size_t>(SeqIndex)].Milliseconds)) {
            Progress = 0;
            StartTick = Now();
            State = 12;
        }
        break;
    case 12:
        StepCrossfade();
        break;
    case 20:
        ScriptFileName = "opening.txt";
        SerifFileName = "srfオープニング.txt"_sj;
        if (FrontEndScreens().Adventure) FrontEndScreens().Adventure(this); // state becomes -1
        // Puts the title picture in the shown slot now, ready for the menu that follows the
        // opening.
        ShowPicture(pictureSlot_, kTitlePicture);
        break;
    case -1:
        ReadChildResult();
        break;
    case 4:
        ShowMenu();
        break;
    case 99:
        if (MainForm) MainForm->PlayBGM(0);
        Free();
        // Returns at once, because the mode must not be used after Free.
        return;
    default:
        break;
    }
}

// Makes at most one blend per 50 ms. Progress runs 0, 4, ... 100, which is 26 blends, so a
// crossfade takes at least 1.3 seconds.
void TTitleMode::StepCrossfade() {
    if (Now() - StartTick <= static_cast<uint32_t>(kCrossfadeStepMs)) return;
    StartTick = Now();
    // The blends pile up in the shown picture; the engine clips a picture smaller than the frame.
    loaded_[0].clear(); // the blends pile up in the shown picture
    if (pictureSlot_ + 1 < Images.Count())
        Images.Items(pictureSlot_ + 1)
            .DrawBlend2(0, 0, 800, 600, 0, 0, Images.Items(pictureSlot_), Progress);
    Progress += 4;
    if (Compositor) Compositor->Dirty = 1;
    if (Progress > 100) {
        ++SeqIndex;
        // Pictures 0 and 1 are held and faded out; picture 2 is only faded into, and then the
        // opening starts. Going through 13 loads the finished picture afresh into the shown slot.
        State = SeqIndex < 2 ? 13 : 20;
    }
}

// Called on each tick while State is -1. A result that matches no branch leaves the state alone,
// so the wait goes on.
void TTitleMode::ReadChildResult() {
    if (Compositor) Compositor->Dirty = 1;
    // The value -1 has every bit set, so its class bits could pass for a match; it is ruled out
    // before the mask.
    if (Result != -1 && (Result & result_part::kClass) == ResultAdvReturn) {
        State = 4;
    } else if (Result == ResultGameEnded) {
        State = 4;
    } else if (Result == ResultLoadChosen) {
        if (IsRestoring == 0) {
            State = 2;
        } else {
            // The result is handed to the root mode before this mode ends, since the title screen
            // does not load the game itself.
            if (RootMode) RootMode->Result = ResultLoadGame;
            State = 99;
        }
    } else if (Result == ResultClosed) {
        if (MainForm) MainForm->PlayBGM(kTitleMusic);
        State = 2;
    }
}

// Reveals the buttons and makes them clickable. It leaves through state 3 with NextState 2, so the
// menu idles once the picture has no fade running.
void TTitleMode::ShowMenu() {
    if (Compositor) Compositor->Enabled = 1;
    if (MainForm) {
        MainForm->PlayBGM(kTitleMusic);
        MainForm->PlaySE(0);
    }
    for (TButtonSprite* button : Buttons) {
        if (!button) continue;
        button->SetVisible(true);
        button->FadeTo(0, 255, 500);
        const int32_t tag = button->Tag;
        button->OnClick = [this, tag](TObject*) { ButtonClick(tag); };
    }
    if (pictureSlot_ < Images.Count()) {
        // The text below is drawn into the picture itself, so its name is forgotten and a later
        // ShowPicture loads the file again.
        loaded_[0].clear();
        TABitmap& picture = Images.Items(pictureSlot_);
        picture.Font.Color = clBlack;
        picture.Font.Height = 10;
        CanvasTextOut(picture, 2, 588, "ver 1.05");
    }
    if (MainForm) MainForm->TitleMenuShown = 1;
    NextState = 2;
    State = 3;
}

// Works only while a picture is held or a fade is awaited. During a crossfade, with a child open
// or in the idle menu, the request is ignored.
void TTitleMode::SkipToMenu() {
    if (State != 11 && State != 3) return;
    ShowPicture(pictureSlot_, kTitlePicture);
    State = 4;
}

void TTitleMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Key == kEscape) SkipToMenu();
}

void TTitleMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    SkipToMenu();
}

void TTitleMode::OpenChild(TMode* Child) {
    // State -1 makes Tick poll for the child's result.
    State = -1;
    OverlayChild(Child);
}

void TTitleMode::ButtonClick(int32_t Tag) {
    if (Tag != 5 && MainForm) MainForm->PlaySE(kClickSound);
    switch (Tag) {
    case 1:
    case 5:
        IsRestoring = 0;
        // The parent receives the tag minus 1, so 0 for the first button and 4 for the last. These
        // two end the title screen; the others open a child over it and come back.
        Notify(TModeMessage{this, ParentMode, Tag - 1});
        State = 99;
        break;
    case 2:
        State = -1;
        SaveScreenIsSave = 0;
        if (FrontEndScreens().SaveLoad) OpenChild(FrontEndScreens().SaveLoad(this));
        break;
    case 3:
        State = -1;
        if (FrontEndScreens().Gallery) OpenChild(FrontEndScreens().Gallery(this));
        break;
    case 4:
        State = -1;
        OpenChild(new TConfigMode(this));
        break;
    default:
        break;
    }
}
