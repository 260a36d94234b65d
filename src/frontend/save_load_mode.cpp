/*
 * Shows the save or load screen, a two-column grid of slot panels over the list of saves, and
 * reports the outcome to the parent mode. State drives its life: 1 builds the screen on a Tick, 2
 * waits for input, 99 frees it on a later Tick. Panel i stands for list entry TopIndex + i, so
 * scrolling and deleting end in RefreshSlots, which redraws the panels and drops the selection.
 * Execute turns a selection into an overwritten save or a checked load. A chosen load just sets
 * IsRestoring and LoadFileName; the running game is not replaced here.
 */
#include "frontend/save_load_mode.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/general_routines.h"
#include "engine/main_form_base.h"
#include "engine/mode_results.h"
#include "engine/picture_io.h"
#include "engine/screen_helpers.h"
#include "engine/text_draw.h"
#include "frontend/save_file.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/log.h"
#include "platform/memory_stream.h"
#include "platform/message_box.h"

#include <algorithm>

using platform::operator""_sj;

namespace {
// Origin of the dialog; the panels and main buttons are placed as offsets from it, while the
// question and notice boxes use screen positions of their own.
constexpr int32_t kDialogX = 53, kDialogY = 38;
constexpr int32_t kClickSound = 102, kRefusedSound = 110, kScrollSound = 114, kSlotSound = 904;

std::tm CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// A sprite whose picture is missing counts as 0 high, so the scroll bar can still be laid out.
int32_t HeightOf(const TModeSprite* s) {
    return s && s->Image ? s->Image->Height() : 0;
}

// The thumbnail beside a save; false (no picture) when it is missing or does not decode.
bool LoadThumbnail(const std::string& saveFileName, TABitmap& into) {
    const auto path = platform::ResolveExisting(ThumbnailNameOf(saveFileName));
    platform::MemoryStream file;
    if (!path || !file.LoadFromFile(*path)) return false;
    std::string error;
    if (!DecodeIntoBitmap(platform::PictureKind::Jpeg, file.Bytes(), into, error)) {
        platform::Log("Err:save thumbnail " + saveFileName + ": " + error);
        return false;
    }
    return true;
}

// A save that could not be written reaches the loop's error box; nothing of the earlier saves
// was changed (WriteSaveFile).
[[noreturn]] void TellSaveFailed() {
    throw platform::PlayerError("ゲームをセーブできませんでした。\n"_sj +
                                "これまでのセーブデータはそのまま残っています。"_sj);
}
} // namespace

// Nothing is loaded here: State 1 leaves the building to Tick. LocalTime is called when a save is
// written, so the stamp is the moment of writing and not of opening the screen.
TSaveLoadMode::TSaveLoadMode(TMode* Owner, bool IsSaveScreen)
    : TMode(Owner), IsSave(IsSaveScreen), LocalTime(CurrentLocalTime) {
    State = 1;
    ModeName = "SaveLoadMode";
}

TSaveLoadMode::~TSaveLoadMode() {
    MarkDirty();
    // The parent must not keep a pointer to a screen that is gone.
    if (ParentMode) ParentMode->SubMode = nullptr;
}

void TSaveLoadMode::MarkDirty() {
    if (Compositor) Compositor->Dirty = 1;
}

void TSaveLoadMode::PlaySE(int32_t Number) {
    if (MainForm) MainForm->PlaySE(Number);
}

// The parent hears the result first, while this object is still whole. Freeing waits for a Tick
// that finds 99, because Report is called from click handlers of sprites that belong to this
// screen.
void TSaveLoadMode::Report(int32_t Value) {
    Notify(TModeMessage{this, ParentMode, Value});
    State = 99;
}

void TSaveLoadMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    if (State == 1) {
        Selected = -1;
        Build();
        // Input handled while the saves were read may have closed the screen already.
        if (State == 1) State = 2;
    } else if (State == 99) {
        Free();
    }
}

TButtonSprite* TSaveLoadMode::AddButton(const std::string& Name, int32_t Cells, int32_t X,
                                        int32_t Y, int32_t Z, int32_t Tag) {
    const int32_t first = AddImage(Name, Cells, 1);
    auto* button = new TButtonSprite;
    AddSprite(button, first, X, Y, Z, 255, true, true);
    button->Tag = Tag;
    // The four pictures are set just when all of them were loaded: with first = 7, index 10 must
    // exist.
    if (Cells >= 4 && first >= 0 && first + 3 < Images.Count())
        SetButtonCells(*this, *button, first, 0, 1, 2, 3);
    // A button shows its hover picture while the pointer is on it and its normal one when the
    // pointer leaves, also after a click.
    button->HoverEffect = 1;
    return button;
}

