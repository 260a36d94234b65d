#pragma once
// Side and difficulty selection before a new game. The choice goes into the main form
// (SelectedCamp, SelectedDifficulty); a right click cancels with SelectedCamp -1.
#include "engine/mode.h"
#include "engine/sprite.h"

#include <array>
#include <cstdint>
#include <string>

class TSelHeadTutorMode : public TMode {
  public:
    explicit TSelHeadTutorMode(TMode* Owner);
    ~TSelHeadTutorMode() override;

    void Tick(TObject* Sender, int32_t Lag) override;
    void RightClick(TModeSprite* Sprite) override;
    void Build();
    void ChoiceClick(int32_t Tag);
    void ChoiceEnter(int32_t Tag);
    void ChoiceLeave();
    void DifficultyClick(int32_t Tag);

    int32_t Choice = 1;
    TModeSprite* Background = nullptr;
    std::array<TButtonSprite*, 3> ChoiceButtons{};
    TButtonSprite* EasyButton = nullptr;
    TButtonSprite* HardButton = nullptr;
    std::string BackgroundName;
    std::array<uint8_t, 3> CampIndex{};

  private:
    void HideThirdChoice();
};
