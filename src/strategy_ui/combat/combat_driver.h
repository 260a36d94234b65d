#pragma once
// The combat phase: the units of CombatQueue fight one battle at a time, each step posted as
// 0x40B. The script's battle events (14 before, 13 after) frame every battle.
#include "world/combat_info.h"

#include <cstdint>

class TSLGMode;

class TCombatPhaseDriver : public TCombatDriver {
  public:
    explicit TCombatPhaseDriver(TSLGMode& mode) : mode_(mode) {}
    void Step() override;

  private:
    void SetUp();
    void Decide();
    void PlayerPart();
    void AnimatedBattle();
    void QuickBattle();
    void NoBattle();
    void AfterBattle();
    // Back to the turn machine for the move phase.
    void Finish();
    void ShowNotice();
    void AfterEvent();

    void FindDefenders(bool& nonAggression);
    void PlayerAttacks();
    void PlayerDefends();
    void ComputersFight();
    void AimMissiles();
    void ChooseTargetSlot();
    void RelationPenalties();
    void Cancel(bool notice);
    void HandOver(int32_t eventCode);
    void Next(int32_t state);
    bool NoAttackerPlaced();

    TSLGMode& mode_;
};

// Installs the driver on a strategy mode; the shell calls it once per mode.
void InstallCombatDriver(TSLGMode& mode);
