#pragma once
// The save/load screen: eight panels of saves, newest first, two to a row, with their
// thumbnails and titles. On the save screen a panel is overwritten or a new save is made; on the
// load screen a save is chosen (after its version is checked) or deleted.
#include "engine/bitmap.h"
#include "engine/main_form_base.h"
#include "engine/mode.h"
#include "engine/sprite.h"
#include "frontend/save_slots.h"
#include "platform/event_loop.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>

class TSLGWorld;

// The delete question takes the keys Y and N as every question box of the game does.
class TSaveLoadMode : public TMode, public TYesNoDialog {
  public:
    TSaveLoadMode(TMode* Owner, bool IsSave);
    ~TSaveLoadMode() override;

    void Tick(TObject* Sender, int32_t Lag) override;
    void MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                 int32_t Y) override;
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;
    void RightClick(TModeSprite* Sprite) override;

    void Build();
    // Reading every save takes a while: the window's pending messages are handled after each.
    void ScanSaves() { Slots.Scan(platform::ProcessAppMessages); }
    void RefreshSlots();
    void SlotClick(int32_t Tag);
    void Execute();
    void SaveClick();
    void DeleteClick();
    void AnswerDelete(bool Yes);
    bool YesButtonVisible() const override { return YesButton && YesButton->Visible; }
    bool NoButtonVisible() const override { return NoButton && NoButton->Visible; }
    void PressYes() override { AnswerDelete(true); }
    void PressNo() override { AnswerDelete(false); }
    void CloseNotice();
    void ScrollUp();
    void ScrollDown();
    void ThumbDown(int32_t Y);
    // Writes the selected entry's file, or a new one with no selection; false when refused.
    bool WriteSaveFile();

    const bool IsSave;
    TSaveSlots Slots;
    int32_t TopIndex = 0;
    int32_t Selected = -1;
    // The world the save writes; set by the strategy mode's opener.
    TSLGWorld* Game = nullptr;
    // The local time a save records.
    std::function<std::tm()> LocalTime;

    TModeSprite* Dialog = nullptr;
    TButtonSprite* SaveButton = nullptr;
    TButtonSprite* DeleteButton = nullptr;
    TButtonSprite* UpButton = nullptr;
    TButtonSprite* DownButton = nullptr;
    TButtonSprite* OkButton = nullptr;
    TButtonSprite* Thumb = nullptr;
    TModeSprite* Background = nullptr;
    TModeSprite* Track = nullptr;
    std::array<TButtonSprite*, kSlotPanels> Panels{};
    TModeSprite* Question = nullptr;
    TModeSprite* Notice = nullptr;
    TButtonSprite* YesButton = nullptr;
    TButtonSprite* NoButton = nullptr;
    TButtonSprite* NoticeOkButton = nullptr;
    int32_t OkPictures = -1;
    int32_t DragStartY = 0;
    int32_t ThumbTop = 0;
    int32_t ThumbBottom = 0;
    uint8_t Dragging = 0;

  private:
    TButtonSprite* AddButton(const std::string& Name, int32_t Cells, int32_t X, int32_t Y,
                             int32_t Z, int32_t Tag);
    void SetControlsEnabled(bool Enabled);
    void PlaceThumb();
    void Report(int32_t Value);
    void PlaySE(int32_t Number);
    void MarkDirty();
    void DrawEntry(int32_t Panel, int32_t Entry);

    // Each panel draws its entry onto its own copies of the empty pictures.
    std::array<std::unique_ptr<TABitmap>, kSlotPanels> normalPictures_, selectedPictures_;
    int32_t panelPictures_ = -1;
};