void TSaveLoadMode::Build() {
    ScanSaves();
    Background =
        AddSprite(new TModeSprite, AddImage("Pic00000.jpg", 0, 0), 0, 0, 0, 128, false, true);
    Dialog = AddSprite(new TModeSprite, AddImage(IsSave ? "Dlg_Save.jpg" : "Dlg_Load.jpg", 0, 0),
                       kDialogX, kDialogY, 100, 255, false, true);
    if (Dialog->Image) {
        Dialog->Image->Font.Name = "ＭＳ ゴシック"_sj;
        Dialog->Image->Font.Height = 16;
        Dialog->Image->Font.Color = clWhite;
    }
    // Save and Delete share one place; IsSave decides which of the two is visible.
    SaveButton = AddButton("Btn_SVSave.jpg", 4, kDialogX + 23, kDialogY + 479, 101, 0);
    SaveButton->Visible = IsSave;
    SaveButton->OnClick = [this](TObject*) { SaveClick(); };
    DeleteButton = AddButton("Btn_SVDel.jpg", 4, kDialogX + 23, kDialogY + 479, 101, 0);
    DeleteButton->Visible = !IsSave;
    DeleteButton->OnClick = [this](TObject*) { DeleteClick(); };
    OkButton = AddButton("Btn_SVClose.jpg", 4, kDialogX + 484, kDialogY + 479, 101, 0);
    OkButton->OnClick = [this](TObject*) { Execute(); };
    // Loaded now but not shown yet: the button starts with its close pictures, and SlotClick swaps
    // these in once a slot is selected.
    OkPictures = AddImage("Btn_SVOK.jpg", 4, 1);

    panelPictures_ = AddImage("Pnl_SVSlot.jpg", 2, 1);
    // Panels fill the grid row by row: i = 3 is column 1, row 1, so x = 53 + 58 + 289 = 400 and y
    // = 38 + 38 + 107 = 183.
    for (int32_t i = 0; i < kSlotPanels; ++i) {
        auto* panel = new TButtonSprite;
        AddSprite(panel, panelPictures_, kDialogX + 58 + (i % 2) * 289,
                  kDialogY + 38 + (i / 2) * 107, 101, 255, false, true);
        panel->Tag = i;
        // The handler keeps the panel's index, not the save's, so scrolling needs no new handlers;
        // SlotClick adds TopIndex at the time of the click.
        panel->OnClick = [this, i](TObject*) { SlotClick(i); };
        Panels[static_cast<std::size_t>(i)] = panel;
        // Each panel has its own pair of bitmaps to draw its entry on, since the loaded slot
        // pictures are shared by all panels.
        normalPictures_[static_cast<std::size_t>(i)] = std::make_unique<TABitmap>();
        selectedPictures_[static_cast<std::size_t>(i)] = std::make_unique<TABitmap>();
    }

    UpButton = AddButton("ScBtn_UP.png", 4, kDialogX + 650, kDialogY + 36, 106, 0);
    UpButton->OnClick = [this](TObject*) { ScrollUp(); };
    DownButton = AddButton("ScBtn_DW.png", 4, kDialogX + 650, kDialogY + 422, 106, 0);
    DownButton->OnClick = [this](TObject*) { ScrollDown(); };
    ThumbTop = UpButton->Y + HeightOf(UpButton) - 2;
    Track = AddSprite(new TModeSprite, AddImage("ScBtn_LineSV.png", 0, 0), UpButton->X, ThumbTop,
                      Dialog->Z + 1, 255, true, true);
    Thumb = AddButton("ScBtn_Slider.png", 4, UpButton->X, ThumbTop, Dialog->Z + 2, 0);
    Thumb->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t Y) {
        ThumbDown(Y);
    };
    // The max keeps the range from turning over when pictures are missing or too tall; std::clamp
    // in MouseMove requires that the lower bound is not above the upper.
    ThumbBottom = std::max(ThumbTop, DownButton->Y - HeightOf(Thumb) - 2);

    Question = AddSprite(new TModeSprite, AddImage("Dlg_ConfirmYN.jpg", 0, 0), 240, 268, 160, 255,
                         false, false);
    if (Question->Image) {
        Question->Image->Font = Dialog->Image ? Dialog->Image->Font : TFont{};
        DrawTextAA(*Question->Image, 6, 12, Question->Image->Font, "削除しますか？"_sj);
    }
    YesButton = AddButton("Btn_Yes.jpg", 4, 240 + 25, 268 + 46, 161, 1);
    YesButton->Visible = 0;
    YesButton->OnClick = [this](TObject*) { AnswerDelete(true); };
    NoButton = AddButton("Btn_No.jpg", 4, 240 + 214, 268 + 46, 161, 2);
    NoButton->Visible = 0;
    NoButton->OnClick = [this](TObject*) { AnswerDelete(false); };
    Notice = AddSprite(new TModeSprite, AddImage("Dlg_Confirm.jpg", 0, 0), 240, 268, 160, 255,
                       false, false);
    if (Notice->Image) {
        TFont font = Dialog->Image ? Dialog->Image->Font : TFont{};
        DrawTextStyled(tsOutline, 6, 5, "古いデータが含まれているため"_sj, font, clBlack,
                       *Notice->Image);
        DrawTextStyled(tsOutline, 6, 23, "ロードできません"_sj, font, clBlack, *Notice->Image);
    }
    NoticeOkButton = AddButton("Btn_dl000.jpg", 4, 240 + 123, 268 + 46, 161, 0);
    NoticeOkButton->Visible = 0;
    NoticeOkButton->OnClick = [this](TObject*) { CloseNotice(); };
    // Comes last because it fills the panels' bitmaps and places the thumb, which must all exist
    // by now.
    RefreshSlots();
}

