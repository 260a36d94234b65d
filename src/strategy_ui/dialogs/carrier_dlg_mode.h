#pragma once
// The carrier loading dialog: the units on board on the left, the units standing by at the
// carrier's installation that it can take on the right. "In" loads the candidate picked, "Out"
// unloads the passenger picked; OK or a right click closes with the carrier result, after which
// the strategy screen unmarks the units and shows the area again.
#include "strategy_ui/widgets/dialog_frame.h"
#include "strategy_ui/widgets/scroll_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TButai;
class TSLGMode;

class TCarrierDlgMode : public TDialogFrame {
  public:
    explicit TCarrierDlgMode(TSLGMode& Owner);

    void RightClick(TModeSprite* Sprite) override;
    // The candidates move by the buttons and the slider only.
    void MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) override;
    void MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                        bool& Handled) override;

    // Panel k of the left or the right column.
    void LoadedSlotClick(int32_t Panel);
    void CandidateClick(int32_t Panel);
    void LoadClick();
    void UnloadClick();
    void OkClick();

    // The units on board in slot order, passing over empty slots.
    std::vector<TButai*> Passengers() const;
    // The carrier's capacity, within the four carried slots.
    int32_t Capacity() const;
    // The damage word or the count a panel shows under the unit's name.
    std::string StrengthText(const TButai& Unit) const;

    int32_t ResultBase = 0;
    int32_t SubCode = 0;
    TButai* Carrier = nullptr;
    // The unit picked last, a passenger or a candidate; none at first.
    TButai* Selected = nullptr;
    std::vector<TButai*> Candidates;
    TScrollList Scroll{kVisibleRows};

    TModeSprite* SelectionFrame = nullptr;
    std::array<TModeSprite*, 4> PassengerPanels{};
    std::array<TModeSprite*, 4> CandidatePanels{};
    TButtonSprite* InButton = nullptr;
    TButtonSprite* OutButton = nullptr;
    TButtonSprite* OkButton = nullptr;

    static constexpr int32_t kVisibleRows = 4;

  protected:
    void Open() override;

  private:
    void CollectCandidates();
    void Build();
    void DrawHeading();
    void DrawUnitPanel(TModeSprite& Panel, const TButai& Unit);
    void DrawLoaded();
    void DrawCandidates();
    void FrameOn(const TModeSprite& Panel);
    void NothingSelected();
    bool AirRoom() const;
    int32_t blankPanel_ = -1;
};
