#pragma once
// The refit dialog: the refit targets of the first marked unit's type that the player's faction
// lists, the values of the one picked against the unit's own, the cost per unit and the time,
// and the refit of every marked unit. A right click closes without a result.
#include "strategy_ui/widgets/dialog_frame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TButai;
class TSLGMode;
struct TArmsRec;
struct TCampRec;

class TCustomDlgMode : public TDialogFrame {
  public:
    explicit TCustomDlgMode(TSLGMode& Owner);

    void RightClick(TModeSprite* Sprite) override;
    // Refit index i of the unit's type.
    void CandidateClick(int32_t Index);
    void StartClick();

    // The label of a candidate of another kind: the kind's name up to its first full-width blank,
    // and "に改装".
    static std::string KindLabel(int32_t Kind);
    // The cost of refitting one unit of type From to type To, before clamping.
    static int64_t RefitCost(int64_t To, int64_t From) { return (To - From / 2) / 2; }

    int32_t ResultBase = 0;
    int32_t SubCode = 0;
    TButai* Butai = nullptr;
    int32_t Target = -1;
    std::array<uint8_t, 5> Startable{};

    TModeSprite* Panel = nullptr;
    TButtonSprite* StartButton = nullptr;
    std::vector<TButtonSprite*> CandidateButtons;
    std::vector<TButtonSprite*> LabelButtons;

    static constexpr int32_t kEntries = 5;

  protected:
    void Open() override;

  private:
    void AddCandidate(int32_t Index, int32_t Type, int32_t Shown, int32_t Marked);
    // The type named by refit entry i of the unit's type, or -1.
    int32_t RefitType(int32_t Index) const;
    // The marked units stationed where the dialog's unit is chosen from.
    std::vector<TButai*> MarkedUnits() const;
    const TArmsRec& ArmsRow(int32_t Arms) const;
    TCampRec* PlayerRow() const;
    TSLGMode& slg_;
};