namespace {
// The slot's text column, a few pixels clear of the 130-pixel thumbnail at (3, 3), and the
// panel's border that no text may reach.
constexpr int32_t kSlotTextX = 139;
constexpr int32_t kSlotBorder = 4;
constexpr int32_t kSmallestSlotText = 12;

// A line too wide for the room before the border (the save time at height 16) is drawn smaller.
void DrawSlotLine(TABitmap& Picture, int32_t X, int32_t Y, const TFont& Font,
                  const std::string& Text) {
    // Works on a copy, shrinking one step at a time down to height 12; a line still too wide at 12
    // is drawn as it is.
    TFont font = Font;
    while (font.Height > kSmallestSlotText &&
           X + TextWidth(font, Text) > Picture.Width() - kSlotBorder)
        --font.Height;
    // Half of the lost height is added to Y, so the smaller line stays centred in its row: from 16
    // down to 12 moves it 2 pixels down.
    DrawTextAA(Picture, X, Y + (Font.Height - font.Height) / 2, font, Text);
}
} // namespace

// Draws one save on both bitmaps of a panel, so the text stays the same when the panel is hovered
// or selected. Entry must be a valid index into Slots.
void TSaveLoadMode::DrawEntry(int32_t Panel, int32_t Entry) {
    const auto p = static_cast<std::size_t>(Panel);
    const auto e = static_cast<std::size_t>(Entry);
    TABitmap thumbnail;
    const bool hasThumbnail = LoadThumbnail(Slots.FileNames[e], thumbnail);
    TFont font;
    font.Name = "ＭＳ ゴシック"_sj;
    font.Height = 16;
    font.Color = clBlack;
    const std::string& title = Slots.Titles[e];
    for (TABitmap* picture : {normalPictures_[p].get(), selectedPictures_[p].get()}) {
        // A bitmap without a width got no slot picture from RefreshSlots, so there is nothing to
        // draw on.
        if (picture->Width() <= 0) continue;
        if (hasThumbnail)
            thumbnail.DrawBlend(3, 3, thumbnail.Width(), thumbnail.Height(), 0, 0, *picture, 256);
        // The title is split at its commas. SaveTitle supplies fields 0 to 3: faction, difficulty,
        // date and phase; field 4 goes beyond what SaveTitle builds.
        DrawSlotLine(*picture, kSlotTextX, 4, font, GetField(",", title, 0));
        DrawSlotLine(*picture, 262, 4, font, GetField(",", title, 1));
        DrawSlotLine(*picture, kSlotTextX, 24, font, GetField(",", title, 2));
        DrawSlotLine(*picture, kSlotTextX, 44, font, GetField(",", title, 3) + "フェイズ"_sj);
        DrawSlotLine(*picture, kSlotTextX, 84, font, GetField(",", title, 4));
    }
}

void TSaveLoadMode::RefreshSlots() {
    for (int32_t i = 0; i < kSlotPanels; ++i) {
        const auto p = static_cast<std::size_t>(i);
        TButtonSprite* panel = Panels[p];
        if (panelPictures_ >= 0 && panelPictures_ + 1 < Images.Count()) {
            // Starting again from the blank slot picture wipes the text and thumbnail of the entry
            // shown before.
            normalPictures_[p]->Assign(Images.Items(panelPictures_));
            selectedPictures_[p]->Assign(Images.Items(panelPictures_ + 1));
        }
        const int32_t entry = TopIndex + i;
        if (entry < Slots.Count()) DrawEntry(i, entry);
        panel->NormalImage = normalPictures_[p].get();
        panel->HoverImage = panel->OnImage = selectedPictures_[p].get();
        panel->DisabledImage = normalPictures_[p].get();
        panel->Toggled = 0;
        panel->Image = panel->NormalImage;
        // Panels past the end of the list stay blank and take no clicks: with 3 saves and TopIndex
        // 0, panels 0 to 2 are enabled.
        panel->Enabled = entry < Slots.Count() ? 1 : 0;
    }
    PlaceThumb();
    // Selected counts panels, not saves. Kept across a scroll or a deletion, it would point at a
    // different save.
    Selected = -1;
    MarkDirty();
}

void TSaveLoadMode::PlaceThumb() {
    // With no more saves than panels there is nothing to scroll, and the thumb stays where it is.
    if (Thumb && Slots.Count() > kSlotPanels)
        Thumb->Y = ThumbYFor(TopIndex, Slots.Count(), ThumbTop, ThumbBottom);
}

void TSaveLoadMode::SlotClick(int32_t Tag) {
    if (Tag < 0 || Tag >= kSlotPanels || TopIndex + Tag >= Slots.Count()) return;
    PlaySE(kSlotSound);
    // Compared before Selected is changed below: a second click on the same panel acts like the OK
    // button, while a first click just selects.
    const bool again = Selected == Tag;
    for (TButtonSprite* panel : Panels) {
        panel->Toggled = 0;
        panel->Image = panel->NormalImage;
    }
    TButtonSprite* panel = Panels[static_cast<std::size_t>(Tag)];
    panel->Toggled = 1;
    panel->Image = panel->OnImage;
    MarkDirty();
    if (again) {
        Execute();
        return;
    }
    // With a slot selected the button no longer merely closes the screen, so its pictures change
    // from close to OK, provided all four were loaded.
    if (OkPictures >= 0 && OkPictures + 3 < Images.Count()) {
        OkButton->NormalImage = &Images.Items(OkPictures);
        OkButton->HoverImage = &Images.Items(OkPictures + 1);
        OkButton->OnImage = &Images.Items(OkPictures + 2);
        OkButton->DisabledImage = &Images.Items(OkPictures + 3);
        OkButton->Image = OkButton->NormalImage;
    }
    Selected = Tag;
}

void TSaveLoadMode::Execute() {
    PlaySE(kClickSound);
    // Without a selection the button is still the close button.
    if (Selected < 0) {
        PlaySE(kRefusedSound);
        Report(ResultClosed);
        return;
    }
    const auto entry = static_cast<std::size_t>(TopIndex + Selected);
    if (IsSave) {
        // TellSaveFailed throws, so after a failed write Report is not reached and State stays as
        // it was.
        if (!WriteSaveFile()) TellSaveFailed();
        Report(ResultClosed);
        return;
    }
    // A save of another version, or one that does not fit the world, is old data to the
    // player: nothing of it is read.
    if (Slots.Keys[entry] != CurrentVersionKey() || !CheckSaveFile(Slots.FileNames[entry], Game)) {
        PlaySE(kRefusedSound);
        // The screen stays open under the notice, with its buttons and panels off until
        // CloseNotice turns them on again.
        SetControlsEnabled(false);
        Notice->Visible = 1;
        NoticeOkButton->Visible = 1;
        MarkDirty();
        return;
    }
    // Counted from 1, because 0 means that no restore is running (BuildSaveBytes tests for it):
    // TopIndex 2 with panel 3 gives 6. Both values are set before Report, so the parent finds them
    // when it is notified.
    IsRestoring = TopIndex + Selected + 1;
    LoadFileName = Slots.FileNames[entry];
    Report(ResultLoadChosen);
}

// Overwrites the selected save, or takes a free number when nothing is selected. False means that
// the new save did not take its place; the reason is in the log.
bool TSaveLoadMode::WriteSaveFile() {
    if (!Game) {
        platform::Log("Err:no game to save");
        return false;
    }
    std::string name;
    if (Selected >= 0 && TopIndex + Selected < Slots.Count()) {
        name = Slots.FileNames[static_cast<std::size_t>(TopIndex + Selected)];
    } else {
        // Every number in use: the save is refused rather than written where no list shows it.
        const int32_t n = FreeSaveNumber();
        if (n < 0) {
            platform::Log("Err:all save numbers are in use");
            return false;
        }
        name = SaveFileName(n);
    }
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function.
    return ::WriteSaveFile(name, *Game, LocalTime());
}

void TSaveLoadMode::SaveClick() {
    PlaySE(kClickSound);
    // Dropping the selection makes WriteSaveFile take a free number, so this button adds a save,
    // where Execute overwrites the selected one.
    Selected = -1;
    if (!WriteSaveFile()) {
        PlaySE(kRefusedSound);
        TellSaveFailed();
    }
    Report(ResultClosed);
}

void TSaveLoadMode::SetControlsEnabled(bool Enabled) {
    for (TButtonSprite* b : {SaveButton, DeleteButton, UpButton, DownButton, OkButton})
        b->SetEnabled(Enabled);
    // Turning the controls on again must not wake the empty panels, so each one is also checked
    // against the length of the list.
    for (int32_t i = 0; i < kSlotPanels; ++i)
        Panels[static_cast<std::size_t>(i)]->Enabled =
            Enabled && TopIndex + i < Slots.Count() ? 1 : 0;
    MarkDirty();
}

void TSaveLoadMode::DeleteClick() {
    if (Selected < 0) {
        PlaySE(kRefusedSound);
        return;
    }
    PlaySE(kClickSound);
    // Selected is left alone, since AnswerDelete needs it to know which save was meant.
    SetControlsEnabled(false);
    Question->Visible = YesButton->Visible = NoButton->Visible = 1;
}

void TSaveLoadMode::AnswerDelete(bool Yes) {
    Question->Visible = YesButton->Visible = NoButton->Visible = 0;
    PlaySE(kClickSound);
    // Runs before the deletion, so that RefreshSlots has the last word on which panels are enabled
    // for the shortened list.
    SetControlsEnabled(true);
    if (Yes && Selected >= 0) {
        Slots.Delete(TopIndex + Selected);
        RefreshSlots();
    }
}

void TSaveLoadMode::CloseNotice() {
    Notice->Visible = NoticeOkButton->Visible = 0;
    SetControlsEnabled(true);
}

void TSaveLoadMode::ScrollUp() {
    if (TopIndex <= 0) return;
    PlaySE(kScrollSound);
    // Two entries make one row, so each save keeps its column while scrolling.
    TopIndex -= 2;
    RefreshSlots();
}

void TSaveLoadMode::ScrollDown() {
    // Stops once the last save is on a panel. With one save more than there are panels, one step
    // from 0 is allowed, and at TopIndex 2 the next is refused.
    if (TopIndex + kSlotPanels >= Slots.Count()) return;
    PlaySE(kScrollSound);
    TopIndex += 2;
    RefreshSlots();
}

void TSaveLoadMode::ThumbDown(int32_t Y) {
    Dragging = 1;
    DragStartY = Y;
}

void TSaveLoadMode::MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    TMode::MouseMove(Sender, Shift, X, Y);
    if (!Dragging || Slots.Count() <= kSlotPanels) return;
    // Moves by the distance since the last event, not since the press: a thumb at 100 with the
    // pointer going from 210 to 215 lands on 105.
    Thumb->Y = std::clamp(Thumb->Y + (Y - DragStartY), ThumbTop, ThumbBottom);
    DragStartY = Y;
    // TopIndex follows at once, but the panels are not redrawn until MouseUp, which spares loading
    // thumbnails on every move.
    TopIndex = TopIndexForThumb(Thumb->Y, Slots.Count(), ThumbTop, ThumbBottom);
    MarkDirty();
}

void TSaveLoadMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                            int32_t Y) {
    TMode::MouseUp(Sender, Button, Shift, X, Y);
    if (!Dragging) return;
    Dragging = 0;
    // The panels follow the drag only now; they must show what the clicks address.
    if (Slots.Count() > kSlotPanels) RefreshSlots();
}

void TSaveLoadMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                 bool& Handled) {
    ScrollUp();
    TMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TSaveLoadMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                   bool& Handled) {
    ScrollDown();
    TMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
}

void TSaveLoadMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    // Leaves without saving or loading, whatever is selected.
    Report(ResultClosed);
}
